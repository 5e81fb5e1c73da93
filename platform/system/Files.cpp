#include "platform/system/Files.h"

#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

std::string gameRoot;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

// The path made absolute with '/' only: doubled separators and "." vanish, ".." takes back
// the component before it, and nothing climbs above "/". What is left names no parent, so a
// prefix test against the game root is a real containment test.
std::string Normalise(std::string_view path) {
    const std::string absolute =
        IsSeparator(path.front()) ? std::string(path) : CurrentDirectory() + "/" + std::string(path);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= absolute.size()) {
        std::size_t end = start;
        while (end < absolute.size() && !IsSeparator(absolute[end])) ++end;
        const std::string_view part = std::string_view(absolute).substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (std::string_view part : parts) out.append("/").append(part);
    return out.empty() ? "/" : out;
}

std::string JoinPath(const std::string& base, std::string_view leaf) {
    std::string out = base;
    if (out.empty() || out.back() != '/') out += '/';
    return out.append(leaf);
}

// The entry of dir that stands for name: the same spelling if there is one, else the first
// of the case-insensitive matches in byte order, so the choice never depends on readdir.
std::optional<std::string> MatchEntry(const std::string& dir, std::string_view name) {
    DIR* d = opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(d)) {
        const std::string_view candidate = entry->d_name;
        if (candidate == name) {
            best = std::string(name);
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

bool StartsWithFolder(const std::string& path, const std::string& folder) {
    return folder == "/" || path == folder || path.starts_with(folder + "/");
}

// Matches the components after the already real base; the first one that matches nothing
// and all after it stay as written. For paths under no game root: nothing is confined.
std::string CaseResolve(std::string resolved, std::string_view rest) {
    bool matching = true;
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view part = rest.substr(start, end - start);
        std::optional<std::string> entry;
        if (matching) entry = MatchEntry(resolved, part);
        matching = entry.has_value();
        resolved = JoinPath(resolved, entry ? std::string_view(*entry) : part);
        start = end + 1;
    }
    return resolved;
}

// The kernel's own limit: a loop of links ends there.
constexpr int kMaxLinksFollowed = 40;

// One step of a walk below the game root.
struct TStep {
    std::string Name;
    // A component of the path as the game wrote it, matched without regard to case and part of
    // the result; else one of a link's target, followed exactly as the file system will.
    bool Given = false;
};

void PushComponents(std::vector<TStep>& pending, std::string_view path, bool given) {
    std::vector<TStep> steps;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") steps.push_back({std::string(part), given});
        start = end + 1;
    }
    pending.insert(pending.end(), steps.rbegin(), steps.rend());
}

std::optional<std::string> ReadLink(const std::string& path) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// The part of an absolute link target below the root, when it is written from the root (as
// its real path or as it was set); nothing when it starts anywhere else.
std::optional<std::string_view> BelowRoot(std::string_view target, const std::string& realRoot) {
    for (const std::string& root : {realRoot, gameRoot}) {
        if (root == "/") return target.substr(1);
        if (target == root) return std::string_view();
        if (target.starts_with(root) && target[root.size()] == '/') return target.substr(root.size() + 1);
    }
    return std::nullopt;
}

// The entry of the real folder `dir` that stands for the step, and what it is (without
// following a link); nothing when there is none.
std::optional<std::string> LookUp(const std::string& dir, const TStep& step, struct stat& info) {
    if (lstat(JoinPath(dir, step.Name).c_str(), &info) == 0) return step.Name;
    if (!step.Given) return std::nullopt;
    const std::optional<std::string> entry = MatchEntry(dir, step.Name);
    if (!entry || lstat(JoinPath(dir, *entry).c_str(), &info) != 0) return std::nullopt;
    return entry;
}

