// The game for the benchmarks: a copy of the built game folder, so a run's log and settings
// stay out of the real one, and the program running on it.
#pragma once

#include "engine/Services.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "shell/Main.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

class TGameCopy {
public:
    TGameCopy() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zen-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern + "/";
        for (const char* part : {"Data", "System", "Maps"})
            std::filesystem::copy(std::string(ZEN_GAME_DIR "/") + part, path_ + part,
                                  std::filesystem::copy_options::recursive);
    }
    ~TGameCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TGameCopy(const TGameCopy&) = delete;
    TGameCopy& operator=(const TGameCopy&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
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
