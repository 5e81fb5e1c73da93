// INI files as the game keeps Config.ini: a rewrite keeps every key where it was, so a file
// edited by hand keeps its order and its comments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class TIniFile {
public:
    // Nothing is read yet: each call below reads the file as it is then. A missing file is an
    // empty one.
    explicit TIniFile(std::string path);

    const std::string& FileName() const { return path_; }

    // Sections and keys match without regard to case; blanks around them are ignored. A file
    // that cannot be read gives the default.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Each write goes to disk at once. An existing key keeps its place with the new value, a
    // missing key goes to the end of its section, a missing section to the end of the file.
    // Throws EInOutError when the file cannot be read or written; the old file then stays.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int64_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);         // "1" / "0"
    void WriteFloat(std::string_view section, std::string_view key, long double value); // FloatToStr

private:
    struct TLocation {
        int SectionLine = -1; // the "[name]" line
        int SectionEnd = -1;  // one past the section's last non-blank line
        int KeyLine = -1;
    };
    std::vector<std::string> Load() const;
    static TLocation Find(const std::vector<std::string>& lines, std::string_view section,
                          std::string_view key);
    void Save(const std::vector<std::string>& lines) const;

    std::string path_;
};

} // namespace plat
