/*
 * Runs path resolving, reading, writing, listing and mask matching on real files in a scratch
 * folder. The fixture builds a small tree and makes it the game root; the tests then name its
 * entries with other case, backslashes, dots and symbolic links, and check which real path or
 * which refusal comes back. The root is process-wide state, set before each fixture test and
 * cleared after it. Where a return value proves too little, the tests watch from outside: an
 * inotify watch shows whether a folder was opened, and strace around a probe program shows which
 * paths it touched.
 */
#include "platform/system/Files.h"

#include "platform/system/Rtl.h"
#include "tests/support/BytesRead.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <sys/inotify.h>
#include <unistd.h>

namespace plat {
namespace {

// GoogleTest builds a new fixture object for each test, so the tree is made afresh and a test may
// change it or add links without upsetting the next one.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.MakeFolder("Maps/Survive");
        dir.MakeFolder("Save");
        // This pair differs only in case, so the tests need a case-sensitive file system. It lets
        // the resolver be asked which of two candidates it takes.
        dir.MakeFolder("Case");
        dir.MakeFolder("case");
        dir.WriteFile("Maps/Test.map", "map");
        dir.WriteFile("Save/hero.sav", "save");
        // Lies directly in the root, so `..\secret.txt` seen from Maps names a file that exists. A
        // refusal of that name cannot be mistaken for a missing file.
        dir.WriteFile("secret.txt", "secret");
        SetGameRoot(dir.Path());
    }
    // An empty root lifts the confinement. Left set, the root would make the later ExecutableDir
    // test fail, because the program's folder lies outside the scratch tree.
    void TearDown() override { SetGameRoot(""); }

    // Plain concatenation: `relative` must not start with a slash, and an empty one gives the root
    // with its trailing slash.
    std::string Real(const std::string& relative) const { return dir.Path() + relative; }

    // Destroyed only after TearDown has run, so the root is cleared before the folder object goes.
    zentest::TScratchFolder dir;
};

// A component that exists takes its case from the disk; a missing one keeps the case it was given.
// So `MAPS\New.Map` becomes `Maps/New.Map`: the folder is matched, the file is not there. A
// missing name still resolves, because a writer needs the path of the file it is about to create.
TEST_F(FilesTest, ResolvesGamePathsWrittenWithBackslashesInAnyCase) {
    struct Case {
        const char* name;
        std::string path;
        std::string expected;
    };
    // The two rows on `case` show the tie-break. `case` matches one folder exactly and takes it;
    // `CASE` matches neither exactly, so the first in name order wins, `Case`, as capitals sort
    // before small letters. Results carry no trailing slash, even for a folder, which is why the
    // last row cuts it off the root.
    const Case cases[] = {
        {"as on disk", Real("Maps/Test.map"), Real("Maps/Test.map")},
        {"backslashes, other case", dir.Path() + "maps\\test.MAP", Real("Maps/Test.map")},
        {"capitals", dir.Path() + "SAVE\\HERO.SAV", Real("Save/hero.sav")},
        {"doubled separators", dir.Path() + "\\Maps\\\\Test.map", Real("Maps/Test.map")},
        {"a folder", dir.Path() + "maps\\survive\\", Real("Maps/Survive")},
        {"missing file keeps its case", dir.Path() + "MAPS\\New.Map", Real("Maps/New.Map")},
        {"missing folder keeps its case", dir.Path() + "maps\\Gone\\X.txt", Real("Maps/Gone/X.txt")},
        {"exact case wins", dir.Path() + "case", Real("case")},
        {"else the first in name order", dir.Path() + "CASE", Real("Case")},
        {"dot components vanish", dir.Path() + ".\\maps\\.\\test.map", Real("Maps/Test.map")},
        {"back up inside the root", dir.Path() + "Save\\..\\maps\\test.map", Real("Maps/Test.map")},
        {"the root itself", dir.Path(), Real("").substr(0, Real("").size() - 1)},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> resolved = ResolvePath(c.path);
        // Ends the test on an empty result, since dereferencing an empty optional below would be
        // undefined.
        ASSERT_TRUE(resolved) << c.name;
        EXPECT_EQ(*resolved, c.expected) << c.name;
    }
}

