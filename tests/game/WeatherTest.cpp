/*
 * Tests the rain, the fog, the clouds and the day and night cycle through their global state: a
 * test sets globals, runs the weather code, then reads the globals or the drawn pixels back.
 * SetRain and SetFog choose what is on, UpdateRain ages, pushes and refills the drops, and
 * DrawWeather both steps the cycle and draws clouds and veils. Counters carry over from one call
 * to the next, so exact call counts matter. Case tables either set their state anew for a row or
 * build on the row before, which makes the order of some rows part of the test.
 */
#include "game/Weather.h"

#include "character/CharacterScreen.h"
#include "character/Trader.h"
#include "game/Dialogs.h"
#include "platform/render/AGFImage.h"
#include "platform/system/Rtl.h"
#include "shell/Hud.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "tests/engine/EngineFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/World.h"

#include <string>
#include <vector>

namespace zen::test {
namespace {

class Weather : public EngineFixture {
protected:
    // The globals are reset before the seed, the folder and the clouds are put in place, since a
    // later reset could undo them. The image and its name share index 0 in two parallel lists; the
    // name at an index must belong to the image at the same index.
    void SetUp() override {
        EngineFixture::SetUp();
        ResetProgramState();
        GamePath = folder.Path();
        plat::RandSeed = 12345;
        // White clouds multiply the picture by one, so only the clouds' own test sees them.
        listEffects.Add(new plat::TAGFImage(MakeImage(64, 64, {0xFFFFFF})));
        ImageNamesEffects[0] = "clouds";
    }

    // The weather has nothing to log; a missing image would have stopped the program.
    void TearDown() override {
        // The log is read before the base fixture is torn down, while the test's folder is still
        // in use.
        EXPECT_EQ(LogMessages(folder.Path()), std::vector<std::string>{});
        EngineFixture::TearDown();
    }

    // SetRain looks for a wave named "Rain" and throws EWeatherSoundMissing without it, so a test
    // that calls SetRain successfully must add this first. Silent samples are enough, because only
    // the recorded calls are checked.
    void AddRainWave() {
        plat::TSoundPackEntry rain;
        rain.Name = "Rain";
        rain.Looped = true;
        rain.Samples.assign(16, 0);
        waves.Items.Add(rain);
    }

    static int ActiveDrops() {
        int count = 0;
        // The drops are numbered from 1 to kRainDropCount inclusive, so loops over them start at
        // 1.
        for (int i = 1; i <= kRainDropCount; ++i) count += RainDrops[i].Active ? 1 : 0;
        return count;
    }

    // Every drop lit at (x, y), both ends, living long enough for any test.
    static void LightAllDrops(int x, int y, int scale) {
        // The values are lit, first end, second end, life, scale and age. Age 0 against life 1000
        // keeps a drop from expiring within the few calls a test makes.
        for (int i = 1; i <= kRainDropCount; ++i) RainDrops[i] = {true, x, y, x, y, 1000, scale, 0};
    }

    // The background is chosen by the caller so that a blended veil can be read back as a plain
    // grey value.
    void DrawOver(plat::TColor background) {
        draw.BeginScene();
        draw.Clear(background);
        DrawWeather();
        draw.EndScene();
    }

