#include "tests/support/PersonPlayer.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "game/PlayerControl.h"
#include "shell/Main.h"
#include "tests/support/ReplayStepsPath.h"
#include "tests/support/ScanCodes.h"
#include "world/NPCs.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zentest {
namespace {

// Closer than this (map pixels, centre to centre) an enemy is backed away from while shot.
constexpr int kTooClose = 170;
// Enemies in view are fought where the player stands; when for `kFarTicks` none has come
// nearer than `kFightRange`, the player walks on and fights again what comes that near.
constexpr int kFightRange = 360;
constexpr int kFarTicks = 100;
// A fight in which for `kFutileTicks` no enemy fell and none came nearer is left for
// `kWalkOnTicks`.
constexpr int kFutileTicks = 200;
constexpr int kWalkOnTicks = 120;
// A person heads off only roughly the right way: forward is held once the cursor lies within
// this angle of the way (radians).
constexpr double kHeadingSlack = 0.5;
// Nearer than this (map pixels, centre to centre) Barney is walked up to with the cursor on him.
constexpr int kTalkRange = 170;
constexpr int kPass = 16;       // map pixels from a waypoint that count as passed
constexpr int kStillTicks = 8;  // ticks without a step before the way is planned again
constexpr int kDeathWait = 130; // ticks from a death until the death texts are read

// The story's places on the first map: the wreck's trigger, and the road past the east gate
// whose trigger loads the outpost.
constexpr plat::TPoint kWreck{850, -50};
constexpr plat::TPoint kRoadEast{2600, 300};

// The backpack cells of the character screen, left and top (84 by 75 each).
constexpr int kCellLeft[] = {368, 464, 559, 654, 368, 464, 559, 654};
constexpr int kCellTop[] = {281, 281, 281, 281, 370, 370, 370, 370};

long double Unscale(int v, int centre) {
    return (v - centre) / Zoom + centre;
}
plat::TPoint MapPointOf(const plat::TRect& r) {
    const long double x = (Unscale(r.Left, 400) + Unscale(r.Right, 400)) / 2;
    const long double y = (Unscale(r.Top, 300) + Unscale(r.Bottom, 300)) / 2;
    return {static_cast<int>(std::lround(static_cast<double>(x))) + WorldOffsetX,
            static_cast<int>(std::lround(static_cast<double>(y))) + WorldOffsetY};
}
plat::TPoint ScreenPointOf(plat::TPoint map) {
    const auto screen = [](int v, int offset, int centre) {
        return static_cast<int>(std::lround(static_cast<double>((v - centre - offset) * Zoom + centre)));
    };
    return {screen(map.X, WorldOffsetX, 400), screen(map.Y, WorldOffsetY, 300)};
}
int Distance(plat::TPoint a, plat::TPoint b) {
    return static_cast<int>(std::lround(std::hypot(a.X - b.X, a.Y - b.Y)));
}
// The screen point 100 pixels from the player toward a map point.
plat::TPoint Ahead(plat::TPoint to) {
    const plat::TPoint at = PlayerMapPoint();
    const double dx = to.X - at.X, dy = to.Y - at.Y;
    const double length = std::max(1.0, std::hypot(dx, dy));
    return {400 + static_cast<int>(std::lround(dx * 100 / length)),
            300 + static_cast<int>(std::lround(dy * 100 / length))};
}
int BarneySlot() {
    for (std::size_t i = 1; i < NPCs.size(); ++i)
        if (NPCs[i].Active && NPCKind[i] == "barney") return static_cast<int>(i);
    return 0;
}

} // namespace

TPersonPlayer::TPersonPlayer(plat::THeadlessBackend& backend, std::uint32_t seed)
    : backend_(backend), hand_(seed) {
    sights_.fill(Look());
    if (sights_[0].Barney) barneyLastSeen_ = *sights_[0].Barney;
}

