// Files as the game names them: GamePath + "maps\" + name + ".map", with backslashes and in
// any case, as on the file system the game was made for. Every call here resolves such a
// path to the real entries on disk, and keeps it inside the game folder.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Paths that resolve outside this folder are refused. Empty (the default): no confinement,
// for tools and tests that work in other folders. Start-up sets it to GamePath.
void SetGameRoot(const std::string& root);
const std::string& GameRoot(); // absolute, without a trailing '/'; empty when unset

// The real, absolute path for a path written with '\' or '/': a relative path starts at the
// working folder; separators converted, doubled ones and "." dropped, ".." taken back; each
// existing component replaced by its entry on disk matched without regard to case (an
// exact-case entry wins, else the first in name order), the missing rest kept as written.
// Nothing when the path leaves the game root (lexically, or through a symbolic link on the
// way), is empty or holds a NUL byte. Under a root nothing outside it is looked at: a link is
// read, and its target walked in its place only while it stays inside (an absolute target
// must be written from the root).
std::optional<std::string> ResolvePath(std::string_view path);

// folder + name for a name that comes from outside (a map, script, dialog, save or console
// line): empty when the name is absolute, starts with a drive ("C:"), holds a ".." component
// or a NUL byte, so it can never leave its folder. An empty path acts as a missing file
// everywhere below.
std::string SafeJoin(std::string_view folder, std::string_view name);
bool IsSafeName(std::string_view name);

bool FileExists(const std::string& path);      // a file, not a folder
bool DirectoryExists(const std::string& path); // a folder
// Creates the folder and any missing folders above it; true when it exists afterwards.
bool ForceDirectories(const std::string& path);

// Binary streams on the resolved path. A new file keeps the case it was given, inside folders
// that must exist already. Both throw EInOutError when the file cannot be opened.
std::ifstream OpenRead(const std::string& path);
// A whole file's bytes. False for a missing file, a folder or a read error.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);
// At most `limit` bytes from the file's start, nothing read past them.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit);
bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
std::ofstream OpenWrite(const std::string& path);

// Lines split at CR, LF or CRLF (a lone CR is a break too); a last line without a terminator
// counts, an empty file has none; a leading UTF-8 byte-order mark is dropped, every other byte
// is kept as it is. Throws EInOutError.
std::vector<std::string> LoadTextLines(const std::string& path);
// The first `count` lines of those, each cut to `maxLength` characters, with the file read no
// further than the last of them (and its read buffer): a file far longer than the lines a
// reader uses costs those lines. Throws EInOutError.
std::vector<std::string> LoadTextLines(const std::string& path, std::size_t count, std::size_t maxLength);
std::vector<std::string> SplitTextLines(std::string_view bytes);
// Each line ends with CRLF. Throws EInOutError.
void SaveTextLines(const std::string& path, const std::vector<std::string>& lines);
// The first line, "" for an empty file, without a leading byte-order mark. Throws EInOutError.
std::string ReadFirstLine(const std::string& path);

struct TSearchRec {
    std::string Name;
    bool IsDirectory = false;
};
// Every entry of the folder, hidden ones included, without "." and ".."; names in
// case-insensitive order so lists are the same on every machine. A missing folder is empty.
std::vector<TSearchRec> ListDirectory(const std::string& dir);

// "*" any run, "?" one character, "[abc]", "[a-z]" and "[!a-z]" sets; letters in any case.
bool MatchesMask(std::string_view name, std::string_view mask);

// The part after the last '\' or '/'.
std::string ExtractFileName(std::string_view path);

// The folder of the running executable, with a trailing '/'.
std::string ExecutableDir();

} // namespace plat