TEST_F(FilesTest, RefusesPathsThatLeaveTheGameRoot) {
    // Without the slash, `-other` extends the root's own name. A bare prefix comparison would take
    // that sibling for something inside, so the check has to respect the separator.
    const std::string root = dir.Path().substr(0, dir.Path().size() - 1);
    // The NUL row gives its length, 6, because a string built from the literal alone would stop at
    // the NUL and name the real folder Maps.
    const std::string refused[] = {
        dir.Path() + "..\\secret.txt",
        dir.Path() + "Maps\\..\\..\\etc\\passwd",
        "/etc/passwd",
        root + "-other/file",     // a sibling whose name starts like the root
        "relative\\to\\the\\cwd", // the test's working folder is elsewhere
        dir.Path() + std::string("Maps\0x", 6),
        "",
    };
    for (const std::string& path : refused) {
        EXPECT_FALSE(ResolvePath(path)) << path;
        // A false answer here is a refusal and not just absence: /etc/passwd, for one, exists on
        // an ordinary Linux system.
        EXPECT_FALSE(FileExists(path)) << path;
    }
    // The counter-check: the path refused in the loop resolves once the root is gone, so it was
    // the root that refused it and not the path's form.
    SetGameRoot("");
    EXPECT_TRUE(ResolvePath("/etc/passwd")) << "without a root every path resolves";
}

