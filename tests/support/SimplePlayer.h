// A simple player for the balance tests of the shipped maps: what a new player does with the
// mouse and the keys, nothing more. Before every tick it aims at the nearest enemy in view and
// holds fire, backs away from an enemy that comes closer than a short distance, walks towards
// the nearest enemy when none is in view on a campaign map, drinks a health potion from the
// backpack below a third of its health, and reads any box or dialog away with its OK. Its
// input goes through the headless backend only, with the default key bindings: the cursor
// moves by relative motion, and the player's aim follows the cursor.
#pragma once

#include "character/CharacterScreen.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/system/Rtl.h"
#include "shell/Screens.h"
#include "tests/support/ScanCodes.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace zentest {

class TSimplePlayer {
public:
    explicit TSimplePlayer(plat::THeadlessBackend& backend) : backend_(backend) {}

    // The input of the coming tick, chosen from what the last one left on the screen.
    void Decide() {
        ReleaseAll();
        if (!::Player.Active) return;
        if (::DialogOpen) return ClickDialogOk();
        if (::MessageBoxOpen) return ClickBoxOk();
        if (drink_ != TDrink::None || ::GameMenuOpen || (LowOnHealth() && PotionSlot() >= 0))
            return DrinkPotion();
        Fight();
    }

    int PotionsDrunk = 0;

private:
    // Closer than this (in view pixels, centre to centre) an enemy is backed away from.
    static constexpr double kTooClose = 170.0;
    // The backpack cells of the character screen, left and top (84 by 75 each).
    static constexpr int kCellLeft[] = {368, 464, 559, 654, 368, 464, 559, 654};
    static constexpr int kCellTop[] = {281, 281, 281, 281, 370, 370, 370, 370};

    struct TPointF {
        double X = 0;
        double Y = 0;
    };

