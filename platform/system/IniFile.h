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
    std::vector<std::string> Load() const;

    std::string path_;
};

// The same file read once and written once: the writes change its lines in memory by the rules
// of TIniFile's writes, and UpdateFile puts them on disk in one go, with the bytes TIniFile's
// writes one by one would leave.
class TMemIniFile {
public:
    // Reads the file; a missing file is an empty one. Throws EInOutError when it is there but
    // cannot be read, so it is never replaced by the few keys written here.
    explicit TMemIniFile(std::string path);

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int64_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);         // "1" / "0"
    void WriteFloat(std::string_view section, std::string_view key, long double value); // FloatToStr

    // Throws EInOutError when the file cannot be written; the old file then stays.
    void UpdateFile() const;

private:
    std::string path_;
    std::vector<std::string> lines_;
};

} // namespace plat