// The other side of the root's edge: the root itself, written with or without its slash and in
// another case below it, is inside.
TEST_F(FilesTest, TheRootItselfIsInside) {
    const std::string root = dir.Path().substr(0, dir.Path().size() - 1);
    for (const std::string& path : {root, dir.Path(), dir.Path() + "MAPS\\"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(ResolvePath(path));
        EXPECT_TRUE(DirectoryExists(path));
    }
}

// A link inside the game folder may lead anywhere; the name that reaches through it must act
// as a missing file, for reading and writing alike, while links that stay inside still work.
TEST_F(FilesTest, ASymbolicLinkLeadingOutOfTheGameRootActsAsAMissingFile) {
    zentest::TScratchFolder outside("outside");
    outside.MakeFolder("Folder");
    outside.WriteFile("Folder/secret.txt", "secret");
    outside.WriteFile("passwd", "secret");
    namespace fs = std::filesystem;
    fs::create_symlink(outside.Path() + "Folder", dir.Path() + "Maps/linked");
    fs::create_symlink(outside.Path() + "passwd", dir.Path() + "Save/link.sav");
    fs::create_symlink(dir.Path() + "Maps/Test.map", dir.Path() + "Save/inside.sav");
    // The target does not exist, yet opening the link for writing would create it there. A link to
    // nothing must therefore be judged by where it points, not by whether something is there.
    fs::create_symlink(outside.Path() + "gone.sav", dir.Path() + "Save/dangling.sav"); // to no file yet
    // A relative link text is read from the folder holding the link, so this one names itself and
    // following it can never end.
    fs::create_symlink("loop.sav", dir.Path() + "Save/loop.sav");
    // Leads up to the root and down again into Maps: the text contains a parent step, but the
    // target stays inside.
    fs::create_symlink("../Maps", dir.Path() + "Save/maps");
    const std::string refused[] = {
        SafeJoin(dir.Path() + "Maps", "linked\\secret.txt"),
        dir.Path() + "MAPS\\LINKED\\SECRET.TXT",
        dir.Path() + "Maps/linked/new.txt", // a file not yet there, in a folder outside
        SafeJoin(dir.Path() + "Save", "link.sav"),
        SafeJoin(dir.Path() + "Save", "dangling.sav"),
        SafeJoin(dir.Path() + "Save", "loop.sav"), // a link to itself
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        // An empty path is refused as well, so without this check the expectations below could
        // pass without a link being involved.
        ASSERT_FALSE(path.empty()) << "the safe join lets the name through: only the link leads out";
        EXPECT_FALSE(ResolvePath(path));
        EXPECT_FALSE(FileExists(path));
        EXPECT_THROW(LoadTextLines(path), EInOutError);
        std::vector<std::uint8_t> bytes;
        EXPECT_FALSE(ReadFileBytes(path, bytes));
        EXPECT_THROW(OpenWrite(path), EInOutError);
    }
    EXPECT_FALSE(DirectoryExists(dir.Path() + "Maps\\linked"));
    // Opening passwd for writing would have emptied it even with nothing written, so its content
    // shows whether OpenWrite got as far as opening it.
    EXPECT_EQ(outside.ReadFile("passwd"), "secret") << "nothing was written through the link";
    EXPECT_FALSE(outside.Has("Folder/new.txt"));
    EXPECT_FALSE(outside.Has("gone.sav")) << "no file was made through the link";
    EXPECT_TRUE(FileExists(dir.Path() + "Save\\inside.sav")) << "a link that stays inside is followed";
    // The link's own name is matched without regard to case, then followed to Maps/Test.map, whose
    // content is `map`.
    EXPECT_EQ(ReadFirstLine(dir.Path() + "save\\INSIDE.SAV"), "map");
    EXPECT_EQ(ReadFirstLine(dir.Path() + "Save\\MAPS\\test.map"), "map")
        << "up and back in, matched after the link";
}

// Tells whether a folder was opened or read (listed) since the spy was set on it; looking up
// an entry's attributes opens nothing.
class TListingSpy {
public:
    // Non-blocking, so that Listed() returns at once when no event is waiting; close-on-exec, so
    // that a program started meanwhile does not inherit the descriptor.
    explicit TListingSpy(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // A watch on a folder also reports opens and reads of the files directly in it, so
        // touching secret.txt would count too.
        if (fd_ >= 0) watch_ = inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
    }
    // Closing the inotify descriptor removes its watch as well.
    ~TListingSpy() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would hold the same descriptor and close it a second time.
    TListingSpy(const TListingSpy&) = delete;
    TListingSpy& operator=(const TListingSpy&) = delete;
    // Must be checked before Listed() is relied on: with no descriptor or no watch, Listed()
    // answers false, which looks just like a folder left alone.
    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
    // The kernel queues the events before the call that caused them returns.
    bool Listed() const {
        // Aligned for inotify_event and large enough for an event with the longest file name; a
        // read into a buffer too small for the next event fails.
        alignas(inotify_event) char buffer[4096];
        bool listed = false;
        while (read(fd_, buffer, sizeof buffer) > 0) listed = true;
        // The loop has emptied the queue by now, so each call answers only for what happened since
        // the one before. The events are not decoded, as the mask admits only opens and reads.
        return listed;
    }

private:
    int fd_;
    // Stays -1 when inotify could not be started, so Watching() is false in that case too.
    int watch_ = -1;
};

// A name through a link inside the game folder is refused before the folder it leads to is
// listed to match the name's case; a path outside the root is refused before anything is.
TEST_F(FilesTest, AFolderOutsideTheRootIsNeverListed) {
    zentest::TScratchFolder outside("outside");
    outside.MakeFolder("Folder");
    outside.WriteFile("Folder/secret.txt", "secret");
    std::filesystem::create_symlink(outside.Path() + "Folder", dir.Path() + "Maps/linked");
    // Set only after the folder has been filled, because writing secret.txt would itself raise an
    // open event.
    TListingSpy spy(outside.Path() + "Folder");
    ASSERT_TRUE(spy.Watching());
    const std::string refused[] = {
        dir.Path() + "MAPS\\LINKED\\SECRET.TXT",
        dir.Path() + "Maps/linked/New.txt",
        dir.Path() + "maps\\linked\\",
        outside.Path() + "FOLDER/SECRET.TXT",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ResolvePath(path));
        EXPECT_FALSE(FileExists(path));
        EXPECT_TRUE(ListDirectory(path).empty());
        // Asked within the loop, after all three calls, so a failure names the path that caused
        // it.
        EXPECT_FALSE(spy.Listed());
    }
    // The counter-check: with the root lifted, the same folder is listed, its one entry is found
    // and the spy reports it. A spy that stayed silent here would make the loop above prove
    // nothing.
    SetGameRoot("");
    EXPECT_EQ(ListDirectory(outside.Path() + "Folder").size(), 1u);
    EXPECT_TRUE(spy.Listed()) << "the spy sees a listing";
}

// A file-system call a process made: the path it named, and whether the call follows a link
// that path ends in.
struct TLookUp {
    // The raw trace line, kept so that a failure can show the call itself.
    std::string Line;
    std::filesystem::path Path;
    bool FollowsLast = true;
};