    static TPointF Centre(const plat::TRect& r) {
        return {(r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0};
    }

    void ReleaseAll() {
        backend_.SetMouseButton(0, false);
        for (int key : {kScanW, kScanS, kScanA, kScanD, kScanSpace}) backend_.SetKey(key, false);
    }

    // The cursor moves by the motion once in the player control and once in the error box in
    // play, and once more while a window draws the arrow; a motion worth a share of the way
    // brings it there within a few ticks whatever the count.
    void MoveCursorTowards(int x, int y) {
        const int moves = ::DialogOpen || ::MessageBoxOpen || ::GameMenuOpen ? 3 : 2;
        const auto step = [&](int to, int from) {
            return static_cast<int>(std::lround((to - from) * static_cast<double>(::MouseSens) / moves));
        };
        backend_.MoveMouse(step(x, ::MousePos.X), step(y, ::MousePos.Y));
    }
    bool CursorAt(int x, int y, int slack) const {
        return std::abs(::MousePos.X - x) <= slack && std::abs(::MousePos.Y - y) <= slack;
    }

    // The nearest living enemy, in view (where it acts) or anywhere; 0 for none.
    static int NearestEnemy(bool inView) {
        int nearest = 0;
        double best = 0;
        for (int i = 1; i <= ::kMaxEnemies; ++i) {
            const ::TSprite& e = ::Enemies[static_cast<std::size_t>(i)];
            if (!e.Active || (inView && !::RectOnScreen(e.Rect))) continue;
            const TPointF c = Centre(e.Rect);
            const double d = std::hypot(c.X - 400, c.Y - 300);
            if (nearest == 0 || d < best) {
                nearest = i;
                best = d;
            }
        }
        return nearest;
    }

    void Fight() {
        const int target = NearestEnemy(true);
        if (target == 0) {
            if (!::SurvivalMode) Seek();
            return;
        }
        seeking_ = false;
        const TPointF c = Centre(::Enemies[static_cast<std::size_t>(target)].Rect);
        MoveCursorTowards(static_cast<int>(c.X), static_cast<int>(c.Y));
        backend_.SetMouseButton(0, true);
        if (std::hypot(c.X - 400, c.Y - 300) < kTooClose) Walk(400 - c.X, 300 - c.Y, false);
    }

    // With nothing in view the player goes after the nearest enemy: out of view, an enemy of
    // a campaign map stands still until it is seen again (in survival they all come). Stopped
    // by scenery or a person, it steps aside a while, to one side and then the other.
    void Seek() {
        const int target = NearestEnemy(false);
        if (target == 0) return;
        const TPointF c = Centre(::Enemies[static_cast<std::size_t>(target)].Rect);
        const double dx = c.X - 400;
        const double dy = c.Y - 300;
        const double length = std::max(1.0, std::hypot(dx, dy));
        MoveCursorTowards(400 + static_cast<int>(dx / length * 200),
                          300 + static_cast<int>(dy / length * 150));
        const bool stopped = seeking_ && ::WorldOffsetX == lastOffsetX_ && ::WorldOffsetY == lastOffsetY_;
        seeking_ = true;
        lastOffsetX_ = ::WorldOffsetX;
        lastOffsetY_ = ::WorldOffsetY;
        if (stopped && sidestep_ == 0) {
            sidestep_ = 25;
            sideKey_ = sideKey_ == kScanA ? kScanD : kScanA;
        }
        if (sidestep_ > 0) {
            --sidestep_;
            return backend_.SetKey(sideKey_, true);
        }
        Walk(dx, dy, true);
    }

    // Along (dx, dy) on the screen, towards the cursor or away from it: with the controls
    // relative to the facing, that is the forward or the backward key; on the screen axes, the
    // keys of that way.
    void Walk(double dx, double dy, bool towardsCursor) {
        if (::DynamicControls) return backend_.SetKey(towardsCursor ? kScanW : kScanS, true);
        if (std::abs(dx) > 20) backend_.SetKey(dx > 0 ? kScanD : kScanA, true);
        if (std::abs(dy) > 20) backend_.SetKey(dy > 0 ? kScanS : kScanW, true);
    }

    static bool LowOnHealth() { return ::Player.Life * 3 < ::MaxHealth(); }
    static int PotionSlot() {
        for (std::size_t i = 0; i < ::Inventory.size(); ++i)
            if (std::string_view(::Inventory[i].Kind) == "life") return static_cast<int>(i);
        return -1;
    }

    // The character screen opened with its key (held until it opens), the potion's cell
    // clicked, and the screen closed with the key again.
    void DrinkPotion() {
        const int slot = PotionSlot();
        switch (drink_) {
        case TDrink::None:
        case TDrink::Opening:
            drink_ = ::GameMenuOpen ? TDrink::Clicking : TDrink::Opening;
            if (drink_ == TDrink::Opening) return backend_.SetKey(kScanSpace, true);
            [[fallthrough]];
        case TDrink::Clicking:
            if (drunkFrom_ >= 0 && std::string_view(::Inventory[std::size_t(drunkFrom_)].Kind) != "life") {
                ++PotionsDrunk;
                drunkFrom_ = -1;
            }
            if (slot >= 0 && LowOnHealth()) {
                const int x = kCellLeft[slot] + 42;
                const int y = kCellTop[slot] + 37;
                MoveCursorTowards(x, y);
                if (CursorAt(x, y, 20)) backend_.SetMouseButton(0, true);
                drunkFrom_ = slot;
                return;
            }
            drink_ = TDrink::Closing;
            [[fallthrough]];
        case TDrink::Closing:
            if (::GameMenuOpen) return backend_.SetKey(kScanSpace, true);
            drink_ = TDrink::None;
            return Fight();
        }
    }

    void ClickDialogOk() {
        MoveCursorTowards(399, 375);
        if (CursorAt(399, 375, 10)) backend_.SetMouseButton(0, true);
    }
    // A box's button acts on the release: the button goes down over OK and up on the next tick.
    void ClickBoxOk() {
        MoveCursorTowards(398, 320);
        if (CursorAt(398, 320, 8) && !boxButtonWasDown_) backend_.SetMouseButton(0, true);
        boxButtonWasDown_ = !boxButtonWasDown_ && CursorAt(398, 320, 8);
    }

    enum class TDrink { None, Opening, Clicking, Closing };

    plat::THeadlessBackend& backend_;
    TDrink drink_ = TDrink::None;
    int drunkFrom_ = -1; // the slot being clicked, counted once
    bool boxButtonWasDown_ = false;
    bool seeking_ = false;
    int lastOffsetX_ = 0;
    int lastOffsetY_ = 0;
    int sidestep_ = 0;
    int sideKey_ = kScanA;
};

} // namespace zentest
