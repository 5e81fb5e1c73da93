// A recorded run of the whole program: the built game folder copied into a scratch folder, the
// clocks and the seed set as the recording had them, the form created as the application
// creates it, and the replay's ticks fed through the real main loop. With ZEN_REPLAY_RECORD=1
// the step script is run first and the replay written again beside it.
#pragma once

#include "engine/Services.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "platform/system/Rtl.h"
#include "shell/Main.h"
#include "tests/support/GameCopy.h"
#include "tests/support/Replay.h"
#include "tests/support/ReplaySteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#ifndef ZEN_REPLAY_DIR
#error "ZEN_REPLAY_DIR is not defined: the replay tests name their folder"
#endif

namespace zen::test {

class ReplayRun : public ::testing::Test {
protected:
    void TearDown() override { EndRun(); }

    // The folder of the step scripts and replays: this source tree's, or ZEN_REPLAY_DIR's when it
    // is set, so that a build can read and record the replays of a copy of the sources.
    static std::string ReplayDir() {
        const char* dir = std::getenv("ZEN_REPLAY_DIR");
        return dir && *dir ? dir : ZEN_REPLAY_DIR;
    }
    static std::string ReplayPath(const std::string& name) { return ReplayDir() + "/" + name + ".replay"; }
    static std::string StepsPath(const std::string& name) { return ReplayDir() + "/" + name + ".steps"; }

    // Records the steps again when asked to, then plays the replay; a mismatch fails the test
    // with its tick and parts, the last checkpoint that matched and the first fields that differ. The program
    // is left running on the replay's last tick.
    void Play(const std::string& name, const zentest::TCheckpointReached& reached = {}) {
        if (const char* record = std::getenv("ZEN_REPLAY_RECORD"); record && std::string(record) == "1")
            Record(name);
        const zentest::TReplay replay = zentest::LoadReplay(ReplayPath(name));
        BeginRun(replay);
        std::optional<zentest::TReplayMismatch> mismatch = zentest::PlayReplay(*session, replay, reached);
        if (mismatch) Describe(replay, *mismatch);
        ASSERT_FALSE(mismatch) << name << ": " << mismatch->Describe();
        EXPECT_EQ(session->Ticks(), static_cast<int>(replay.Ticks.size()));
    }

    // The replay played again on a fresh program to the mismatch, for the fields that differ; the
    // program is left on the mismatch's tick.
    void Describe(const zentest::TReplay& replay, zentest::TReplayMismatch& mismatch) {
        EndRun();
        BeginRun(replay);
        zentest::DescribeFields(*session, replay, mismatch);
    }

    const std::string& Root() const { return folder->Path(); }
    std::string ReadFile(const std::string& relative) const { return folder->ReadFile(relative); }

    // The program's shutdown, as the window's close ends it.
    void Quit() {
        if (!form || plat::Application.Finished()) return;
        if (!plat::Application.Terminated()) form->Close();
        plat::Application.ProcessTick();
    }

    // A fresh program on a fresh copy of the game, the session prepared with the replay.
    void BeginRun(const zentest::TReplay& replay) {
        folder.emplace();
        plat::SetBackend(&backend);
        plat::SetDecimalSeparator('.');
        ResetProgramState();
        ProgramFolderOverride = folder->Path();
        zentest::CopyBuiltGame(folder->Path(), {"Data", "System", "Music", "Maps"});
        session.emplace(backend, folder->Path());
        session->Prepare(replay);
        plat::Application.Title = "Zentharo";
        form = std::make_unique<TMainForm>();
        plat::Application.CreateForm(*form);
        ShareFramesAmongThreads();
    }

    plat::THeadlessBackend backend;
    std::unique_ptr<TMainForm> form;
    std::optional<zentest::TReplaySession> session;
    std::optional<zentest::TScratchFolder> folder;

    // The program shut down as the window closes it, and its scratch folder removed.
    void EndRun() {
        Quit();
        form.reset();
        session.reset();
        ProgramFolderOverride.clear();
        plat::SetGameRoot("");
        plat::SetBackend(nullptr);
        folder.reset();
    }

private:
    // ZEN_REPLAY_DRAW_THREADS=n draws every frame of the run on n threads, whatever its cost:
    // the thread sanitizer's tree plays replays so, to watch the threads through whole frames
    // of the game. The pixels are those one thread draws, so the replay still matches.
    void ShareFramesAmongThreads() {
        const char* threads = std::getenv("ZEN_REPLAY_DRAW_THREADS");
        if (!threads || !*threads) return;
        form->PowerDraw.DrawThreads = std::max(1, std::atoi(threads));
        form->PowerDraw.DrawCostPerThread = 0;
    }

    void Record(const std::string& name) {
        std::ifstream in(StepsPath(name));
        ASSERT_TRUE(in) << "no step script " << StepsPath(name);
        std::ostringstream steps;
        steps << in.rdbuf();
        zentest::TReplay replay;
        replay.Source = name + ".steps";
        BeginRun(replay);
        zentest::RecordSteps(steps.str(), *session, replay);
        zentest::SaveReplay(ReplayPath(name), replay);
        EndRun();
    }
};

} // namespace zen::test