// The calls naming a path that the resolve probe makes for `paths` under `root` ("-": none),
// as strace sees them; `answers` gets the probe's own lines.
std::vector<TLookUp> TraceProbe(const std::string& root, const std::vector<std::string>& paths,
                                std::string& answers) {
    // A folder of its own, so the log and the answers do not turn up among the entries of the root
    // being probed.
    const zentest::TScratchFolder logs("trace");
    // The leak checker of a sanitizer build cannot run under a tracer.
    std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -s 4096 -e trace=%file -o '" +
                          logs / "trace.log" + "' '" + ZEN_RESOLVE_PROBE + "' '" + root + "'";
    // Single quotes stop the shell from taking backslashes as escapes, so `MAPS\LINKED` reaches
    // the probe unchanged. The paths must therefore contain no single quote.
    for (const std::string& path : paths) command += " '" + path + "'";
    command += " > '" + logs / "answers.txt" + "'";
    // strace passes on the exit status of the program it ran, so zero means that strace started
    // and the probe succeeded.
    EXPECT_EQ(std::system(command.c_str()), 0)
        << "the probe failed under strace (scripts/setup.sh installs strace): " << command;
    answers = logs.ReadFile("answers.txt");
    std::vector<TLookUp> lookUps;
    std::istringstream trace(logs.ReadFile("trace.log"));
    for (std::string line; std::getline(trace, line);) {
        // Takes the first quoted string as the call's path. For execve this is the program and not
        // its arguments, so the probed paths on the command line do not count as look-ups. Lines
        // without a quoted string, such as exit notices, are skipped.
        const std::size_t open = line.find('"');
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos) continue;
        // "PID  name(arguments) = result", the PID padded to the width of the largest.
        const std::size_t name = line.find_first_not_of("0123456789 ");
        // For `1234  readlink("/a", ...)` the name starts at index 6 and ends before the
        // parenthesis, which gives `readlink`.
        const std::string call = line.substr(name, line.find('(') - name);
        // These calls stop at a link in the last component. The prefix covers readlinkat too, and
        // the flags cover calls such as newfstatat and openat, which follow a link unless told not
        // to.
        const bool noFollow = call.starts_with("readlink") || call == "lstat" ||
                              line.find("AT_SYMLINK_NOFOLLOW") != std::string::npos ||
                              line.find("O_NOFOLLOW") != std::string::npos;
        lookUps.push_back({line, line.substr(open + 1, close - open - 1), !noFollow});
    }
    return lookUps;
}

// Whether the call reached into `folder`: the path as the file system followed it, its last
// link too unless the call stops at it.
bool Reaches(const TLookUp& lookUp, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    // With an error code, a path that cannot be followed, such as a looping link, gives an empty
    // path and no exception, and so counts as not reaching the folder.
    std::error_code error;
    // For a call that stops at the link, only the parent is followed and the last name is put
    // back. A readlink of Maps/linked thus stays in Maps, while a stat of the same path lands in
    // the folder outside.
    const fs::path real =
        lookUp.FollowsLast ? fs::weakly_canonical(lookUp.Path, error)
                           : fs::weakly_canonical(lookUp.Path.parent_path(), error) / lookUp.Path.filename();
    // The added slash keeps a sibling whose name merely begins like the folder's from counting.
    const std::string text = real.string();
    return text == folder.string() || text.starts_with(folder.string() + "/");
}