TPersonPlayer::TSight TPersonPlayer::Look() const {
    TSight sight;
    sight.Alive = Player.Active;
    sight.Life = Player.Life;
    sight.MaxLife = std::max(1, static_cast<int>(MaxHealth()));
    sight.Box = MessageBoxOpen;
    sight.Dialog = DialogOpen;
    const plat::TPoint player = PlayerMapPoint();
    for (std::size_t i = 1; i < Enemies.size(); ++i) {
        if (!Enemies[i].Active || !RectOnScreen(Enemies[i].Rect)) continue;
        const plat::TPoint at = MapPointOf(Enemies[i].Rect);
        sight.Enemies.push_back({at, Distance(at, player)});
    }
    std::sort(sight.Enemies.begin(), sight.Enemies.end(),
              [](const TSeen& a, const TSeen& b) { return a.Distance < b.Distance; });
    const int barney = BarneySlot();
    if (barney != 0 && RectOnScreen(NPCs[static_cast<std::size_t>(barney)].Rect))
        sight.Barney = MapPointOf(NPCs[static_cast<std::size_t>(barney)].Rect);
    return sight;
}

const TPersonPlayer::TSight& TPersonPlayer::Seen() const {
    return sights_[static_cast<std::size_t>((ticks_ + 1) % static_cast<int>(sights_.size()))];
}

void TPersonPlayer::Decide() {
    ++ticks_;
    sights_[static_cast<std::size_t>(ticks_ % static_cast<int>(sights_.size()))] = Look();
    const TSight& seen = Seen();
    if (seen.Barney) barneyLastSeen_ = *seen.Barney;
    ReleaseAll();
    if (!Player.Active) return AfterDeath();
    deadTicks_ = 0;
    if (DialogOpen) return seen.Dialog ? ClickDialogOk() : void();
    if (MessageBoxOpen) return seen.Box ? ClickBoxOk() : void();
    if (drink_ != TDrink::None || GameMenuOpen || (LowOnHealth(seen) && PotionSlot() >= 0))
        return DrinkPotion();
    if (ShouldFight(seen)) return Fight(seen.Enemies.front());
    burstTick_ = 0;
    ReloadBetweenFights();
    if (FollowsTheStory) FollowStory(seen);
}

void TPersonPlayer::ReleaseAll() {
    backend_.SetMouseButton(0, false);
    for (int key : {kScanW, kScanS, kScanA, kScanD, kScanR, kScanSpace}) backend_.SetKey(key, false);
}

// The cursor moves by the motion once in the player control and once in the error box in
// play, and once more while a window draws the arrow.
void TPersonPlayer::HandTowards(plat::TPoint screen) {
    const int moves = DialogOpen || MessageBoxOpen || GameMenuOpen ? 3 : 2;
    int dx = screen.X - MousePos.X, dy = screen.Y - MousePos.Y;
    const double length = std::hypot(dx, dy);
    if (length > kHandSpeed) {
        dx = static_cast<int>(std::lround(dx * kHandSpeed / length));
        dy = static_cast<int>(std::lround(dy * kHandSpeed / length));
    }
    const auto motion = [moves](int pixels) {
        return static_cast<int>(std::lround(pixels * static_cast<double>(MouseSens) / moves));
    };
    backend_.MoveMouse(motion(dx), motion(dy));
}

bool TPersonPlayer::CursorAt(plat::TPoint screen, int slack) const {
    return std::abs(MousePos.X - screen.X) <= slack && std::abs(MousePos.Y - screen.Y) <= slack;
}

void TPersonPlayer::ClickDialogOk() {
    HandTowards({399, 375});
    if (CursorAt({399, 375}, 10)) backend_.SetMouseButton(0, true);
}

// A box's button acts on the release: the button goes down over OK and up on the next tick.
void TPersonPlayer::ClickBoxOk() {
    HandTowards({398, 320});
    const bool over = CursorAt({398, 320}, 8);
    if (over && !boxButtonWasDown_) backend_.SetMouseButton(0, true);
    boxButtonWasDown_ = !boxButtonWasDown_ && over;
}

// The death texts name Space: it loads the character's save, the one the map's load wrote.
void TPersonPlayer::AfterDeath() {
    if (deadTicks_ == 0) ++Deaths;
    if (++deadTicks_ == kDeathWait) backend_.QueueKeyDown(kVirtualKeySpace);
    ForgetWay();
    drink_ = TDrink::None;
}

