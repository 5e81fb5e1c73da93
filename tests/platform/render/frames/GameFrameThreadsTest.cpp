// The real game's crowded frame drawn in bands on several threads gives the pixels one thread
// draws: the first map under 400 enemies of every kind, every debris family full (corpses,
// meat, casings, blood, effects) and bullets in flight, at two zooms, bilinear and nearest.
#include "engine/Draw.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/MapLoader.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "platform/system/Rtl.h"
#include "shell/Main.h"
#include "tests/support/GameCopy.h"
#include "tests/support/ScratchFolder.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/Remains.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The real program started headless on a copy of the game folder, closed at the end.
class GameFrameThreads : public ::testing::Test {
protected:
    void SetUp() override {
        zentest::CopyBuiltGame(folder_.Path(), {"Data", "System", "Maps"});
        plat::SetBackend(&backend_);
        ResetProgramState();
        ProgramFolderOverride = folder_.Path();
        form_ = std::make_unique<TMainForm>();
        plat::Application.CreateForm(*form_);
        plat::Application.RunTicks(1);
    }
    void TearDown() override {
        form_->Close();
        plat::Application.ProcessTick();
        form_.reset();
        ProgramFolderOverride.clear();
        plat::SetGameRoot("");
        plat::SetBackend(nullptr);
    }

    plat::THeadlessBackend backend_;
    zentest::TScratchFolder folder_{"render-frames"};
    std::unique_ptr<TMainForm> form_;
};

const char* const kKinds[] = {"bug",    "fly",     "nightfly", "krall", "bull",
                              "skardg", "lyagush", "brut",     "slith"};
const char* const kCorpseKinds[] = {"player", "krall", "bull", "skardg", "lyagush", "fly", "nightfly", "bug"};
const char* const kEffectKinds[] = {"explo", "bigexplo", "blueexplo", "blood",  "electro",    "portal",
                                    "iskry", "fire",     "flame",     "shield", "plasmaexplo"};

int SpreadX(int n) {
    return n * 37 % 760;
}
int SpreadY(int n) {
    return n * 53 % 560;
}

void FillTheFight() {
    for (int n = 1; FreeSlot(Enemies) != 0; ++n)
        AddEnemy(SpreadX(n), SpreadY(n), n * 10, 0, kKinds[n % 9], n % 120);
    for (int j = 1; j <= kMaxBullets; ++j) {
        Bullets[j].Active = true;
        Bullets[j].Rect = plat::Bounds(SpreadX(j), SpreadY(j), 4, 4);
        BulletOwner[j] = "player";
    }
    for (int n = 1; FreeSlot(Effects) != 0; ++n) AddEffect(kEffectKinds[n % 11], SpreadX(n), SpreadY(n));
    for (int n = 1; FreeSlot(Meat) != 0; ++n) AddMeat(SpreadX(n), SpreadY(n));
    for (int n = 1; FreeSlot(Casings) != 0; ++n) AddShellCasing(SpreadX(n), SpreadY(n), n * 7);
    for (int n = 1; FreeSlot(Corpses) != 0; ++n) AddCorpse(kCorpseKinds[n % 8], SpreadX(n), SpreadY(n), n, n);
    for (int n = 1; FreeSlot(BloodLabels) != 0; ++n) AddBloodLabel(n % 3, SpreadX(n), SpreadY(n));
}

// Drawing the world takes random numbers, so every frame starts from the same seed.
std::vector<plat::TColor> DrawnFrame(int threads) {
    PowerDraw->DrawThreads = threads;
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
            for (const int threads : {2, 3}) {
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