// A name through a link inside the game folder that leads out is refused from the link alone:
// the link is read, and nothing it leads to is looked at, not even its attributes.
TEST_F(FilesTest, NothingALinkLeadsToOutsideTheRootIsLookedAt) {
    namespace fs = std::filesystem;
    zentest::TScratchFolder outside("outside");
    outside.MakeFolder("Folder");
    outside.WriteFile("Folder/secret.txt", "secret");
    outside.WriteFile("passwd", "secret");
    // Reaches() compares canonical text, so the folder must be canonical too; if the scratch path
    // itself ran through a link, nothing would match.
    const fs::path real = fs::canonical(outside.Folder());
    fs::create_symlink(outside.Path() + "Folder", dir.Path() + "Maps/linked");
    fs::create_symlink(outside.Path() + "passwd", dir.Path() + "Save/link.sav");
    fs::create_symlink(outside.Path() + "gone.sav", dir.Path() + "Save/dangling.sav");
    // A relative link that climbs out of Save to the outside folder, so judging only absolute link
    // texts would not be enough.
    fs::create_symlink(fs::relative(outside.Folder() / "Folder", dir.Folder() / "Save"),
                       dir.Path() + "Save/up");
    fs::create_symlink("linked", dir.Path() + "Maps/chain"); // inside, to the link that leads out
    // `..` after a link starts from the link's target: Maps/linked leads to the outside Folder, so
    // this ends in the outside folder itself. Cancelling `linked/..` as text would give Maps and
    // take the link for one that stays inside.
    fs::create_symlink(dir.Path() + "Maps/linked/..", dir.Path() + "Save/back");
    const std::vector<std::string> refused = {
        dir.Path() + "Maps/linked/secret.txt", dir.Path() + "MAPS\\LINKED\\SECRET.TXT",
        dir.Path() + "Maps/linked/New.txt",    dir.Path() + "Maps/linked",
        dir.Path() + "Save/link.sav",          dir.Path() + "Save/dangling.sav",
        dir.Path() + "save/UP/secret.txt",     dir.Path() + "Maps/chain/secret.txt",
        dir.Path() + "Save/back/passwd",
    };
    std::string answers;
    const std::vector<TLookUp> lookUps = TraceProbe(dir.Path(), refused, answers);
    std::string expected;
    for (std::size_t i = 0; i < refused.size(); ++i) expected += "0 0 0 0 0\n";
    EXPECT_EQ(answers, expected) << "every name is refused";
    // Guards the loop below, which would pass on an empty trace: nine names must have caused more
    // than nine calls.
    EXPECT_GT(lookUps.size(), refused.size());
    for (const TLookUp& lookUp : lookUps) EXPECT_FALSE(Reaches(lookUp, real)) << lookUp.Line;

    // Listing the folder that holds the link tells it from a folder the same way.
    const std::vector<TLookUp> listing = TraceProbe(dir.Path(), {dir.Path() + "maps"}, answers);
    EXPECT_EQ(answers, "1 0 1 0 4\n"); // Survive, Test.map, linked, chain
    for (const TLookUp& lookUp : listing) EXPECT_FALSE(Reaches(lookUp, real)) << lookUp.Line;

    // Without a game root the same name reaches the folder outside, and the trace shows it.
    const std::vector<TLookUp> free = TraceProbe("-", {dir.Path() + "Maps/linked/secret.txt"}, answers);
    EXPECT_EQ(answers, "1 1 0 6 0\n");
    // One call is enough, as the trace also holds calls with paths elsewhere, such as those made
    // while the probe starts up.
    EXPECT_TRUE(std::any_of(free.begin(), free.end(), [&](const TLookUp& l) { return Reaches(l, real); }));
}

TEST_F(FilesTest, RelativePathsStartAtTheWorkingFolder) {
    // The working folder belongs to the whole process, so it is put back at the end. The checks
    // between are EXPECTs, which carry on after a failure, so that line is still reached.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path() + "Maps");
    EXPECT_EQ(ResolvePath("test.MAP"), Real("Maps/Test.map"));
    EXPECT_EQ(ResolvePath("..\\SECRET.txt"), Real("secret.txt"));
    // From Maps the first `..` reaches the root and the second leaves it.
    EXPECT_FALSE(ResolvePath("..\\..\\secret.txt")) << "one level too far";
    std::filesystem::current_path(before);
}

TEST_F(FilesTest, SafeJoinRefusesNamesThatCouldLeaveTheirFolder) {
    struct Case {
        const char* name;
        std::string input;
        bool safe;
    };
    // A `..` is refused as a whole component wherever it stands, without counting depth:
    // `Survive/..` would only lead back to the folder, and is refused all the same. `...` and
    // `a..b` pass because neither is a component of exactly two dots.
    const Case cases[] = {
        {"plain", "level1.map", true},
        {"inside a subfolder", "Survive\\arena.map", true},
        {"dot file", ".sav", true},
        {"three dots", "...", true},
        {"dots inside a name", "a..b", true},
        {"parent", "..", false},
        {"parent with backslashes", "..\\..\\secret.txt", false},
        {"parent with slashes", "../secret.txt", false},
        {"parent in the middle", "Survive\\..\\..\\secret.txt", false},
        {"parent at the end", "Survive/..", false},
        {"absolute with backslash", "\\etc\\passwd", false},
        {"absolute with slash", "/etc/passwd", false},
        {"drive letter", "C:\\Windows\\win.ini", false},
        {"drive-relative", "c:secret.txt", false},
        {"NUL byte", std::string("a\0.map", 6), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeName(c.input), c.safe) << c.name;
        const std::string joined = SafeJoin(dir.Path() + "Maps\\", c.input);
        // A refusal is an empty string and not an exception, so a caller may hand the result
        // straight to the file functions.
        EXPECT_EQ(joined.empty(), !c.safe) << c.name;
        if (c.safe) {
            // An accepted name is appended as it was written; matching case and separators is left
            // to ResolvePath.
            EXPECT_EQ(joined, dir.Path() + "Maps\\" + c.input) << c.name;
        }
    }
    // A folder without a trailing separator gets a backslash; the one in the loop, which has it,
    // gets no second.
    EXPECT_EQ(SafeJoin("Maps", "a.map"), "Maps\\a.map");
}