bool TPersonPlayer::ShouldFight(const TSight& seen) {
    if (seen.Enemies.empty()) {
        farTicks_ = fightTicks_ = walkOnTicks_ = 0;
        return false;
    }
    const int nearest = seen.Enemies.front().Distance;
    if (!FollowsTheStory) return true;
    // A fight that goes nowhere (an enemy shot at behind cover, or one that keeps away) is left
    // for a while: the player walks on unless one comes too near.
    if (walkOnTicks_ > 0) {
        --walkOnTicks_;
        return nearest < kTooClose;
    }
    const bool progress = seen.Enemies.size() < seenCount_ || nearest < closest_;
    seenCount_ = seen.Enemies.size();
    closest_ = progress ? nearest : closest_;
    fightTicks_ = progress ? 0 : fightTicks_ + 1;
    if (fightTicks_ > kFutileTicks) {
        fightTicks_ = 0;
        closest_ = 1 << 20;
        walkOnTicks_ = kWalkOnTicks;
        return false;
    }
    if (nearest < kFightRange) {
        farTicks_ = 0;
        return true;
    }
    return ++farTicks_ < kFarTicks;
}

// Bursts at the nearest enemy seen, each aimed anew with the hand's error; one that comes too
// near is backed away from (backward goes away from the cursor).
void TPersonPlayer::Fight(const TSeen& target) {
    const int cycle = burstTick_++ % (kBurstTicks + kRestTicks);
    if (cycle == 0) {
        std::uniform_int_distribution<int> error(-kAimError, kAimError);
        aimOffset_ = {error(hand_), error(hand_)};
    }
    const plat::TPoint at = ScreenPointOf(target.At);
    HandTowards({at.X + aimOffset_.X, at.Y + aimOffset_.Y});
    backend_.SetMouseButton(0, cycle < kBurstTicks);
    if (target.Distance < kTooClose) backend_.SetKey(kScanS, true);
    ForgetWay();
}

void TPersonPlayer::ReloadBetweenFights() {
    if (!Reloading && Ammo > 0 && Ammo < WeaponMagazineSize() / 2) backend_.SetKey(kScanR, true);
}

// Where the quest sends the player: Barney for the first task and again with the black box,
// the wreck for the box, the road east once the gate is open.
void TPersonPlayer::FollowStory(const TSight& seen) {
    const bool toBarney = QuestStage == 0 || (QuestStage == 1 && QuestDone);
    if (toBarney) {
        // Below him, or beside or above him when someone else stands in the way of the cursor.
        static constexpr plat::TPoint kSides[] = {{0, 70}, {-80, 0}, {80, 0}, {0, -80}};
        const plat::TPoint side = kSides[approachSide_ % 4];
        const plat::TPoint stand{barneyLastSeen_.X + side.X, barneyLastSeen_.Y + side.Y};
        const plat::TPoint at = PlayerMapPoint();
        if (stepAside_ && Distance(stand, at) <= 24) stepAside_ = false;
        if (seen.Barney && !stepAside_ && Distance(*seen.Barney, at) < kTalkRange)
            return TalkToBarney(*seen.Barney);
        return WalkTo(stand, 12);
    }
    WalkTo(QuestStage == 1 ? kWreck : kRoadEast, 12);
}

// The cursor onto him, a little below his centre where his box answers, and a click there.
void TPersonPlayer::TalkToBarney(plat::TPoint barney) {
    const plat::TPoint at = ScreenPointOf(barney);
    const plat::TPoint aim{at.X, at.Y + 8};
    HandTowards(aim);
    const bool him = HoveredNpc == BarneySlot() && HoveredNpc != 0;
    if (him && CursorAt(aim, 8)) backend_.SetMouseButton(0, true);
    // Not yet in reach: on towards him, as far as the fence or the people round him let.
    if (HoveredNpc == 0 && CursorAt(aim, 8)) backend_.SetKey(kScanW, true);
    wrongHover_ = HoveredNpc != 0 && !him ? wrongHover_ + 1 : 0;
    if (wrongHover_ > 20) {
        ++approachSide_;
        stepAside_ = true;
    }
    ForgetWay();
}

