// The real game's crowded frame drawn in bands on several threads gives the pixels one thread
// draws: the first map under 400 enemies of every kind, every debris family full (corpses,
// meat, casings, blood, effects) and bullets in flight, at two zooms, bilinear and nearest.
#include "engine/Draw.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/MapLoader.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Rtl.h"
#include "tests/support/CrowdedFight.h"
#include "tests/support/RunningProgram.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/Remains.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The real program started headless on a copy of the game folder, closed at the end.
class GameFrameThreads : public ::testing::Test {
protected:
    zentest::TRunningProgram program_{"render-frames"};
};

// The crowd with every bullet in flight among it.
void FillTheFight() {
    zentest::FillEnemies();
    for (int j = 1; j <= kMaxBullets; ++j) {
        Bullets[j].Active = true;
        Bullets[j].Rect = plat::Bounds(zentest::SpreadX(j), zentest::SpreadY(j), 4, 4);
        BulletOwner[j] = "player";
    }
    zentest::FillDebris();
}

// Drawing the world takes random numbers, so every frame starts from the same seed.
std::vector<plat::TColor> DrawnFrame(int threads) {
    PowerDraw->DrawThreads = threads;
    PowerDraw->DrawCostPerThread = 0;
    plat::RandSeed = 12345;
    BeginFrame(0);
    DrawWorld();
    PowerDraw->EndScene();
    return PowerDraw->BackBuffer().Pixels;
}

TEST_F(GameFrameThreads, TheCrowdedFightIsTheFrameOneThreadDraws) {
    LoadMap("Campaign\\aircrash");
    AlphaEffects = true;
    FillTheFight();
    for (const bool antialias : {true, false})
        for (const long double zoom : {1.0L, 0.824L}) {
            PowerDraw->Antialias = antialias;
            Zoom = zoom;
            const std::vector<plat::TColor> one = DrawnFrame(1);
            for (const int threads : {2, 3, 4}) {
                const std::vector<plat::TColor> many = DrawnFrame(threads);
                std::size_t differing = 0;
                for (std::size_t i = 0; i < one.size(); ++i) differing += one[i] != many[i] ? 1 : 0;
                EXPECT_EQ(differing, 0u) << "antialias " << antialias << ", zoom "
                                         << static_cast<double>(zoom) << ", " << threads << " threads";
            }
            EXPECT_GT(PowerDraw->PrimitiveCount(), 1000) << "the crowd is drawn";
        }
}

} // namespace