TEST_F(FilesTest, ARefusedNameActsAsAMissingFile) {
    // The escaped name would be the root's secret.txt, which exists and lies inside the root. Only
    // the join keeps it out of reach, not the root check.
    const std::string escaping = SafeJoin(dir.Path() + "Maps\\", "..\\secret.txt");
    EXPECT_FALSE(FileExists(escaping));
    EXPECT_THROW(OpenRead(escaping), EInOutError);
    EXPECT_THROW(LoadTextLines(escaping), EInOutError);
    EXPECT_TRUE(ListDirectory(escaping).empty());
}

TEST_F(FilesTest, FileAndDirectoryExistTellFilesFromFolders) {
    EXPECT_TRUE(FileExists(dir.Path() + "MAPS\\TEST.MAP"));
    EXPECT_FALSE(DirectoryExists(dir.Path() + "MAPS\\TEST.MAP"));
    EXPECT_TRUE(DirectoryExists(dir.Path() + "maps\\SURVIVE"));
    EXPECT_FALSE(FileExists(dir.Path() + "maps\\SURVIVE"));
    EXPECT_FALSE(FileExists(dir.Path() + "maps\\none.map"));
}

TEST_F(FilesTest, ReadFileBytesGivesWholeFilesAndRefusesWhatIsNoFile) {
    // Five bytes over 3 MiB, so reading in blocks of any usual size ends with a partial one.
    std::string large(3 * 1024 * 1024 + 5, '\0');
    // `i * 7` repeats within each 4096-byte block, and `i / 4096` shifts the pattern by one from
    // block to block: byte 0 is 0 and byte 4096 is 1. Neighbouring blocks differ, so one skipped
    // or read twice shows up.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 4096);
    dir.MakeFolder("Data");
    dir.WriteFile("Data/empty.bin", "");
    dir.WriteFile("Data/large.bin", large);
    struct Case {
        const char* name;
        std::string path;
        bool ok;
        std::string expected;
    };
    const Case cases[] = {
        {"small, any case", dir.Path() + "MAPS\\test.map", true, "map"},
        {"empty", dir.Path() + "Data\\empty.bin", true, ""},
        {"megabytes", dir.Path() + "data\\LARGE.bin", true, large},
        {"missing", dir.Path() + "Data\\none.bin", false, ""},
        {"a folder", dir.Path() + "Maps\\Survive", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with stale bytes, because the call must replace them, and must leave the vector
        // empty when it fails.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(ReadFileBytes(c.path, bytes), c.ok);
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes.
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == c.expected);
    }
}

TEST_F(FilesTest, OpenWriteUsesAnExistingEntryOrTheGivenCase) {
    // The temporary stream is closed at the end of the statement, so the text is on disk for the
    // next check. `new` is shorter than `save`, so leftovers of the old content would show.
    OpenWrite(dir.Path() + "SAVE\\Hero.SAV") << "new";
    EXPECT_EQ(dir.ReadFile("Save/hero.sav"), "new") << "the existing file, not a second one";
    EXPECT_FALSE(dir.Has("Save/Hero.SAV"));

    OpenWrite(dir.Path() + "save\\Second.Sav") << "2";
    EXPECT_TRUE(dir.Has("Save/Second.Sav"));

    // Writing creates a file but no folder on the way to it.
    EXPECT_THROW(OpenWrite(dir.Path() + "NoFolder\\x.sav"), EInOutError);
    EXPECT_THROW(OpenWrite("/tmp/outside-the-root.sav"), EInOutError);
    EXPECT_THROW(OpenRead(dir.Path() + "save\\none.sav"), EInOutError);

    std::ifstream in = OpenRead(dir.Path() + "save\\SECOND.SAV");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "2");
}