// Along the planned way, the cursor put ahead on it and forward held; planned again when the
// goal changes or the player stops, people left in the plan every other time, as they move.
void TPersonPlayer::WalkTo(plat::TPoint goal, int arrive) {
    const plat::TPoint at = PlayerMapPoint();
    if (Distance(at, goal) <= arrive) return;
    const bool moved = at.X != lastPoint_.X || at.Y != lastPoint_.Y;
    lastPoint_ = at;
    still_ = moved ? 0 : still_ + 1;
    if (moved) failedPlans_ = 0;
    StuckTicks = std::max(StuckTicks, still_);
    const bool newGoal = wayGoal_.X != goal.X || wayGoal_.Y != goal.Y;
    if (newGoal || (way_.empty() && --replanWait_ <= 0)) {
        way_ = PlanWalk(goal, plans_++ % 2 == 0);
        wayGoal_ = goal;
        next_ = 0;
        replanWait_ = kStillTicks * 4;
    }
    while (next_ < way_.size() && Distance(at, way_[next_]) <= kPass) ++next_;
    if (!way_.empty() && next_ >= way_.size()) return ForgetWay();
    // No way planned from a nook the plan's margins close, or planned ways that keep stopping:
    // a step back or to either side, or a rest, while going on goes nowhere. Resting lets the
    // view widen again; as the scene scales, a box that the rounding left touching a wall comes
    // free of it.
    if ((way_.empty() || failedPlans_ >= 3) && still_ > kStillTicks) {
        static constexpr int kSteps[] = {kScanS, kScanA, kScanD, 0};
        const int key = kSteps[(still_ / 20) % 4];
        if (key != 0) backend_.SetKey(key, true);
        return;
    }
    const plat::TPoint ahead = Ahead(way_.empty() ? goal : way_[next_]);
    HandTowards(ahead);
    const double wanted = std::atan2(ahead.Y - 300, ahead.X - 400);
    const double facing = std::atan2(MousePos.Y - 300, MousePos.X - 400);
    if (std::abs(std::remainder(wanted - facing, 2 * M_PI)) > kHeadingSlack) {
        still_ = 0; // turning, not stopped
        return;
    }
    backend_.SetKey(kScanW, true);
    if (still_ >= kStillTicks && !way_.empty()) {
        ForgetWay();
        ++failedPlans_;
        still_ = failedPlans_ >= 3 ? still_ : 0;
    }
}

void TPersonPlayer::ForgetWay() {
    way_.clear();
    replanWait_ = 0;
}

bool TPersonPlayer::LowOnHealth(const TSight& seen) {
    return seen.Alive && seen.Life * 3 < seen.MaxLife;
}

int TPersonPlayer::PotionSlot() {
    for (std::size_t i = 0; i < Inventory.size(); ++i)
        if (std::string_view(Inventory[i].Kind) == "life") return static_cast<int>(i);
    return -1;
}

// The character screen opened with its key (held until it opens), the potion's cell clicked,
// and the screen closed with the key again.
void TPersonPlayer::DrinkPotion() {
    const int slot = PotionSlot();
    switch (drink_) {
    case TDrink::None:
    case TDrink::Opening:
        drink_ = GameMenuOpen ? TDrink::Clicking : TDrink::Opening;
        if (drink_ == TDrink::Opening) return backend_.SetKey(kScanSpace, true);
        [[fallthrough]];
    case TDrink::Clicking:
        if (drunkFrom_ >= 0 &&
            std::string_view(Inventory[static_cast<std::size_t>(drunkFrom_)].Kind) != "life") {
            ++PotionsDrunk;
            drunkFrom_ = -1;
        }
        if (slot >= 0 && Player.Life * 3 < MaxHealth()) {
            const plat::TPoint cell{kCellLeft[slot] + 42, kCellTop[slot] + 37};
            HandTowards(cell);
            if (CursorAt(cell, 20)) backend_.SetMouseButton(0, true);
            drunkFrom_ = slot;
            return;
        }
        drink_ = TDrink::Closing;
        [[fallthrough]];
    case TDrink::Closing:
        if (GameMenuOpen) return backend_.SetKey(kScanSpace, true);
        drink_ = TDrink::None;
    }
}

} // namespace zentest
