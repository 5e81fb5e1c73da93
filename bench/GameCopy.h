// A copy of the built game folder for the benchmarks, so a run's log and settings stay out of
// the real one.
#pragma once

#include <cstdlib>
#include <filesystem>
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