TEST_F(FilesTest, TextLinesSplitAtEveryKindOfBreak) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A break ends a line instead of separating two, so a final one adds no empty line. CRLF
    // counts as one break, a lone CR or LF as one each: in `a\r\r\n` the first CR ends `a` and the
    // CRLF after it ends an empty line.
    const Case cases[] = {
        {"empty file", "", {}},
        {"no terminator", "a", {"a"}},
        {"CRLF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"empty line", "a\r\n\r\nb", {"a", "", "b"}},
        {"CR before CRLF", "a\r\r\n", {"a", ""}},
        {"LF then CR", "a\n\rb", {"a", "", "b"}},
        {"only a break", "\r\n", {""}},
        {"bytes kept", "\xCD\xE5 \t\x01\r\n", {"\xCD\xE5 \t\x01"}},
        {"a UTF-8 byte-order mark dropped", "\xEF\xBB\xBF[System]\r\nx", {"[System]", "x"}},
        {"only a byte-order mark", "\xEF\xBB\xBF", {}},
        {"a mark further on kept", "a\r\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},
        {"half a mark kept", "\xEF\xBBx", {"\xEF\xBBx"}},
    };
    for (const Case& c : cases) {
        dir.WriteFile("lines.txt", c.bytes);
        EXPECT_EQ(LoadTextLines(dir.Path() + "LINES.TXT"), c.lines) << c.name;
        EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << c.name;
        // Ten lines of 100 bytes are more than any row holds, so the limited read must give the
        // same lines as the full one.
        EXPECT_EQ(LoadTextLines(dir.Path() + "lines.txt", 10, 100), c.lines) << c.name << ", read in part";
        // An empty file has an empty first line and does not throw; a missing file does, as
        // checked after the loop.
        EXPECT_EQ(ReadFirstLine(dir.Path() + "lines.txt"), c.lines.empty() ? "" : c.lines[0]) << c.name;
    }
    EXPECT_THROW(ReadFirstLine(dir.Path() + "none.txt"), EInOutError);
    EXPECT_THROW(LoadTextLines(dir.Path() + "maps"), EInOutError) << "a folder is no text file";
}

// A file read for its first lines gives those lines, each cut to its length, and is read no
// further than they go, however much follows.
TEST_F(FilesTest, TextLinesReadInPartStopAtTheirCountAndLength) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t count, length;
        std::vector<std::string> lines;
    };
    // The rest of a line that was cut is dropped and not carried into the next: `abcdef` at length
    // 3 gives `abc`, then `xy`. The literal with the mark is split because the hex escape would
    // otherwise swallow `abcd` as further digits.
    const Case cases[] = {
        {"the count", "a\r\nb\r\nc\r\n", 2, 10, {"a", "b"}},
        {"the length", "abcdef\r\nxy", 5, 3, {"abc", "xy"}},
        {"a mark is not counted",
         "\xEF\xBB\xBF"
         "abcd",
         1,
         2,
         {"ab"}},
        {"a CRLF at the last line", "a\r\n\nb", 2, 5, {"a", ""}},
        {"none", "a\r\n", 0, 5, {}},
    };
    for (const Case& c : cases) {
        dir.WriteFile("part.txt", c.bytes);
        EXPECT_EQ(LoadTextLines(dir.Path() + "part.txt", c.count, c.length), c.lines) << c.name;
    }
    const std::string lines = "one\r\ntwo\r\n";
    // The tail is 1 MiB without a break, so a reader that looked for the end of a third line would
    // have to read it all.
    dir.WriteFile("long.txt", lines + std::string(1 << 20, 'x'));
    const zentest::TBytesRead before = zentest::BytesReadSoFar();
    EXPECT_EQ(LoadTextLines(dir.Path() + "long.txt", 2, 100), (std::vector<std::string>{"one", "two"}));
    const std::uint64_t read = zentest::BytesReadBetween(before, zentest::BytesReadSoFar());
    // The two lines take 10 bytes, so the limit is 10 + 65536 = 65546.
    EXPECT_LE(read, lines.size() + 64 * 1024) << "one read buffer past the lines at most";
    EXPECT_THROW(LoadTextLines(dir.Path() + "none.txt", 2, 100), EInOutError);
}

TEST_F(FilesTest, SaveTextLinesEndsEveryLineWithCrlf) {
    SaveTextLines(dir.Path() + "out.txt", {"one", "", "\xCD\xE5"});
    EXPECT_EQ(dir.ReadFile("out.txt"), "one\r\n\r\n\xCD\xE5\r\n");
    // The other spelling finds the file just written, and an empty list of lines empties it.
    SaveTextLines(dir.Path() + "OUT.TXT", {});
    EXPECT_EQ(dir.ReadFile("out.txt"), "");
    EXPECT_THROW(SaveTextLines(dir.Path() + "missing\\out.txt", {"x"}), EInOutError);
}

