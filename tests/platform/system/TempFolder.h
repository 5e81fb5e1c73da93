// A scratch folder for file tests, removed with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace plat::test {

class TTempFolder {
public:
    TTempFolder() {
        // mkdtemp replaces the X's in this buffer, so afterwards pattern holds the real folder
        // name.
        std::string pattern = (std::filesystem::temp_directory_path() / "zen-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TTempFolder() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would own the same folder, and the first of the two destroyed would delete it under
    // the other.
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // The folder with a trailing '/', as GamePath is written.
    std::string Path() const { return path_ + "/"; }

    void MakeFolder(const std::string& relative) const {
        // Missing parents are made too, and an existing folder is no error.
        std::filesystem::create_directories(path_ + "/" + relative);
    }

    void WriteFile(const std::string& relative, const std::string& bytes) const {
        // Binary mode keeps line breaks as given; an existing file is overwritten.
        std::ofstream out(path_ + "/" + relative, std::ios::binary);
        out << bytes;
    }

    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(path_ + "/" + relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool Has(const std::string& relative) const { return std::filesystem::exists(path_ + "/" + relative); }

private:
    std::string path_;
};

} // namespace plat::test
