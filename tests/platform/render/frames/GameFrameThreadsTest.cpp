// The real game's crowded frame, at every vector width and drawn in bands on several threads,
// gives the pixels one thread draws at the plain width: the first map under 400 enemies of every
// kind, every debris family full (corpses, meat, casings, blood, effects) and bullets in flight,
// at two zooms, bilinear and nearest.
#include "engine/Draw.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/MapLoader.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Rtl.h"
#include "tests/support/CrowdedFight.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/VectorWidths.h"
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
class GameFrameAtEachWidth : public zentest::TEachWidthOf<GameFrameThreads> {};
ZEN_AT_EACH_WIDTH(GameFrameAtEachWidth);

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

std::size_t Differing(const std::vector<plat::TColor>& got, const std::vector<plat::TColor>& expected) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i) differing += got[i] != expected[i] ? 1 : 0;
    return differing;
}

TEST_P(GameFrameAtEachWidth, TheCrowdedFightIsTheFrameOneThreadDrawsAtThePlainWidth) {
    LoadMap("Campaign\\aircrash");
    AlphaEffects = true;
    FillTheFight();
    for (const bool antialias : {true, false})
        for (const long double zoom : {1.0L, 0.824L}) {
            PowerDraw->Antialias = antialias;
            Zoom = zoom;
            std::vector<plat::TColor> plain;
            zentest::AtPlainWidth([&] { plain = DrawnFrame(1); });
            for (const int threads : {1, 2, 3, 4})
                EXPECT_EQ(Differing(DrawnFrame(threads), plain), 0u)
                    << "antialias " << antialias << ", zoom " << static_cast<double>(zoom) << ", " << threads
                    << " threads";
            EXPECT_GT(PowerDraw->PrimitiveCount(), 1000) << "the crowd is drawn";
        }
}

} // namespace
