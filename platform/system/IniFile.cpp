#include "platform/system/IniFile.h"

#include "platform/system/Files.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace plat {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (!line.starts_with('[')) return std::nullopt;
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    return Trim(close == std::string_view::npos ? line : line.substr(0, close));
}

struct TKeyLine {
    std::string_view Key;
    std::string_view Value;
};

std::optional<TKeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return TKeyLine{Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))};
}

// A value written in quotes reads without them, as the system's own reader did.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The new content goes to a temporary file first and replaces the old one in a single
// rename, so a crash in the middle leaves either the old file or the new one, never half.
void ReplaceFile(const std::string& path, const std::string& bytes) {
    const std::optional<std::string> real = ResolvePath(path);
    if (!real) throw EInOutError("Access denied: " + path);
    const std::string temp = *real + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw EInOutError("Unable to write to " + path);
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), real->c_str()) != 0) {
        unlink(temp.c_str());
        throw EInOutError("Unable to write to " + path);
    }
}

struct TLocation {
    int SectionLine = -1; // the "[name]" line
    int SectionEnd = -1;  // one past the section's last non-blank line
    int KeyLine = -1;
};

TLocation Find(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
    TLocation loc;
    bool inSection = false;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (const auto name = SectionName(line)) {
            if (inSection) break; // only the first section of that name counts
            inSection = SameText(*name, Trim(section));
            if (inSection) loc.SectionLine = loc.SectionEnd = i;
            continue;
        }
        if (!inSection) continue;
        if (!Trim(line).empty()) loc.SectionEnd = i;
        const auto entry = ParseKeyLine(line);
        if (entry && loc.KeyLine < 0 && SameText(entry->Key, Trim(key))) loc.KeyLine = i;
    }
    if (loc.SectionEnd >= 0) ++loc.SectionEnd;
    return loc;
}

std::vector<std::string> LoadLines(const std::string& path) {
    return FileExists(path) ? LoadTextLines(path) : std::vector<std::string>{};
}

// An existing key keeps its place with the new value, a missing key goes to the end of its
// section, a missing section to the end of the file.
void SetValue(std::vector<std::string>& lines, std::string_view section, std::string_view key,
              std::string_view value) {
    const TLocation loc = Find(lines, section, key);
    const std::string_view cleanKey = Trim(key);
    if (loc.KeyLine >= 0) {
        std::string& line = lines[static_cast<std::size_t>(loc.KeyLine)];
        line = std::string(ParseKeyLine(line)->Key) + "=" + std::string(value);
    } else if (loc.SectionLine >= 0) {
        lines.insert(lines.begin() + loc.SectionEnd, std::string(cleanKey) + "=" + std::string(value));
    } else {
        std::string header(1, '[');
        header.append(Trim(section)).append(1, ']');
        lines.push_back(std::move(header));
        lines.push_back(std::string(cleanKey) + "=" + std::string(value));
    }
}

void SaveLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    ReplaceFile(path, bytes);
}

} // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}

// Every call works on the file as it is on disk, so two objects on one file, or a file
// changed in between, never undo each other's writes.
std::vector<std::string> TIniFile::Load() const {
    return LoadLines(path_);
}

// An unreadable file reads as an empty one: every key gets its default.
std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    try {
        const std::vector<std::string> lines = Load();
        const TLocation loc = Find(lines, section, key);
        if (loc.KeyLine < 0) return std::string(def);
        return std::string(Unquote(ParseKeyLine(lines[static_cast<std::size_t>(loc.KeyLine)])->Value));
    } catch (const EInOutError&) {
        return std::string(def);
    }
}

bool TIniFile::SectionExists(std::string_view section) const {
    try {
        return Find(Load(), section, {}).SectionLine >= 0;
    } catch (const EInOutError&) {
        return false;
    }
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    try {
        return Find(Load(), section, key).KeyLine >= 0;
    } catch (const EInOutError&) {
        return false;
    }
}

// A file that exists but cannot be read throws here rather than being replaced by the few
// keys of this write.
void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::vector<std::string> lines = Load();
    SetValue(lines, section, key, value);
    SaveLines(path_, lines);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, long double value) {
    WriteString(section, key, FloatToStr(value));
}

TMemIniFile::TMemIniFile(std::string path) : path_(std::move(path)), lines_(LoadLines(path_)) {}

// The lines stay as a read of the written file would give them back: a read drops a byte-order
// mark at the start of the text, so a second mark, left at the start of the first line by the
// first read, goes too, and every later write finds what it would find on disk.
void TMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    SetValue(lines_, section, key, value);
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (!lines_.empty() && lines_.front().starts_with(kByteOrderMark))
        lines_.front().erase(0, kByteOrderMark.size());
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
    WriteString(section, key, IntToStr(value));
}

void TMemIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TMemIniFile::WriteFloat(std::string_view section, std::string_view key, long double value) {
    WriteString(section, key, FloatToStr(value));
}

void TMemIniFile::UpdateFile() const {
    SaveLines(path_, lines_);
}

} // namespace plat
