// A fresh folder for one test, removed with everything in it when the test ends. Its name
// carries the test's name and a unique suffix, so cases run side by side in separate processes
// (and the optimised and sanitizer trees at once) never share one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace zentest {

// "Suite.Name" of the running test, as a file name may hold it.
inline std::string CurrentTestLabel() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string label = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : label)
        if (c == '/' || c == '"' || c == ' ') c = '_';
    return label.substr(0, 120);
}

class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& label = CurrentTestLabel()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("zen-" + label + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        folder_ = pattern;
        path_ = pattern + "/";
    }
    ~TScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    // With a trailing '/', as GamePath is written.
    const std::string& Path() const { return path_; }
    // Without it, for building paths with std::filesystem.
    const std::filesystem::path& Folder() const { return folder_; }
    std::string operator/(const std::string& relative) const { return path_ + relative; }

    void MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(path_ + relative);
    }
    void WriteFile(const std::string& relative, const std::string& bytes) const {
        std::ofstream out(path_ + relative, std::ios::binary);
        out << bytes;
    }
    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(path_ + relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Has(const std::string& relative) const { return std::filesystem::exists(path_ + relative); }

private:
    std::filesystem::path folder_;
    std::string path_;
};

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace zentest
