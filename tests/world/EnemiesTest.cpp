/*
 * Checks how enemies are created, tinted, moved and drawn, using the pictures and fixed clock of
 * CombatFixture. Most tests walk a table of cases: each row empties the world, sets the globals it
 * depends on, spawns one enemy and reads it back from slot 1. Globals such as Difficulty,
 * PlayerLevel and the clock must be set before AddEnemy, which works out the level and stats and
 * re-seeds the shared generator. The tests named EnemySpawn cover creation and tint colours, and
 * those named EnemyTick cover MoveEnemies, the collision boxes and drawing.
 */
#include "tests/world/CombatFixture.h"

#include "engine/Settings.h"
#include "shell/Screens.h"

#include <climits>
#include <set>

namespace zen::test {
namespace {

using EnemySpawn = CombatFixture;

TEST_F(EnemySpawn, EachKindTakesItsStatsFromItsLevel) {
    // The figures can be checked by hand. A bug's life fits level × 25 div 3 from level 2 on: 16
    // at level 2, 58 at 7 and 100 at 12, while level 1 has 25. A bull's fits 16 × level + 150,
    // giving 166 at level 1 and 262 at 7.
    struct Case {
        const char* Kind;
        int Level;
        int Speed;
        int Life;
        int Damage;
    };
    // Rows at levels 1, 7 and 12 and at each band's first level.
    const Case cases[] = {
        {"bug", 1, 3, 25, 20},      {"bug", 2, 3, 16, 20},       {"bug", 4, 3, 33, 20},
        {"bug", 7, 4, 58, 35},      {"bug", 12, 5, 100, 60},     {"fly", 1, 6, 70, 10},
        {"fly", 3, 6, 105, 10},     {"fly", 4, 6, 140, 10},      {"fly", 12, 7, 420, 30},
        {"nightfly", 1, 5, 25, 30}, {"nightfly", 5, 5, 125, 30}, {"nightfly", 12, 6, 300, 72},
        {"krall", 1, 4, 80, 25},    {"krall", 2, 4, 80, 25},     {"krall", 6, 4, 240, 25},
        {"krall", 7, 4, 280, 29},   {"bull", 1, 5, 166, 57},     {"bull", 7, 6, 262, 129},
        {"skardg", 1, 7, 162, 64},  {"skardg", 12, 8, 294, 163}, {"lyagush", 1, 7, 73, 40},
        {"lyagush", 5, 7, 125, 40}, {"lyagush", 12, 9, 216, 96}, {"brut", 1, 2, 125, 26},
        {"brut", 12, 6, 290, 180},  {"slith", 1, 2, 60, 31},     {"slith", 5, 3, 75, 75},
        {"slith", 7, 3, 105, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " level " + std::to_string(c.Level));
        // Without this the second row's enemy would go to slot 2 while the checks still read slot
        // 1.
        ResetWorld();
        AddEnemy(10, 20, 0, 0, c.Kind, c.Level);
        const TSprite& e = Enemies[1];
        ASSERT_TRUE(e.Active);
        EXPECT_EQ(e.Level, c.Level);
        EXPECT_EQ(e.Speed, c.Speed);
        EXPECT_EQ(e.Life, c.Life);
        EXPECT_EQ(e.Damage, c.Damage);
    }
}

TEST_F(EnemySpawn, EachKindWalksWithItsPictureAndTiming) {
    struct Case {
        const char* Kind;
        const char* Image;
        int FrameDelay;
        int LastPattern; // of the test pictures' pattern counts
    };
    // Six kinds use their picture's whole pattern count. The other three stop earlier: fly at 4 of
    // 6, nightfly at 3 of 10 and lyagush at 12 of 14.
    const Case cases[] = {
        {"bug", "Bug", 3, 7},          {"fly", "fly", 3, 4},   {"nightfly", "nightfly", 3, 3},
        {"krall", "Krall", 2, 6},      {"bull", "bull", 2, 8}, {"skardg", "skardg", 2, 6},
        {"lyagush", "lyagush", 3, 12}, {"brut", "brut", 2, 6}, {"slith", "slith", 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ResetWorld();
        // Angle 135 and state 1 differ from the zeros used elsewhere, so a spawn that ignored
        // either argument would fail here.
        AddEnemy(10, 20, 135, 1, c.Kind, 3);
        const TSprite& e = Enemies[1];
        const plat::TAGFImage* image = Picture(kTableModels, c.Image);
        EXPECT_EQ(e.Image, image);
        EXPECT_EQ(e.FrameDelay, c.FrameDelay);
        EXPECT_EQ(e.LastPattern, c.LastPattern);
        EXPECT_EQ(e.Angle, 135);
        EXPECT_EQ(EnemyState[1], 1);
        EXPECT_EQ(e.Extra, 20) << "the beam counter starts ready to hit";
        EXPECT_EQ(e.Pattern, 0);
        // The box is as wide as a frame is high and as high as a frame is wide.
        EXPECT_EQ(e.Rect, plat::Bounds(10, 20, image->PatternHeight(), image->PatternWidth()));
    }
}

TEST_F(EnemySpawn, TheDifficultyScalesTheDamageRoundedHalfToEven) {
    struct Case {
        const char* Name;
        std::uint8_t Difficulty;
        const char* Kind;
        int Level;
        int Damage;
    };
    // The halves show the rounding: 25 × 0.5 = 12.5 goes down to the even 12, but 31 × 0.5 = 15.5
    // goes up to the even 16. Rounding halves up would give 13 in the first case, cutting would
    // give 15 in the last.
    const Case cases[] = {
        {"bug 4 at 0.75", 1, "bug", 4, 15},
        {"krall 1 at 0.5: 12.5 gives 12", 0, "krall", 1, 12},
        {"krall 3 at 0.75: 18.75 gives 19", 1, "krall", 3, 19},
        {"brut 1 at 0.5: 13", 0, "brut", 1, 13},
        {"slith 1 at 0.5: 15.5 gives 16", 0, "slith", 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        // Set before the spawn, because the scaled damage is stored in the record at that moment.
        Difficulty = c.Difficulty;
        AddEnemy(0, 0, 0, 0, c.Kind, c.Level);
        EXPECT_EQ(Enemies[1].Damage, c.Damage);
    }
}

TEST_F(EnemySpawn, LevelZeroIsDerivedFromThePlayersLevelByOneDraw) {
    struct Case {
        int PlayerLevel;
        int Draw; // Random(20) after the re-seed; -1: any other value
        int Level;
    };
    // The rows fit half the player's level, cut, plus 0 for a draw of 9, 4 for 19, 2 for 5 and −2
    // for the rest, with 0 as the floor. Player level 9 and draw 19 give 4 + 4 = 8; player level 1
    // and another draw give 0 − 2, held at 0.
    const Case cases[] = {
        {1, 9, 0}, {1, 19, 4}, {1, 5, 2}, {1, -1, 0}, {9, 9, 4}, {9, 19, 8}, {9, 5, 6}, {9, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("player level " + std::to_string(c.PlayerLevel) + ", draw " + std::to_string(c.Draw));
        // The clock whose re-seed gives the draw wanted.
        std::uint64_t clock = 0;
        // AddEnemy will seed the generator with the clock, so seeding with a candidate and drawing
        // once foretells its draw. The search leaves RandSeed changed, which does no harm as the
        // spawn overwrites it.
        for (;; ++clock) {
            plat::RandSeed = static_cast<std::uint32_t>(clock);
            const int r = plat::Random(20);
            if (c.Draw >= 0 ? r == c.Draw : r != 9 && r != 19 && r != 5) break;
        }
        ResetWorld();
        PlayerLevel = c.PlayerLevel;
        Difficulty = 0;
        backend.CounterValue = clock;
        AddEnemy(0, 0, 0, 0, "bug", 0);
        EXPECT_EQ(Enemies[1].Level, c.Level);
        // Only the rows that end at level 0 go on to the stats, which are the low-level bug's with
        // the damage halved from 20 to 10.
        if (c.Level != 0) continue;
        // A bug of level 0 at difficulty 0.5.
        EXPECT_EQ(Enemies[1].Speed, 3);
        EXPECT_EQ(Enemies[1].Life, 25);
        EXPECT_EQ(Enemies[1].Damage, 10);
    }
}

TEST_F(EnemySpawn, EveryCallReSeedsAndAFullFamilyTakesNoMore) {
    // Each bug's X is its slot number, so an overwritten record would show at once.
    for (int i = 1; i <= kMaxEnemies; ++i) AddEnemy(i, 0, 0, 0, "bug", 1);
    ASSERT_EQ(ActiveCount(Enemies), kMaxEnemies);
    const TSprite before = Enemies[1];
    // A seed unlike the clock's, so that finding 5555 afterwards proves the re-seed. The level
    // below is given as 7 because level 0 would draw and move the seed on.
    plat::RandSeed = 1;
    backend.CounterValue = 5555;
    AddEnemy(999, 999, 0, 2, "bull", 7);
    EXPECT_EQ(plat::RandSeed, 5555u) << "re-seeded although no slot was free";
    EXPECT_EQ(Enemies[1].X, before.X);
    EXPECT_EQ(Enemies[kMaxEnemies].X, kMaxEnemies);
    EXPECT_EQ(EnemyState[kMaxEnemies], 0);
}

TEST_F(EnemySpawn, TheKindIsMatchedInAnyCaseAndStoredAsGiven) {
    AddEnemy(0, 0, 0, 0, "Bug", 1);
    // Effects store their kind in lower case, enemies do not, so code that compares EnemyKind has
    // to ignore case.
    EXPECT_EQ(EnemyKind[1], "Bug");
    EXPECT_EQ(Enemies[1].Image, Picture(kTableModels, "Bug"));
    AddEnemy(0, 0, 0, 0, "NIGHTFLY", 1);
    EXPECT_EQ(EnemyKind[2], "NIGHTFLY");
    EXPECT_EQ(Enemies[2].LastPattern, 3);
}

TEST_F(EnemySpawn, AnUnknownKindStopsTheGameAndGivesItsSlotBack) {
    AddEnemy(0, 0, 0, 0, "dragon", 3);
    EXPECT_TRUE(LoggedInternalError(kErrorEnemyType));
    EXPECT_TRUE(plat::Application.Terminated());
    EXPECT_EQ(ActiveCount(Enemies), 0) << "no half-made enemy in the family";
    // The name is cleared along with the Active flag, so the slot is left as an empty one.
    EXPECT_EQ(EnemyKind[1], "");
}

TEST_F(EnemySpawn, ASpawnKeepsWhatTheSlotsLastOccupantLeft) {
    AddEnemy(0, 0, 0, 2, "bug", 1);
    Enemies[1].Flag = 1;
    Enemies[1].DelayCounter = 3;
    EnemyHomeTimer[1] = 40;
    EnemyTurnTimer[1] = 70;
    EnemyFled[1] = true;
    // Frees the slot but leaves the flag, counter and timers set above, and the next spawn does
    // not clear them either. A test that depends on these values must set them itself after a
    // reset.
    ResetWorld();
    AddEnemy(0, 0, 0, 0, "krall", 2);
    EXPECT_EQ(Enemies[1].Flag, 1);
    EXPECT_EQ(Enemies[1].DelayCounter, 3);
    EXPECT_EQ(EnemyHomeTimer[1], 40);
    EXPECT_EQ(EnemyTurnTimer[1], 70);
    EXPECT_FALSE(EnemyFled[1]) << "a new enemy has never fled";
}

TEST_F(EnemySpawn, LevelsFromScriptsWrapAt32BitsWithoutFault) {
    struct Case {
        const char* Name;
        const char* Kind;
        int Level;
        int Speed;
        int Life;
        int Damage;
    };
    // The speeds follow the same way: (2^31 − 1) div 7 + 5 = 306783383 for the bull and −2^31 div
    // 5 + 3 = −429496726 for the bug. For the brut at −3, life is 15 × −3 + 110 = 65 and damage 14
    // × −3 + 12 = −30.
    const Case cases[] = {
        // 16 × (2^31 − 1) + 150 and 12 × (2^31 − 1) + 45, each cut to 32 bits.
        {"the largest level", "bull", INT_MAX, 306783383, 134, 33},
        // (−2^31) × 25 wraps to −2^31, below the band: the low-level values.
        {"the smallest level", "bug", INT_MIN, -429496726, 25, 20},
        {"a negative level", "brut", -3, 1, 65, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        AddEnemy(0, 0, 0, 0, c.Kind, c.Level);
        EXPECT_EQ(Enemies[1].Speed, c.Speed);
        EXPECT_EQ(Enemies[1].Life, c.Life);
        EXPECT_EQ(Enemies[1].Damage, c.Damage);
    }
}

TEST_F(EnemySpawn, TheTintFollowsTheLevelBands) {
    struct Case {
        int Level;
        plat::TColor Color;
    };
    // Many rows sit on either side of a band's edge, such as 3 and 4, 7 and 8, or 15 and 16. Level
    // 69 is a band of its own that returns to the colour of the lowest levels.
    const Case cases[] = {
        {-50, 0x0FFFFFFF}, {3, 0x0FFFFFFF}, {4, 0x6187B6},  {7, 0x6187B6},    {8, 0xC08000},  {15, 0x29A6CF},
        {16, 0x800080},    {22, 0x0000FF},  {23, 0x373737}, {30, 0x404000},   {34, 0xFF0000}, {38, 0xFFFF00},
        {42, 0x00FF00},    {46, 0x8000FF},  {50, 0x00FFFF}, {51, 0x400080},   {56, 0x445942}, {59, 0x8080FF},
        {62, 0x000080},    {65, 0x27D5ED},  {68, 0x7BED27}, {69, 0x0FFFFFFF}, {70, 0x214BF3}, {72, 0x214BF3},
        {73, 0x8125EF},    {80, 0x8125EF},  {81, 0},        {100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        const std::uint32_t seed = plat::RandSeed;
        EXPECT_EQ(MonsterTintColor(c.Level), c.Color);
        EXPECT_EQ(plat::RandSeed, seed) << "a fixed band draws nothing";
    }
}

TEST_F(EnemySpawn, FromLevel101EveryCallDrawsAFreshColourFromTheSharedGenerator) {
    for (int level : {101, 5000, INT_MAX}) {
        SCOPED_TRACE(level);
        plat::RandSeed = 31337;
        // The draw is below 65536, so it fills only the two low bytes of the colour and the blue
        // byte stays 0.
        const auto expected = static_cast<plat::TColor>(plat::Random(65536));
        const std::uint32_t after = plat::RandSeed;
        plat::RandSeed = 31337;
        EXPECT_EQ(MonsterTintColor(level), expected);
        EXPECT_EQ(plat::RandSeed, after) << "one draw a call";
    }
    // Drawn once per record and frame: an enemy and a corpse of level 150 take two draws.
    AddEnemy(100, 100, 0, 0, "bug", 150);
    AddCorpse("bug", 300, 100, 0, 150);
    AddEnemy(100, 400, 0, 0, "bug", 3);
    // Seeded only after the spawns, since each AddEnemy re-seeds. A draw moves the seed by the
    // same step whatever its range, so Random(1) can stand for the tint's Random(65536). The level
    // 3 bug has a fixed colour and adds no draw.
    plat::RandSeed = 99;
    plat::Random(1);
    plat::Random(1);
    const std::uint32_t twoDraws = plat::RandSeed;
    plat::RandSeed = 99;
    DrawFrame();
    EXPECT_EQ(plat::RandSeed, twoDraws);
}

using EnemyTick = CombatFixture;

TEST_F(EnemyTick, AnEnemyOffScreenOnlyFollowsTheScrollExceptInSurvival) {
    struct Case {
        const char* Name;
        int X;
        bool Survival;
        bool Hit;
        int Y; // an acting bug of speed 3 steps up its heading of 0
    };
    const Case cases[] = {
        {"on screen", 300, false, true, 97},
        {"off screen", 1200, false, false, 100},
        {"off screen in survival", 1200, true, true, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        SurvivalMode = c.Survival;
        AddEnemy(c.X, 100, 0, 0, "bug", 1);
        Bullets[1].Active = true;
        BulletOwner[1] = "player";
        // Placed to overlap the bug's box both before and after the scroll of 3: it spans c.X + 2
        // to c.X + 6, and the box starts at c.X and then at c.X + 3.
        Bullets[1].Rect = plat::Bounds(c.X + 5 - 3, 100 + 5, 4, 4);
        ScrollDX = 3;
        MoveEnemies();
        EXPECT_EQ(Enemies[1].X, c.X + 3);
        EXPECT_EQ(Enemies[1].LastX, c.X);
        // In the acting rows the bug is hit and still takes its step of 3 in the same tick, from
        // 100 to 97.
        EXPECT_EQ(Enemies[1].Y, c.Y);
        EXPECT_EQ(Enemies[1].Rect, plat::Bounds(c.X + 3, c.Y, 40, 42));
        EXPECT_EQ(EnemyState[1], c.Hit ? 2 : 0);
        EXPECT_EQ(Bullets[1].Active, !c.Hit);
    }
}

TEST_F(EnemyTick, TheBoxOfEachKind) {
    struct Case {
        const char* Kind;
        bool Acting;
        plat::TRect Box; // at (100, 100), of the test pictures' PW × PH
    };
    // An acting krall or bull has a box half as wide as PH, set a quarter of PH lower: for the
    // krall's 80 × 72 that is 36 wide at 100 + 18 = 118. The slith's is halved but not lowered.
    // The brut appears twice because its box depends on whether it acts.
    const Case cases[] = {
        {"bug", true, plat::Bounds(100, 100, 40, 42)},   {"lyagush", true, plat::Bounds(100, 100, 64, 70)},
        {"krall", true, plat::Bounds(100, 118, 36, 80)}, {"bull", true, plat::Bounds(100, 125, 50, 120)},
        {"slith", true, plat::Bounds(100, 100, 38, 80)}, {"brut", true, plat::Bounds(115, 128, 60, 52)},
        {"brut", false, plat::Bounds(112, 122, 60, 55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + (c.Acting ? " acting" : " not acting"));
        ResetWorld();
        AddEnemy(100, 100, 0, 0, c.Kind, 1);
        EXPECT_EQ(EnemyBox(1, c.Acting), c.Box);
    }
}

TEST_F(EnemyTick, EnemiesAreDrawnTintedAndTheBullsAttackFurtherUpAndLeft) {
    AddEnemy(200, 200, 0, 0, "bug", 8);
    EXPECT_EQ(DrawFrame(), 1);
    // The tint multiplies the picture: $C08000 holds no red, so none of the picture's shows.
    EXPECT_EQ(Pixel(200 + 21, 200 + 20) & 0xFF, 0u);
    // Needed beside the red check, which a black pixel with nothing drawn on it would also pass.
    EXPECT_NE(Pixel(200 + 21, 200 + 20), 0u);
    ResetWorld();
    AddEnemy(300, 300, 0, 0, "bull", 1);
    // Marks an attack as under way without starting one, so the bull keeps its 120 × 100 walking
    // picture. Moved 40 left and 25 up, it covers X 260 to 380, which leaves the pixel at 382
    // black; unmoved it would reach 420.
    Enemies[1].Flag2 = 1;
    DrawFrame();
    EXPECT_NE(Pixel(300 - 40 + 2, 300 - 25 + 2), 0u);
    EXPECT_EQ(Pixel(300 + 120 - 40 + 2, 300 + 50), 0u) << "the picture's right edge moved left";
    DevCollisions = true;
    EXPECT_EQ(DrawFrame(), 2) << "the overlay outlines the box";
}

} // namespace
} // namespace zen::test