// `given` (components below the game root) walked from the root's real path as the file
// system will walk it, without looking at anything outside the root: each component is
// looked up in the real folder reached so far (without regard to case), and a symbolic link is
// read and its target walked in its place, so that a link leading out is refused before
// anything it names is looked at, even a target's attributes. The first component that is
// missing and all after it stay as written. The result spells the path as the game named it,
// from the root as it was set, the links as they stand.
std::optional<std::string> ResolveBelowRoot(std::string_view given) {
    // Under a root that is not there nothing exists: every component stays as written.
    char buffer[PATH_MAX];
    const std::string realRoot = realpath(gameRoot.c_str(), buffer) != nullptr ? buffer : gameRoot;
    std::vector<TStep> pending; // the next step last
    PushComponents(pending, given, true);
    std::string shown = gameRoot;
    std::string real = realRoot; // never outside the root, and no link on it
    bool missing = false;
    int links = 0;
    while (!pending.empty()) {
        TStep step = std::move(pending.back());
        pending.pop_back();
        if (step.Name == "..") { // only in a link's target: the path as given has none left
            if (real == realRoot) return std::nullopt;
            real.erase(std::max<std::size_t>(real.rfind('/'), 1));
            continue;
        }
        struct stat info {};
        const std::optional<std::string> entry = missing ? std::nullopt : LookUp(real, step, info);
        missing = !entry;
        const std::string name = entry.value_or(step.Name);
        if (step.Given) shown = JoinPath(shown, name);
        if (entry && S_ISLNK(info.st_mode)) {
            const std::optional<std::string> target = ReadLink(JoinPath(real, name));
            if (!target || ++links > kMaxLinksFollowed) return std::nullopt;
            if (target->front() == '/') {
                const std::optional<std::string_view> below = BelowRoot(*target, realRoot);
                if (!below) return std::nullopt;
                real = realRoot;
                PushComponents(pending, *below, false);
            } else {
                PushComponents(pending, *target, false);
            }
            continue;
        }
        real = JoinPath(real, name);
    }
    return shown;
}

// Editors that save UTF-8 put a byte-order mark first. The game's texts are single-byte and
// never begin with these three bytes, so they are no part of the first line: a Config.ini
// saved that way keeps its first section.
std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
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

// One element of a mask: "*", or a pattern for one character ("?", a set, a letter).
struct TMaskToken {
    bool Star = false;
    bool Any = false;
    std::string_view Set; // without the brackets; empty for a single letter
    char Letter = 0;

    bool Matches(char c) const {
        if (Any) return true;
        if (!Set.empty()) return MatchSet(Set, c);
        return LowerChar(Letter) == LowerChar(c);
    }
};

