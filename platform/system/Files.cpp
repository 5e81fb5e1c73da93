#include "platform/system/Files.h"

#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

std::string gameRoot;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Splits at both separators; empty components (doubled separators) and "." vanish, ".."
// takes back the component before it.
std::vector<std::string> Components(std::string_view path, bool absolute) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.emplace_back(part); // above the root is the root
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

std::string JoinPath(const std::string& base, const std::string& leaf) {
    if (base.empty()) return leaf;
    return base.back() == '/' ? base + leaf : base + "/" + leaf;
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

// The entry of dir that stands for name: the same spelling if there is one, else the first
// of the case-insensitive matches in byte order, so the choice never depends on readdir.
std::optional<std::string> MatchEntry(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(d)) {
        const std::string_view candidate = entry->d_name;
        if (candidate == name) {
            best = name;
            break;
        }
        if (SameText(candidate, name) && (!best || candidate < *best)) best = std::string(candidate);
    }
    closedir(d);
    return best;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string Lexical(bool absolute, const std::vector<std::string>& parts) {
    std::string out = absolute ? "/" : "";
    for (const std::string& part : parts) out = JoinPath(out, part);
    return out.empty() ? "." : out;
}

std::string CaseResolve(bool absolute, const std::vector<std::string>& parts) {
    std::string resolved = absolute ? "/" : "";
    if (parts.empty()) return absolute ? resolved : ".";
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        if (parts[i] == "..") {
            resolved = JoinPath(resolved, parts[i]);
            continue;
        }
        const std::optional<std::string> entry = MatchEntry(resolved, parts[i]);
        if (!entry) break;
        resolved = JoinPath(resolved, *entry);
    }
    for (; i < parts.size(); ++i) resolved = JoinPath(resolved, parts[i]);
    return resolved;
}

bool InsideRoot(const std::string& resolved) {
    if (gameRoot.empty()) return true;
    const std::string absolute =
        resolved.starts_with('/') ? resolved : JoinPath(CurrentDirectory(), resolved);
    const std::string root = gameRoot.ends_with('/') ? gameRoot.substr(0, gameRoot.size() - 1) : gameRoot;
    return absolute == root || absolute.starts_with(root + "/") || root.empty();
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in = OpenRead(path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EInOutError("Read error: " + path);
    return bytes;
}

bool MatchSet(std::string_view set, char c) {
    bool negate = false;
    if (!set.empty() && set.front() == '!') {
        negate = true;
        set.remove_prefix(1);
    }
    const auto lc = static_cast<unsigned char>(LowerChar(c));
    bool found = false;
    for (std::size_t i = 0; i < set.size() && !found; ++i) {
        if (i + 2 < set.size() && set[i + 1] == '-') {
            const auto lo = static_cast<unsigned char>(LowerChar(set[i]));
            const auto hi = static_cast<unsigned char>(LowerChar(set[i + 2]));
            found = lo <= lc && lc <= hi;
            i += 2;
        } else {
            found = static_cast<unsigned char>(LowerChar(set[i])) == lc;
        }
    }
    return found != negate;
}

bool MatchFrom(std::string_view name, std::string_view mask) {
    while (!mask.empty()) {
        const char m = mask.front();
        if (m == '*') {
            const std::string_view rest = mask.substr(1);
            for (std::size_t skip = 0; skip <= name.size(); ++skip)
                if (MatchFrom(name.substr(skip), rest)) return true;
            return false;
        }
        if (name.empty()) return false;
        if (m == '[') {
            const std::size_t close = mask.find(']', 1);
            if (close != std::string_view::npos) {
                if (!MatchSet(mask.substr(1, close - 1), name.front())) return false;
                mask.remove_prefix(close + 1);
                name.remove_prefix(1);
                continue;
            }
            // An unclosed '[' is an ordinary character.
        }
        if (m != '?' && LowerChar(m) != LowerChar(name.front())) return false;
        mask.remove_prefix(1);
        name.remove_prefix(1);
    }
    return name.empty();
}

} // namespace

void SetGameRoot(const std::string& root) {
    gameRoot = root;
}

const std::string& GameRoot() {
    return gameRoot;
}

std::optional<std::string> ResolvePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    const bool absolute = IsSeparator(path.front());
    const std::vector<std::string> parts = Components(path, absolute);
    const std::string lexical = Lexical(absolute, parts);
    // Where the path exists as written, every component matched its exact spelling.
    const std::string resolved = Exists(lexical) ? lexical : CaseResolve(absolute, parts);
    if (resolved.empty() || !InsideRoot(resolved)) return std::nullopt;
    return resolved;
}

bool IsSafeName(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) return false;
    if (!name.empty() && IsSeparator(name.front())) return false;
    const bool driveLetter = name.size() >= 2 && name[1] == ':' &&
                             ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (driveLetter) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string SafeJoin(std::string_view folder, std::string_view name) {
    if (!IsSafeName(name)) return {};
    std::string joined(folder);
    if (!joined.empty() && !IsSeparator(joined.back())) joined += '\\';
    return joined + std::string(name);
}

bool FileExists(const std::string& path) {
    const std::optional<std::string> real = ResolvePath(path);
    struct stat info {};
    return real && stat(real->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
    const std::optional<std::string> real = ResolvePath(path);
    struct stat info {};
    return real && stat(real->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::ifstream OpenRead(const std::string& path) {
    const std::optional<std::string> real = ResolvePath(path);
    if (!real) throw EInOutError("File not found: " + path);
    std::ifstream in(*real, std::ios::binary);
    if (!in.is_open()) throw EInOutError("File not found: " + path);
    return in;
}

std::ofstream OpenWrite(const std::string& path) {
    const std::optional<std::string> real = ResolvePath(path);
    if (!real) throw EInOutError("Access denied: " + path);
    std::ofstream out(*real, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) throw EInOutError("Cannot create file: " + path);
    return out;
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::vector<std::string> LoadTextLines(const std::string& path) {
    return SplitTextLines(ReadWholeFile(path));
}

void SaveTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out = OpenWrite(path);
    for (const std::string& line : lines) out << line << "\r\n";
    out.flush();
    if (!out) throw EInOutError("Write error: " + path);
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in = OpenRead(path);
    std::string line;
    for (char c; in.get(c) && c != '\r' && c != '\n';) line += c;
    return line;
}

std::vector<TSearchRec> ListDirectory(const std::string& dir) {
    std::vector<TSearchRec> entries;
    const std::optional<std::string> real = ResolvePath(dir);
    if (!real) return entries;
    DIR* d = opendir(real->c_str());
    if (!d) return entries;
    while (const dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        const bool isDir = stat(JoinPath(*real, name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        entries.push_back({name, isDir});
    }
    closedir(d);
    std::sort(entries.begin(), entries.end(), [](const TSearchRec& a, const TSearchRec& b) {
        const int order = CompareText(a.Name, b.Name);
        return order != 0 ? order < 0 : a.Name < b.Name;
    });
    return entries;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
    return MatchFrom(name, mask);
}

std::string ExtractFileName(std::string_view path) {
    const std::size_t last = path.find_last_of("\\/");
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string ExecutableDir() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "./";
    const std::string exe(buffer, static_cast<std::size_t>(length));
    return exe.substr(0, exe.find_last_of('/') + 1);
}

} // namespace plat
