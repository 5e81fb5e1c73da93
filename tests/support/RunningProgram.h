// The real program started headless on a copy of the built game folder, its first menu tick
// (the image loading) done; closed through its normal shutdown at the end. For the frame tests
// and the benchmarks that drive the game's own routines on a running program.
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

namespace zentest {

class TRunningProgram {
public:
    explicit TRunningProgram(const std::string& scratchName = "program") : folder_(scratchName) {
        CopyBuiltGame(folder_.Path(), {"Data", "System", "Maps"});
        plat::SetBackend(&Backend);
        ResetProgramState();
        ProgramFolderOverride = folder_.Path();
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
    TScratchFolder folder_;
    std::unique_ptr<TMainForm> form_;
};

} // namespace zentest
