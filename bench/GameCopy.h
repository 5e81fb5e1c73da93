// The game for the benchmarks: a copy of the built game folder, so a run's log and settings
// stay out of the real one, and the program running on it.
#pragma once

#include "engine/Services.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "shell/Main.h"
#include "tests/support/GameCopy.h"
#include "tests/support/ScratchFolder.h"

#include <memory>
#include <string>

class TGameCopy {
public:
    TGameCopy() { zentest::CopyBuiltGame(folder_.Path(), {"Data", "System", "Maps"}); }
    const std::string& Path() const { return folder_.Path(); }

private:
    zentest::TScratchFolder folder_{"bench"};
};

// The real program started headless on a copy of the game folder, its first menu tick (the
// image loading) done; closed through its normal shutdown at the end of the benchmark.
class TRunningProgram {
public:
    TRunningProgram() {
        plat::SetBackend(&Backend);
        ResetProgramState();
        ProgramFolderOverride = game_.Path();
        form_ = std::make_unique<TMainForm>();
        plat::Application.CreateForm(*form_);
        plat::Application.RunTicks(1);
    }
    ~TRunningProgram() {
        form_->Close();
        plat::Application.ProcessTick();
        form_.reset();
        ProgramFolderOverride.clear();
        plat::SetGameRoot("");
        plat::SetBackend(nullptr);
    }
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    plat::THeadlessBackend Backend;

private:
    TGameCopy game_;
    std::unique_ptr<TMainForm> form_;
};
