// A player for the balance tests with a person's limits, driving the game through the headless
// backend with the default key bindings (dynamic controls: forward goes towards the cursor).
//
// - It sees late: every choice is made from what the screen showed `kSightDelay` ticks before,
//   as a person's eyes and hand take about 300 ms to answer what they see.
// - It knows only the screen: enemies whose box is on the view, its own health bar and clip,
//   the open boxes and the quest's stage and task that the quest panel shows. Barney's place is
//   the one it last saw him at.
// - It aims with a hand's error: each burst is aimed at a point up to `kAimError` pixels off
//   the enemy, drawn from a generator of its own seeded by the test, never the game's.
// - It turns as a hand moves a mouse: the cursor goes at most `kHandSpeed` pixels a tick.
// - It fires in bursts, rests the button between them, reloads an unfull clip between fights
//   (the game reloads an empty one by itself), and drinks a health potion when low.
// - It goes where the story sends it (to Barney, the wreck, back to Barney, the open gate), on
//   a way planned round the map's walls, solid objects and people, and fights what comes into
//   view on the way instead of hunting enemies down.
// - Dead, it waits for the death texts and presses Space, which loads the map's autosave.
#pragma once

#include "platform/Types.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace zentest {

class TPersonPlayer {
public:
    TPersonPlayer(plat::THeadlessBackend& backend, std::uint32_t seed);

    // Looks at the screen the last tick left, then sets the input of the coming tick.
    void Decide();

    // Off: it stays where it stands and only fights (the survival arena, where all come).
    bool FollowsTheStory = true;

    int PotionsDrunk = 0;
    int Deaths = 0;
    int StuckTicks = 0; // the longest run of ticks it wanted to walk and did not move

    // Limits, in game ticks (33 a second) and view pixels.
    static constexpr int kSightDelay = 10;
    static constexpr int kAimError = 25;
    static constexpr int kHandSpeed = 30;
    static constexpr int kBurstTicks = 16;
    static constexpr int kRestTicks = 8;

private:
    struct TSeen {
        plat::TPoint At; // map point of the box's centre
        int Distance = 0;
    };
    // What one tick's screen showed.
    struct TSight {
        std::vector<TSeen> Enemies; // nearest first
        std::optional<plat::TPoint> Barney;
        int Life = 0;
        int MaxLife = 1;
        bool Alive = false;
        bool Box = false;
        bool Dialog = false;
    };
    enum class TDrink { None, Opening, Clicking, Closing };

    TSight Look() const;
    const TSight& Seen() const;
    void ReleaseAll();

    void HandTowards(plat::TPoint screen);
    bool CursorAt(plat::TPoint screen, int slack) const;
    void ClickDialogOk();
    void ClickBoxOk();
    void AfterDeath();

    void Fight(const TSeen& target);
    bool ShouldFight(const TSight& seen);
    void ReloadBetweenFights();
    void FollowStory(const TSight& seen);
    void TalkToBarney(plat::TPoint barney);
    void WalkTo(plat::TPoint goal, int arrive);
    void ForgetWay();
    static bool LowOnHealth(const TSight& seen);
    static int PotionSlot();
    void DrinkPotion();

    plat::THeadlessBackend& backend_;
    std::mt19937 hand_;
    std::array<TSight, kSightDelay + 1> sights_{};
    int ticks_ = 0;

    int burstTick_ = 0;
    plat::TPoint aimOffset_{};
    TDrink drink_ = TDrink::None;
    int drunkFrom_ = -1;
    bool boxButtonWasDown_ = false;
    int deadTicks_ = 0;
    int farTicks_ = 0;
    int fightTicks_ = 0;
    int walkOnTicks_ = 0;
    std::size_t seenCount_ = 0;
    int closest_ = 1 << 20;
    int approachSide_ = 0;
    int wrongHover_ = 0;
    bool stepAside_ = false;

    plat::TPoint barneyLastSeen_{};
    std::vector<plat::TPoint> way_;
    plat::TPoint wayGoal_{};
    std::size_t next_ = 0;
    plat::TPoint lastPoint_{};
    int still_ = 0;
    int plans_ = 0;
    int replanWait_ = 0;
    int failedPlans_ = 0; // plans in a row the player stopped on
};

} // namespace zentest