    // One step of the cycle in every call.
    static void StepCycle(int steps) {
        for (int i = 0; i < steps; ++i) {
            // A step comes on the 31st call after a reset, so a counter of 30 makes the next
            // DrawWeather step at once. It has to be set again for each step because the step
            // starts the count over.
            DayNightTicks = 30;
            DrawWeather();
        }
    }
};

// With n = intensity div 3, the first refill comes on call n + 1 and then every n calls. For 9, n
// is 3, which gives 4, 7, 10 and so on; for 20, n is 6, which gives 7, 13 and 19. For 1, n is 0
// and every call refills.
TEST_F(Weather, TheFreeDropsAreRefilledEveryIntensityDivThreeCalls) {
    struct Case {
        const char* Name;
        int Intensity;
        std::vector<int> RefillCalls; // of the first 20
    };
    const std::vector<int> everyCall = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                        11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const std::vector<int> fromTheSecond(everyCall.begin() + 1, everyCall.end());
    const Case cases[] = {
        {"1: every call", 1, everyCall},
        {"5: div 3 is 1, every call after the first", 5, fromTheSecond},
        {"9: every third call after the first refill", 9, {4, 7, 10, 13, 16, 19}},
        {"20: every sixth", 20, {7, 13, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The refill counter would otherwise carry on from the previous row and shift its first
        // refill.
        ResetWeather();
        std::vector<int> refills;
        for (int call = 1; call <= 20; ++call) {
            // All drops are put out before the call, so a full count afterwards can only come from
            // a refill in that same call.
            for (int i = 1; i <= kRainDropCount; ++i) RainDrops[i].Active = false;
            UpdateRain(c.Intensity);
            if (ActiveDrops() == kRainDropCount) refills.push_back(call);
        }
        EXPECT_EQ(refills, c.RefillCalls);
    }
}

TEST_F(Weather, ANewDropDrawsItsLifeThenTheRowBeforeTheColumnAndReachesOutOnce) {
    UpdateRain(20); // nothing yet: the first refill comes on the seventh call
    ASSERT_EQ(ActiveDrops(), 0);
    for (int call = 2; call <= 6; ++call) UpdateRain(20);
    // The seed is set just before the refilling call and again before the replay below, so the
    // first three numbers drawn here must be those of drop 1. Changing the order or the number of
    // draws in the refill breaks the comparison.
    plat::RandSeed = 777;
    UpdateRain(20);
    ASSERT_EQ(ActiveDrops(), kRainDropCount);
    plat::RandSeed = 777;
    const int life = plat::Random(20);
    const int y = plat::Random(600);
    const int x = plat::Random(800);
    const TRainDrop& first = RainDrops[1];
    EXPECT_EQ(first.Life, life);
    EXPECT_EQ(first.Scale, 10);
    EXPECT_EQ(first.Age, 0) << "the drops move before the refill";
    EXPECT_EQ(first.X1, x);
    EXPECT_EQ(first.Y1, y);
    // Scale 10: six times as far from the centre.
    EXPECT_EQ(first.X2, 400 + (x - 400) * 6);
    // The far end is the near end pushed once: y + (y - 300) × 10 div 2, which equals 300 + (y -
    // 300) × 6. With y = 310 that is 310 + 50 = 360. The near end stays where it was drawn.
    EXPECT_EQ(first.Y2, 300 + (y - 300) * 6);
}

// A push adds (distance from the centre × scale) div 2 to each coordinate, the centre being (400,
// 300). For 410 at scale 10 that is 410 + 100 div 2 = 460. For 397 at scale 1 it is 397 - 1 = 396;
// a shift or a rounding down would give 395, so the division must cut toward zero.
TEST_F(Weather, APushMovesAwayFromTheCentreWithTheQuotientCutTowardZero) {
    struct Case {
        const char* Name;
        int X, Y, Scale;
        int PushedX, PushedY;
    };
    const Case cases[] = {
        {"right and below, scale 10", 410, 320, 10, 460, 420},
        {"left and above, scale 10", 390, 280, 10, 340, 180},
        {"one pixel right, scale 1: 1 div 2 is 0", 401, 301, 1, 401, 301},
        {"one pixel left, scale 1: -1 div 2 is 0, not -1", 399, 299, 1, 399, 299},
        {"three left, scale 1: -3 div 2 is -1", 397, 297, 1, 396, 296},
        {"the centre never moves", 400, 300, 10, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // This takes the shared push counter back to its start, without which the 12th drop would
        // not be the first one pushed in each row.
        ResetWeather();
        LightAllDrops(c.X, c.Y, c.Scale);
        UpdateRain(20);
        // The shared counter pushes the 12th drop visited, and the 23rd.
        EXPECT_EQ(RainDrops[12].X1, c.PushedX);
        EXPECT_EQ(RainDrops[12].Y1, c.PushedY);
        EXPECT_EQ(RainDrops[12].X2, c.PushedX);
        EXPECT_EQ(RainDrops[23].Y2, c.PushedY);
        EXPECT_EQ(RainDrops[11].X1, c.X) << "not its turn";
    }
}

TEST_F(Weather, OneCounterServesAllDropsSoEveryEleventhVisitPushes) {
    LightAllDrops(500, 300, 2);
    std::vector<int> pushed;
    // The expected numbers imply 31 drops, so two calls make 62 visits. Visit 34 falls on drop 34
    // - 31 = 3 of the second call, and visits 45 and 56 on drops 14 and 25.
    for (int call = 0; call < 2; ++call) UpdateRain(20);
    for (int i = 1; i <= kRainDropCount; ++i)
        if (RainDrops[i].X1 != 500) pushed.push_back(i);
    // Visits 12, 23, 34 (the third drop of the second call), 45 and 56.
    EXPECT_EQ(pushed, (std::vector<int>{3, 12, 14, 23, 25}));
    // The push on visit 56 leaves the counter at 1, and the six visits up to 62 bring it to 7. The
    // counter is not cleared between calls, which is why the second call pushes other drops than
    // the first.
    EXPECT_EQ(RainMoveCount, 7);
}

TEST_F(Weather, AnExpiredDropGoesOutButIsStillPushedInItsLastPass) {
    LightAllDrops(500, 300, 2);
    for (int i = 1; i <= kRainDropCount; ++i) RainDrops[i].Age = 5;
    // Only drop 12 reaches the end of its life, and it is also the 12th visit, so expiry and push
    // meet in one pass. Its age goes from 5 to 6, past its life of 5, while the others still have
    // a life of 1000.
    RainDrops[12].Life = 5;
    // A refill in the same call would light drop 12 again and hide that it went out.
    RainSpawnTicks = -100; // no refill in this call
    UpdateRain(20);
    EXPECT_FALSE(RainDrops[12].Active);
    EXPECT_EQ(RainDrops[12].X1, 600) << "500 + (100 × 2) div 2";
    EXPECT_EQ(RainDrops[12].Age, 6);
}

// At intensity 1 a drop's life is 0, so the next call puts it out, and because 1 div 3 is 0 that
// same call refills it. A drop that had survived would show age 1 instead of 0.
TEST_F(Weather, IntensityOneMakesDropsThatFlashForOneTick) {
    UpdateRain(1);
    ASSERT_EQ(ActiveDrops(), kRainDropCount);
    std::vector<int> firstColumns;
    for (int i = 1; i <= kRainDropCount; ++i) {
        EXPECT_EQ(RainDrops[i].Life, 0);
        firstColumns.push_back(RainDrops[i].X1);
    }
    UpdateRain(1);
    int moved = 0;
    for (int i = 1; i <= kRainDropCount; ++i) {
        EXPECT_EQ(RainDrops[i].Age, 0) << "every drop went out and was lit anew";
        // The vector starts at 0 and the drops at 1, hence the i - 1.
        moved += RainDrops[i].X1 != firstColumns[static_cast<std::size_t>(i - 1)] ? 1 : 0;
    }
    // The columns are random, so a few may repeat; the bound leaves room for that instead of
    // asking for all of them to differ.
    EXPECT_GT(moved, 25) << "the new drops fall elsewhere";
}

// The rows build on each other. The three stopping rows expect intensity 1 because the row before
// them stored it, and a value outside 1 to 20 must not overwrite it.
TEST_F(Weather, RainStartsItsLoopedSoundAndAnyOtherValueStopsItAndPutsTheDropsOut) {
    AddRainWave();
    struct Case {
        const char* Name;
        int Intensity;
        bool On;
        int StoredIntensity;
        const char* Call;
    };
    const Case cases[] = {
        {"20 is the heaviest rain", 20, true, 20, "Play"},
        {"1 the lightest", 1, true, 1, "Play"},
        {"21 stops it", 21, false, 1, "Stop"},
        {"0 stops it", 0, false, 1, "Stop"},
        {"-5 stops it", -5, false, 1, "Stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The drops are lit again for each row, so that a stop has something to put out and a
        // start can be seen to leave them alone.
        LightAllDrops(100, 100, 1);
        // Clearing the record makes the count of one belong to this row's call alone.
        plat::AudioRecord.Calls.clear();
        SetRain(c.Intensity);
        EXPECT_EQ(RainOn, c.On);
        EXPECT_EQ(RainIntensity, c.StoredIntensity);
        EXPECT_EQ(CallsOf(c.Call, "Rain"), 1);
        EXPECT_EQ(ActiveDrops(), c.On ? kRainDropCount : 0);
    }
}

// No wave is added here, so SetRain fails halfway and its order of steps becomes visible. RainOn
// changes before the sound is looked up, the intensity after it, and a stop has already put the
// drops out when the exception leaves.
TEST_F(Weather, WithoutTheRainSoundWhatWasSetBeforeItStays) {
    RainIntensity = 4;
    EXPECT_THROW(SetRain(10), EWeatherSoundMissing);
    EXPECT_TRUE(RainOn) << "set before the sound";
    EXPECT_EQ(RainIntensity, 4) << "taken only after the sound";
    LightAllDrops(1, 1, 1);
    EXPECT_THROW(SetRain(0), EWeatherSoundMissing);
    EXPECT_FALSE(RainOn);
    EXPECT_EQ(ActiveDrops(), 0);
}

// The rows run in order over the same globals: 255 and 0 still show the 1 stored before them, and
// -1 shows the 100. Only a density from 1 to 254 is stored.
TEST_F(Weather, FogIsOnForOneTo254AndAnyOtherValueKeepsTheDensity) {
    struct Case {
        const char* Name;
        int Density;
        bool On;
        int Stored;
    };
    const Case cases[] = {{"254", 254, true, 254},   {"1", 1, true, 1},       {"255 is off", 255, false, 1},
                          {"0 is off", 0, false, 1}, {"100", 100, true, 100}, {"-1 is off", -1, false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetFog(c.Density);
        EXPECT_EQ(FogOn, c.On);
        EXPECT_EQ(FogDensity, c.Stored);
    }
}

// The veils blend over the frame: white fog over black shows its alpha, black darkness over
// white shows 255 minus its alpha.
TEST_F(Weather, TheFogAndTheDarknessVeilsCarryTheirAlpha) {
    struct Case {
        const char* Name;
        bool Fog;
        int Density, Dark;
        plat::TColor Background, Shown;
    };
    // The three fog alphas equal the density with its low four bits set: 100 is 0x64 and becomes
    // 0x6F, 1 becomes 0x0F, and 240 becomes 0xFF. Darkness is used as it is, so 100 over white
    // leaves 255 - 100 = 155, or 0x9B.
    const Case cases[] = {
        {"fog 100 is alpha 111", true, 100, 0, 0x000000, 0x6F6F6F},
        {"fog 1 is already alpha 15", true, 1, 0, 0x000000, 0x0F0F0F},
        {"fog 240 is opaque", true, 240, 0, 0x000000, 0xFFFFFF},
        {"darkness 100", false, 0, 100, 0xFFFFFF, 0x9B9B9B},
        {"darkness 0 draws nothing", false, 0, 0, 0xFFFFFF, 0xFFFFFF},
    };
    // With the cycle stopped, DrawWeather cannot change the darkness that a row has set.
    DayNightOn = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FogOn = c.Fog;
        FogDensity = c.Density;
        Darkness = c.Dark;
        DrawOver(c.Background);
        EXPECT_EQ(Pixel(0, 0), c.Shown);
        // Opposite corners of the 800×600 picture show that the veil covers all of it.
        EXPECT_EQ(Pixel(799, 599), c.Shown);
    }
}

// Each row continues from the darkness the previous one reached, so a row cannot be moved or
// removed alone. On the way up the phase changes at 80 and 150 and the turn is at 190; on the way
// down it changes at 60 and 39 and the turn is at 9. The different thresholds are why 79 can be
// bright while 61 is still night.
TEST_F(Weather, TheCycleDarkensToItsTurnAndBrightensWithOtherThresholds) {
    struct Case {
        const char* Name;
        int Steps;    // from the previous row
        int Darkness; // after them
        int Phase;
        bool Darkening;
    };
    const Case cases[] = {
        {"just before dusk", 79, 79, 3, true}, {"dusk", 1, 80, 2, true},
        {"before night", 69, 149, 2, true},    {"night", 1, 150, 0, true},
        {"the turn", 40, 190, 0, false},       {"still night on the way back", 129, 61, 0, false},
        {"dim again at 60", 1, 60, 2, false},  {"dim at 40", 20, 40, 2, false},
        {"bright below 40", 1, 39, 3, false},  {"at 10 still brightening", 29, 10, 3, false},
        {"the turn below 10", 1, 9, 3, true},  {"rising again, still bright at 79", 70, 79, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StepCycle(c.Steps);
        EXPECT_EQ(Darkness, c.Darkness);
        EXPECT_EQ(LightPhase, c.Phase);
        EXPECT_EQ(Darkening, c.Darkening);
    }
}

// A map load brings daylight but keeps the cycle's direction: brightening from no darkness,
// the step turns the cycle at 0 rather than veil the world in black.
TEST_F(Weather, BrighteningFromNoDarknessTurnsTheCycleWithoutAVeil) {
    Darkness = 0;
    Darkening = false;
    DayNightTicks = 30;
    DrawOver(0xFFFFFF);
    EXPECT_EQ(Darkness, 0);
    EXPECT_TRUE(Darkening);
    EXPECT_EQ(Pixel(400, 300), 0xFFFFFFu) << "no veil over the world";
    StepCycle(1);
    EXPECT_EQ(Darkness, 1) << "the first rise starts from 0";
}

// The brightening step at both sides of its floor: from 1 it still steps down to 0, from 0 it
// stays there; either way the cycle turns and the world shows unveiled.
TEST_F(Weather, BrighteningStepsDownToNoDarknessAndNoFurther) {
    // The darkness must never be left negative, since it serves as the alpha of a veil.
    for (const int start : {1, 0}) {
        SCOPED_TRACE(start);
        Darkness = start;
        Darkening = false;
        DayNightTicks = 30;
        DrawOver(0xFFFFFF);
        EXPECT_EQ(Darkness, 0);
        EXPECT_TRUE(Darkening);
        EXPECT_EQ(LightPhase, 3);
        EXPECT_EQ(Pixel(400, 300), 0xFFFFFFu);
    }
}

TEST_F(Weather, AStepComesEveryThirtyOneCallsAndAFullCycleTakes11222) {
    PowerDraw = nullptr; // the cycle alone, without eleven thousand veils
    for (int call = 1; call <= 30; ++call) DrawWeather();
    EXPECT_EQ(Darkness, 0);
    DrawWeather();
    EXPECT_EQ(Darkness, 1);
    // Up from 9 to 190 and back: 362 steps.
    Darkness = 9;
    Darkening = true;
    DayNightTicks = 0;
    // From 9 up to 190 is 181 steps and the way back is another 181, so a full cycle takes 362 ×
    // 31 = 11222 calls. The loop stops one call short, where the darkness is still 10 and the
    // cycle has not turned.
    for (int call = 1; call < 11222; ++call) DrawWeather();
    EXPECT_EQ(Darkness, 10);
    EXPECT_FALSE(Darkening);
    DrawWeather();
    EXPECT_EQ(Darkness, 9);
    EXPECT_TRUE(Darkening);
}

// The counter keeps running behind an open window and only the step waits. After 100 calls it is
// well past 30, so the first call after closing makes one step, not the several that 100 calls
// would otherwise have brought.
TEST_F(Weather, AWindowHoldsTheStepBackAndItComesAsTheWindowCloses) {
    struct Case {
        const char* Name;
        bool* Flag;
    };
    const Case cases[] = {{"pause menu", &PauseMenuOpen},   {"trader", &TradeOpen},
                          {"dialog", &DialogOpen},          {"character screen", &GameMenuOpen},
                          {"message box", &MessageBoxOpen}, {"survival before START", &SurvivalMode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Darkness = 50;
        DayNightTicks = 0;
        *c.Flag = true;
        for (int tick = 0; tick < 100; ++tick) DrawWeather();
        EXPECT_EQ(Darkness, 50);
        *c.Flag = false;
        DrawWeather();
        EXPECT_EQ(Darkness, 51) << "the first tick after it closed";
    }
    // Survival mode alone holds the cycle back, as the last row shows; with the game running as
    // well it goes on from the 51 that row left.
    SurvivalMode = SurvivalRunning = true;
    DayNightTicks = 30;
    DrawWeather();
    EXPECT_EQ(Darkness, 52) << "a running survival game has its cycle";
}

// The phase is written when the darkness arrives at a threshold, not worked out from its range.
// Starting at 85, already past 80, the script's phase 3 lasts through 149 and gives way to 0 at
// 150.
TEST_F(Weather, ThePhaseAScriptSetStaysUntilTheNextThreshold) {
    Darkness = 85;
    LightPhase = 3;
    StepCycle(64);
    EXPECT_EQ(Darkness, 149);
    EXPECT_EQ(LightPhase, 3);
    StepCycle(1);
    EXPECT_EQ(LightPhase, 0);
}

TEST_F(Weather, WithTheCycleOffNothingAdvances) {
    DayNightOn = false;
    Darkness = 20;
    for (int tick = 0; tick < 100; ++tick) DrawWeather();
    EXPECT_EQ(Darkness, 20);
    // The counter stands still too, so no step is waiting for the moment the cycle is switched on
    // again.
    EXPECT_EQ(DayNightTicks, 0);
}

// Clouds of 0x808080 multiplied into white, tiled over rows 0..FloorTilesX and columns
// 0..FloorTilesY from two thirds of the floor's position.
TEST_F(Weather, TheCloudsShowWhenDarkOrFoggyAndFollowTheFloorAtTwoThirds) {
    listEffects.Add(new plat::TAGFImage(MakeImage(64, 64, {0x808080})));
    // The name moves to index 1, where the grey image was just added, so the lookup finds that one
    // and not the white clouds from SetUp.
    ImageNamesEffects[0].clear();
    ImageNamesEffects[1] = "clouds";
    DayNightOn = false;
    // Two thirds of 150 is 100 and of -3 is -2. One row of two 64-pixel tiles therefore covers
    // columns 100 to 227 and rows -2 to 61, and the pixels checked below lie on both sides of
    // those edges.
    Floor.X = 150; // the clouds from 100
    Floor.Y = -3;  // from -2
    FloorTilesX = 0;
    FloorTilesY = 1;
    struct Case {
        const char* Name;
        bool Fog;
        int Dark;
        bool Clouds;
    };
    const Case cases[] = {
        {"darkness 41", false, 41, true}, {"darkness 40", false, 40, false}, {"fog", true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FogOn = c.Fog;
        FogDensity = 1;
        Darkness = c.Dark;
        DrawOver(0xFFFFFF);
        // The corner lies outside the clouds, so it shows the veil alone and serves as the
        // reference for the other pixels.
        const plat::TColor veil = Pixel(0, 0);
        EXPECT_EQ(Pixel(100, 0) != veil, c.Clouds);
        if (!c.Clouds) continue;
        EXPECT_NE(Pixel(227, 61), veil) << "two columns, one row";
        EXPECT_EQ(Pixel(228, 30), veil) << "no third column";
        EXPECT_EQ(Pixel(150, 62), veil) << "no second row";
        EXPECT_EQ(Pixel(99, 30), veil);
    }
}

// A map starts dry and in daylight; the fog, the rain's intensity and the cycle's direction
// are the previous map's until its script says otherwise.
TEST_F(Weather, AMapLoadPutsTheRainOutAndBringsDaylightButKeepsTheFog) {
    // The values set here differ from those the reset must write, so a field it failed to touch
    // would show.
    SetFog(120);
    RainOn = true;
    RainIntensity = 12;
    RainSpawnTicks = 4;
    LightAllDrops(10, 10, 1);
    DayNightOn = false;
    LightPhase = 0;
    Darkness = 170;
    Darkening = false;
    WeatherLevelReset();
    EXPECT_FALSE(RainOn);
    EXPECT_EQ(ActiveDrops(), 0);
    EXPECT_EQ(RainSpawnTicks, 0);
    EXPECT_TRUE(DayNightOn);
    EXPECT_EQ(LightPhase, 3);
    EXPECT_EQ(Darkness, 0);
    EXPECT_TRUE(FogOn);
    EXPECT_EQ(FogDensity, 120);
    EXPECT_EQ(RainIntensity, 12);
    EXPECT_FALSE(Darkening);
}

// The cycle's light phase turns the world's shadows: down and to the right by day, away from
// the player from dusk to dawn. The crate stands straight above the player.
using WeatherOverTheWorld = WorldFixture;

TEST_F(WeatherOverTheWorld, DuskTurnsTheShadowsAwayFromThePlayerAndDawnTurnsThemBack) {
    LayFloor();
    // At darkness 80 the weather draws its clouds, so this fixture needs an image under that name
    // as well.
    listEffects.Add(new plat::TAGFImage(MakeImage(8, 8, {0xFFFFFF})));
    ImageNamesEffects[0] = "clouds";
    AddMapObject(&crate, 400, 100, 0, 1, 0);
    MapObjectCount = 1;
    const plat::TPoint byDay{445, 145};
    const plat::TPoint awayFromThePlayer{410, 90};
    struct Case {
        const char* Name;
        int Darkness;
        bool Darkening;
        int Phase;           // after the step
        plat::TPoint Shaded; // where the shadow falls then
    };
    const Case cases[] = {
        {"79 to 80 while darkening: dusk", 79, true, 2, awayFromThePlayer},
        {"40 to 39 while brightening: day", 40, false, 3, byDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Darkness = c.Darkness;
        Darkening = c.Darkening;
        // The phase starts at the opposite value, so the expected one can only come from the step
        // and not from the setup.
        LightPhase = c.Phase == 2 ? 3 : 2;
        DayNightTicks = 30;
        DrawWeather();
        EXPECT_EQ(LightPhase, c.Phase);
        DrawFrame();
        // The other candidate point must stay fully lit, which tells a shadow that turned from one
        // that merely spread over both places.
        const plat::TPoint lit = c.Shaded.X == byDay.X ? awayFromThePlayer : byDay;
        EXPECT_LT(Red(Pixel(c.Shaded.X, c.Shaded.Y)), 255);
        EXPECT_EQ(Red(Pixel(lit.X, lit.Y)), 255);
    }
}

} // namespace
} // namespace zen::test