TEST_F(FilesTest, ListDirectoryGivesEveryEntryInCaseInsensitiveOrder) {
    dir.MakeFolder("Save/sub");
    dir.WriteFile("Save/.sav", "");
    dir.WriteFile("Save/a.b", "");
    dir.WriteFile("Save/B.txt", "");
    dir.WriteFile("Save/_x", "");
    const std::vector<TSearchRec> entries = ListDirectory(dir.Path() + "SAVE\\");
    std::vector<std::string> names;
    for (const TSearchRec& e : entries) names.push_back(e.Name);
    // `_` comes after the letters because names compare as if in capitals: its code lies above `Z`
    // but below `a`. Comparing in small letters would put `_x` before `a.b`.
    EXPECT_EQ(names, (std::vector<std::string>{".sav", "a.b", "B.txt", "hero.sav", "sub", "_x"}));
    for (const TSearchRec& e : entries) EXPECT_EQ(e.IsDirectory, e.Name == "sub") << e.Name;

    // A missing folder, an empty one and a file all give an empty list, so a caller who must tell
    // them apart has to ask DirectoryExists.
    EXPECT_TRUE(ListDirectory(dir.Path() + "Nothing").empty());
    EXPECT_TRUE(ListDirectory(dir.Path() + "Maps\\Survive").empty());
    EXPECT_TRUE(ListDirectory(dir.Path() + "Maps\\Test.map").empty());
}

TEST(FilesMaskTest, MatchesMaskWithWildcardsAndSets) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // The mask must cover the whole name. `*` may match nothing, `?` needs exactly one character,
    // and a `[` without its `]` stands for itself. `*.*` requires a dot, so it does not match
    // `file`. The long row of `a` fails only at the final `b`; a matcher that retried each `*` at
    // each position would take far too long on it.
    const Case cases[] = {
        {"a.map", "*.map", true},
        {"A.MAP", "*.map", true},
        {"a.map.bak", "*.map", false},
        {".map", "*.map", true},
        {"amap", "*.map", false},
        {"b.txt", "*.map", false},
        {".sav", "*.sav", true},
        {"a.b", "*.sav", false},
        {"x", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"ab", "a?", true},
        {"abc", "a?", false},
        {"save1.sav", "save?.sav", true},
        {"b.txt", "[abc].txt", true},
        {"B.TXT", "[abc].txt", true},
        {"d.txt", "[abc].txt", false},
        {"m.txt", "[a-z].txt", true},
        {"M.txt", "[a-z].txt", true},
        {"5.txt", "[a-z].txt", false},
        {"5.txt", "[!a-z].txt", true},
        {"q.txt", "[!a-z].txt", false},
        {"[.txt", "[.txt", true},
        {"abcabc.map", "*abc*.map", true},
        {"a.map", "**.map", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*a*a*a*a*a*b", false},
        {"file", "*.*", false},
        {"file.", "*.*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
}

TEST(FilesNameTest, ExtractFileNameTakesThePartAfterTheLastSeparator) {
    EXPECT_EQ(ExtractFileName("C:\\Game\\screen0.bmp"), "screen0.bmp");
    EXPECT_EQ(ExtractFileName("/game/Save/hero.sav"), "hero.sav");
    // Either separator counts, whichever comes last, even when both are mixed in one path.
    EXPECT_EQ(ExtractFileName("maps\\sub/c.map"), "c.map");
    EXPECT_EQ(ExtractFileName("plain"), "plain");
    EXPECT_EQ(ExtractFileName("folder\\"), "");
}

TEST(FilesNameTest, ExecutableDirIsAnAbsoluteFolderWithATrailingSlash) {
    const std::string exeDir = ExecutableDir();
    // Asserted because front() and back() on an empty string are undefined.
    ASSERT_FALSE(exeDir.empty());
    EXPECT_EQ(exeDir.front(), '/');
    EXPECT_EQ(exeDir.back(), '/');
    EXPECT_TRUE(DirectoryExists(exeDir));
    // Ties the check to the name of the test program: renaming that program means changing this
    // line.
    EXPECT_TRUE(FileExists(exeDir + "test_system"));
}

} // namespace
} // namespace plat