std::vector<TMaskToken> Tokenise(std::string_view mask) {
    std::vector<TMaskToken> tokens;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        TMaskToken token;
        const std::size_t close = mask[i] == '[' ? mask.find(']', i + 1) : std::string_view::npos;
        if (mask[i] == '*') {
            token.Star = true;
        } else if (mask[i] == '?') {
            token.Any = true;
        } else if (close != std::string_view::npos && close > i + 1) {
            token.Set = mask.substr(i + 1, close - i - 1);
            i = close;
        } else {
            token.Letter = mask[i]; // an unclosed or empty '[' is an ordinary character
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Greedy matching that only ever returns to the last star: linear for the usual masks and
// never exponential, whatever the mask.
bool MatchTokens(std::string_view name, const std::vector<TMaskToken>& tokens) {
    std::size_t i = 0;
    std::size_t t = 0;
    std::size_t starToken = std::string_view::npos;
    std::size_t starName = 0;
    while (i < name.size()) {
        if (t < tokens.size() && tokens[t].Star) {
            starToken = t++;
            starName = i;
        } else if (t < tokens.size() && tokens[t].Matches(name[i])) {
            ++i;
            ++t;
        } else if (starToken != std::string_view::npos) {
            t = starToken + 1;
            i = ++starName;
        } else {
            return false;
        }
    }
    while (t < tokens.size() && tokens[t].Star) ++t;
    return t == tokens.size();
}

} // namespace

void SetGameRoot(const std::string& root) {
    gameRoot = root.empty() ? root : Normalise(root);
}

const std::string& GameRoot() {
    return gameRoot;
}

std::optional<std::string> ResolvePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string lexical = Normalise(path);
    if (!gameRoot.empty()) {
        // A path that leaves the root as written is refused before anything on disk is looked at.
        if (!StartsWithFolder(lexical, gameRoot)) return std::nullopt;
        const std::size_t skip = std::min(lexical.size(), gameRoot == "/" ? 1 : gameRoot.size() + 1);
        return ResolveBelowRoot(std::string_view(lexical).substr(skip));
    }
    // Where the path exists as written, every component matched its exact spelling.
    if (Exists(lexical)) return lexical;
    return CaseResolve("/", std::string_view(lexical).substr(1));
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

bool ForceDirectories(const std::string& path) {
    const std::optional<std::string> real = ResolvePath(path);
    if (!real) return false;
    std::error_code error;
    std::filesystem::create_directories(*real, error);
    return DirectoryExists(*real);
}

std::ifstream OpenRead(const std::string& path) {
    const std::optional<std::string> real = ResolvePath(path);
    // A folder opens as a stream here but reads as nothing; it is no file to the game.
    if (!real || DirectoryExists(*real)) throw EInOutError("File not found: " + path);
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
    bytes = WithoutByteOrderMark(bytes);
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

// The splitting of SplitTextLines, a character at a time from the stream's buffer: the LF of
// a CRLF is known by the CR before it, so nothing is read ahead of the last line.
std::vector<std::string> LoadTextLines(const std::string& path, std::size_t count, std::size_t maxLength) {
    std::ifstream in = OpenRead(path);
    std::streambuf& buffer = *in.rdbuf();
    constexpr int kEnd = std::char_traits<char>::eof();
    std::vector<std::string> lines;
    std::string line;
    bool started = false; // a character of the line is read, so the file's end still closes it
    bool afterCr = false;
    const auto take = [&](char c) {
        if (c == '\n' && afterCr) {
            afterCr = false;
            return;
        }
        afterCr = c == '\r';
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            started = false;
            return;
        }
        started = true;
        if (line.size() < maxLength) line += c;
    };
    std::string head;
    for (int got; head.size() < 3 && (got = buffer.sbumpc()) != kEnd;) head += static_cast<char>(got);
    for (const char c : WithoutByteOrderMark(head))
        if (lines.size() < count) take(c);
    for (int got; lines.size() < count && (got = buffer.sbumpc()) != kEnd;) take(static_cast<char>(got));
    if (started && lines.size() < count) lines.push_back(std::move(line));
    return lines;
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
    return std::string(WithoutByteOrderMark(line));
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
        // A link is followed only as far as the resolver lets a name through it: the attributes
        // of a target outside the game folder are never looked at.
        const std::string entryPath = JoinPath(*real, name);
        struct stat info {};
        const bool isDir = lstat(entryPath.c_str(), &info) == 0 &&
                           (S_ISLNK(info.st_mode) ? DirectoryExists(entryPath) : S_ISDIR(info.st_mode));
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
    return MatchTokens(name, Tokenise(mask));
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

// One read of the size the file has: the pack files are megabytes, and a stream read byte by
// byte was a quarter of the start-up. A file that changes under the read still comes back whole,
// up to the limit.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit) {
    bytes.clear();
    const std::optional<std::string> real = ResolvePath(path);
    if (!real) return false;
    const int fd = open(real->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        // One more byte than the file's size tells a grown file.
        bytes.resize(std::min(static_cast<std::size_t>(info.st_size) + 1, limit));
        std::size_t done = 0;
        while (done < limit) {
            if (done == bytes.size()) bytes.resize(std::min(bytes.size() * 2, limit));
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(ok ? done : 0);
    }
    close(fd);
    return ok;
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    return ReadFileBytes(path, bytes, std::numeric_limits<std::size_t>::max());
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::optional<std::string> real = ResolvePath(path);
    if (!real) return false;
    std::ofstream out(*real, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

} // namespace plat
