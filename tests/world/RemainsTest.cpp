/*
 * Checks what fights leave on the ground: corpses, shell casings, meat and blood labels, along
 * with the effects family. A typical test adds remains through the game's own add routine, runs
 * the matching move routine a counted number of times and reads the outcome from the global slot
 * arrays. The first add after a reset lands in slot 1, which is why the tests look there. Where a
 * random result matters, it is pinned by setting plat::RandSeed before the add, overwritten after
 * it, or sampled many times.
 */
#include "tests/world/CombatFixture.h"

#include "engine/Settings.h"
#include "tests/support/HandRandom.h"

#include <set>

namespace zen::test {
namespace {

using Remains = CombatFixture;

// Fills a family through its own add routine, X marking each first occupant by its slot, then
// adds three times the capacity more; gives the highest slot the ring took and whether every
// slot above it kept its first occupant.
template <std::size_t S, typename Add>
std::pair<int, bool> RecycleThreeTimes(std::array<TSprite, S>& family, Add add) {
    // Slot 0 stays out of use, so an array of S elements offers S − 1 slots. The fill needs an
    // emptied family that hands out slots in rising order, so that add(i) lands in slot i.
    const int capacity = static_cast<int>(S) - 1;
    for (int i = 1; i <= capacity; ++i) add(i);
    // −1 cannot be mistaken for a first occupant's mark, which runs from 1 to capacity. This many
    // adds take the ring round at least three times, so a slot that still has its mark lies
    // outside the ring and is not just waiting its turn.
    for (int n = 0; n < 3 * capacity; ++n) add(-1);
    int highest = 0;
    for (int i = 1; i <= capacity; ++i)
        if (family[i].X == -1) highest = i;
    bool kept = true;
    for (int i = highest + 1; i <= capacity; ++i) kept = kept && family[i].X == i;
    return {highest, kept};
}

TEST_F(Remains, EachRingRecyclesTheSlotsBelowItsDetailLimit) {
    struct Case {
        const char* Name;
        std::pair<int, bool> (*Run)();
        int Limits[4]; // the last recycled slot at EffectsAmount 1..4
    };
    // The limits fit 100, 50 and 500 divided by the detail, truncated, less one: for meat at
    // detail 3, 50 / 3 = 16 gives 15. The lambdas capture nothing, which lets them convert to the
    // plain function pointer in Run.
    const Case cases[] = {
        {"corpses",
         [] { return RecycleThreeTimes(Corpses, [](int x) { AddCorpse("bug", x, 0, 0, 1); }); },
         {99, 49, 32, 24}},
        {"casings",
         [] { return RecycleThreeTimes(Casings, [](int x) { AddShellCasing(x, 0, 0); }); },
         {99, 49, 32, 24}},
        {"meat", [] { return RecycleThreeTimes(Meat, [](int x) { AddMeat(x, 0); }); }, {49, 24, 15, 11}},
        {"blood labels",
         [] { return RecycleThreeTimes(BloodLabels, [](int x) { AddBloodLabel(0, x, 0); }); },
         {499, 249, 165, 124}},
        {"effects, whatever the detail",
         [] { return RecycleThreeTimes(Effects, [](int x) { AddEffect("fire", x, 0); }); },
         {99, 99, 99, 99}},
    };
    for (const Case& c : cases)
        for (int amount = 1; amount <= 4; ++amount) {
            SCOPED_TRACE(std::string(c.Name) + " at detail " + std::to_string(amount));
            // Leftovers from the previous detail would shift the first fill, and the marks would
            // no longer match their slots.
            ResetWorld();
            EffectsAmount = amount;
            const auto [highest, kept] = c.Run();
            EXPECT_EQ(highest, c.Limits[amount - 1]);
            EXPECT_TRUE(kept) << "the slots above the ring keep their occupants until the next reset";
        }
}

TEST_F(Remains, CorpsesFallOnceAndRestOnePastTheirLastPattern) {
    struct Case {
        const char* Kind;
        const char* Image;
        int FrameDelay;
        int LastPattern;
    };
    // Of the pictures: bulldie 8, krall_dead 6 (count − 3), fly_dead 6 (count − 4).
    const Case cases[] = {
        {"bull", "bulldie", 5, 8},           {"Player", "pldie", 4, 8},      {"krall", "krall_dead", 4, 3},
        {"fly", "fly_dead", 4, 2},           {"skardg", "skardg_die", 4, 6}, {"lyagush", "lyagushdie", 4, 6},
        {"nightfly", "nightfly_dead", 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ResetWorld();
        AddCorpse(c.Kind, 10, 20, 45, 1);
        const TSprite& corpse = Corpses[1];
        ASSERT_EQ(corpse.Image, Picture(kTableModels, c.Image));
        EXPECT_EQ(corpse.FrameDelay, c.FrameDelay);
        EXPECT_EQ(corpse.LastPattern, c.LastPattern);
        EXPECT_EQ(corpse.Angle, 45);
        int moves = 0;
        // A nonzero Flag means the fall is still running. The bound of 500 turns a corpse that
        // never settles into a failed count below instead of an endless loop.
        while (corpse.Flag != 0 && moves < 500) {
            MoveCorpses();
            ++moves;
        }
        // Each of the LastPattern + 1 steps takes FrameDelay moves, and one further move is needed
        // before Flag reads 0. For the bull that is 5 × 9 + 1 = 46 moves.
        EXPECT_EQ(moves, c.FrameDelay * (c.LastPattern + 1) + 1);
        EXPECT_EQ(corpse.Pattern, c.LastPattern + 1);
        for (int n = 0; n < 20; ++n) MoveCorpses();
        EXPECT_EQ(corpse.Pattern, c.LastPattern + 1) << "the corpse rests and stays";
        EXPECT_TRUE(corpse.Active);
    }
}

TEST_F(Remains, ABugCorpseNeverAnimates) {
    // The capitals are deliberate input: kinds match whatever their case, as "bug" does elsewhere.
    // Fifty moves outlast even the bull's fall of 46, so a bug that did animate would show it.
    AddCorpse("BUG", 10, 20, 90, 5);
    for (int n = 0; n < 50; ++n) MoveCorpses();
    EXPECT_EQ(Corpses[1].Image, Picture(kTableModels, "BugCorps"));
    EXPECT_EQ(Corpses[1].Pattern, 0);
    EXPECT_EQ(Corpses[1].Flag, 0);
    EXPECT_EQ(Corpses[1].Level, 5);
}

TEST_F(Remains, ThePlayersCorpseMakesEveryEnemyIdleWithARandomHeading) {
    for (int k = 1; k <= kMaxEnemies; ++k) {
        EnemyState[k] = 2;
        Enemies[k].Angle = 7;
        // Only every third enemy is active, so the loop below also proves that inactive slots are
        // made idle and turned.
        Enemies[k].Active = k % 3 == 0;
    }
    AddCorpse("player", 336, 230, 0, 1);
    std::set<int> headings;
    for (int k = 1; k <= kMaxEnemies; ++k) {
        EXPECT_EQ(EnemyState[k], 0);
        const int a = Enemies[k].Angle;
        // The accepted headings are 8 × 1 up to 8 × 360, so they are not reduced to a single turn.
        EXPECT_TRUE(a % 8 == 0 && a >= 8 && a <= 2880) << "slot " << k << " heading " << a;
        headings.insert(a);
    }
    // Every slot re-seeds from the clock, so a clock that stands still gives them all one heading.
    EXPECT_EQ(headings.size(), 1u);
    const int still = *headings.begin();
    // Two clock readings can still lead to the same heading, so another value here may fail the
    // comparison although the re-seeding works.
    backend.CounterValue = 98765;
    AddCorpse("Player", 336, 230, 0, 1);
    EXPECT_NE(Enemies[1].Angle, still) << "another moment, another heading";
}

TEST_F(Remains, AnUnknownKindStopsTheGameAndGivesItsSlotBack) {
    struct Case {
        const char* Name;
        void (*Add)();
        const std::string* Code;
        int (*Active)();
    };
    // Valid blood label kinds are 0 to 2, so 3 and −1 probe both edges. The world is not reset
    // between rows, so a slot kept by one blood label row would also show in the next.
    const Case cases[] = {
        {"a brut leaves no corpse", [] { AddCorpse("brut", 0, 0, 0, 1); }, &kErrorCorpseType,
         [] { return ActiveCount(Corpses); }},
        {"blood label kind 3", [] { AddBloodLabel(3, 0, 0); }, &kErrorBloodLabelType,
         [] { return ActiveCount(BloodLabels); }},
        {"blood label kind -1", [] { AddBloodLabel(-1, 0, 0); }, &kErrorBloodLabelType,
         [] { return ActiveCount(BloodLabels); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Add();
        EXPECT_TRUE(LoggedInternalError(*c.Code));
        EXPECT_EQ(c.Active(), 0);
    }
}

TEST_F(Remains, ACasingFliesToTheShootersRightSpinningAndThenLiesStill) {
    // The flight length is Random(10) + 5: seeds that draw 9 and 0 give the longest and shortest.
    auto seedDrawing = [](int wanted) {
        // HandRandom advances the seed it is given, so the draw runs on a copy and the untouched
        // starting seed is returned. This works only while HandRandom yields the same sequence as
        // plat::Random.
        for (std::uint32_t seed = 1;; ++seed) {
            std::uint32_t s = seed;
            if (zentest::HandRandom(s, 10) == wanted) return seed;
        }
    };
    Casings[1].DelayCounter = 1; // left by the slot's last casing: only shifts the first spin
    plat::RandSeed = seedDrawing(9);
    AddShellCasing(100, 100, 0);
    const TSprite& casing = Casings[1];
    EXPECT_EQ(casing.Angle, 60);
    EXPECT_EQ(casing.Extra, 14);
    EXPECT_EQ(casing.LastPattern, 8);
    EXPECT_EQ(casing.DelayCounter, 1);
    std::vector<int> patterns;
    for (int n = 0; n < 20; ++n) {
        MoveShellCasings();
        patterns.push_back(casing.Pattern);
    }
    // 60/256 of a turn from up: (9.95, −0.98) a tick, truncated to (9, 0).
    EXPECT_EQ(casing.X, 100 + 9 * casing.Extra);
    EXPECT_EQ(casing.Y, 100);
    // Twenty moves were made, yet Life stops at the flight length of 14. X shows that the step is
    // truncated on each tick: 14 × 9 = 126, where summing 9.95 first would give 139.
    EXPECT_EQ(casing.Life, casing.Extra);
    EXPECT_EQ(patterns[0], 0);
    EXPECT_EQ(patterns[1], 1) << "the kept counter steps on the second move";
    EXPECT_EQ(patterns[3], 2);
    EXPECT_EQ(patterns.back(), patterns[static_cast<std::size_t>(casing.Extra - 1)])
        << "still after the flight";
    // Turned by the shooter's heading: 90 degrees is 64/256, so the casing flies at 124/256.
    plat::RandSeed = seedDrawing(0);
    // The first casing still occupies slot 1, so this one goes to slot 2.
    AddShellCasing(0, 0, 90);
    EXPECT_EQ(Casings[2].Angle, 124);
    EXPECT_EQ(Casings[2].Extra, 5);
}

// A casing of three pictures spins through 1, 2 and 3, the one past its last that shows as the
// last, and only past that back to 0, a step every second tick of its flight.
TEST_F(Remains, ACasingsSpinGoesOnePastItsLastPatternBeforeItStartsAgain) {
    // The picture must be replaced before the add, because the casing takes its LastPattern from
    // it.
    Picture(kTableMain, "Gilsa")->Assign(4, 4, 3, std::vector<plat::TColor>(4 * 4 * 3, 0xFF203040));
    Casings[1].DelayCounter = 0;
    AddShellCasing(100, 100, 0);
    Casings[1].Extra = 14;
    ASSERT_EQ(Casings[1].LastPattern, 3);
    std::vector<int> patterns;
    for (int n = 0; n < 16; ++n) {
        MoveShellCasings();
        patterns.push_back(Casings[1].Pattern);
    }
    // Fourteen moves fly and the last two rest, so the final 2, 2 repeats the pattern the flight
    // ended on.
    EXPECT_EQ(patterns, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 2, 2}));
}

TEST_F(Remains, MeatDrawsPictureLengthAndHeadingInThatOrder) {
    plat::RandSeed = 4242;
    // These draws replay the add by hand from the same seed. Swapping two of them, here or in
    // AddMeat, changes the values, since each draw moves the seed on.
    const int pattern = plat::Random(4);
    const int extra = plat::Random(10) + 5;
    const int angle = plat::Random(256);
    plat::RandSeed = 4242;
    AddMeat(200, 200);
    EXPECT_EQ(Meat[1].Pattern, pattern);
    EXPECT_EQ(Meat[1].Extra, extra);
    EXPECT_EQ(Meat[1].Angle, angle);
}

TEST_F(Remains, AFlyingChunkLeavesASpurtAndADecalAtEveryStep) {
    AddMeat(400, 300);
    TSprite& chunk = Meat[1];
    // Length and heading are random after the add, so both are overwritten. Five steps of 10 to
    // the right end at 450, and the other seven moves only raise Life.
    chunk.Extra = 5;
    chunk.Angle = 64; // right
    for (int n = 0; n < 12; ++n) MoveMeat();
    EXPECT_EQ(chunk.X, 450);
    EXPECT_EQ(chunk.Life, 12) << "counted on after the flight";
    EXPECT_EQ(ActiveCount(Effects), 5);
    EXPECT_EQ(ActiveCount(BloodLabels), 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(EffectKind[i], "blood");
        EXPECT_EQ(BloodLabels[i].Image, Picture(kTableMain, "MinBlood"));
        EXPECT_EQ(BloodLabels[i].X, 400 + 10 * i);
    }
    // With the effects full the spurts are dropped, but the decals still come.
    for (int i = 1; i <= kMaxEffects; ++i) Effects[i].Active = true;
    AddMeat(0, 0);
    // The first chunk has finished its flight and adds nothing more, so the five new decals all
    // come from this one. Its random heading does not matter to the count.
    Meat[2].Extra = 5;
    for (int n = 0; n < 5; ++n) MoveMeat();
    EXPECT_EQ(ActiveCount(BloodLabels), 10);
}

TEST_F(Remains, BloodLabelsTakeAVariantOfTheirPicture) {
    struct Case {
        int Kind;
        const char* Image;
        int Variants;
    };
    const Case cases[] = {{0, "BloodLabel", 4}, {1, "BloodLuga", 2}, {2, "MinBlood", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Image);
        std::set<int> seen;
        // The random seed has to run on across ResetWorld; put back to a fixed value, it would
        // give one variant 200 times. With four variants, the chance of missing one in 200 draws
        // is negligible.
        for (int n = 0; n < 200; ++n) {
            ResetWorld();
            AddBloodLabel(c.Kind, 5, 6);
            seen.insert(BloodLabels[1].Pattern);
        }
        EXPECT_EQ(BloodLabels[1].Image, Picture(kTableMain, c.Image));
        EXPECT_EQ(static_cast<int>(seen.size()), c.Variants);
        EXPECT_EQ(*seen.rbegin(), c.Variants - 1);
    }
}

TEST_F(Remains, TheGroundLayersScrollAndDrawInTheirOrder) {
    AddShellCasing(100, 100, 0);
    AddBloodLabel(1, 100, 100);
    AddCorpse("bug", 100, 100, 0, 1);
    AddMeat(100, 100);
    // A flight length of 0 keeps the meat and the casing from flying, so the shift from 100 to 107
    // comes from the scroll alone.
    Meat[1].Extra = 0;
    Casings[1].Extra = 0;
    ScrollDX = 7;
    MoveShellCasings();
    MoveBloodLabels();
    MoveCorpses();
    MoveMeat();
    for (const TSprite* s : {&Casings[1], &BloodLabels[1], &Corpses[1], &Meat[1]}) EXPECT_EQ(s->X, 107);
    EXPECT_EQ(DrawFrame(), 4);
    // The meat lies on top: its picture, turned about its centre, covers the middle.
    EXPECT_EQ(Pixel(107 + 5, 100 + 5), 0x203040u + static_cast<plat::TColor>(Meat[1].Pattern) * 0x10);
    // The overlay adds one outline to each of the four pictures, 4 + 4 = 8.
    DevCollisions = true;
    EXPECT_EQ(DrawFrame(), 8) << "each record outlined in the overlay";
}

} // namespace
} // namespace zen::test
