// Recorded play: the input of every tick, as the game samples it once a tick, with the clocks
// the run started from, and checkpoints of the game's state along the way. Played back through
// the real main loop on the headless backend, a replay shows the first checkpoint whose state
// differs and which part of the state it is.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentest {

// One tick's input: what SampleInput hands the game, and the key-down events queued before it.
struct TTickInput {
    std::array<bool, 256> Keys{};
    std::array<bool, 8> Buttons{};
    int MouseDX = 0;
    int MouseDY = 0;
    std::vector<plat::TBackendEvent> Events;
    bool SameSample(const TTickInput& other) const {
        return Keys == other.Keys && Buttons == other.Buttons && MouseDX == other.MouseDX &&
               MouseDY == other.MouseDY;
    }
};

// The state's parts by name, each an 8-digit hexadecimal checksum.
using TStateSums = std::map<std::string, std::string>;

struct TCheckpoint {
    int Tick = 0;      // the number of ticks run when the sums were taken
    std::string Label; // empty for the regular ones
    TStateSums Sums;   // the parts that changed since the previous checkpoint (all at the first)
    bool Frame = false;
};

struct TReplay {
    std::uint32_t Seed = 0;                     // the generator's seed when the form is created
    std::uint64_t CounterStart = 1'000'000'000; // the virtual counter at start
    std::uint64_t CounterFrequency = 1'000'000'000;
    std::time_t Clock = 0; // the wall clock the game reads
    int Every = 33;        // ticks between the regular checkpoints
    std::string Source;    // the step script it was recorded from
    std::vector<TTickInput> Ticks;
    std::vector<TCheckpoint> Checkpoints;
};

// The text form: a header, then the ticks run-length encoded, checkpoints between them.
std::string WriteReplay(const TReplay& replay);
TReplay ParseReplay(const std::string& text); // throws std::runtime_error on a malformed line
TReplay LoadReplay(const std::string& path);
void SaveReplay(const std::string& path, const TReplay& replay);

// One field of a part that differs: its value at the last checkpoint that matched (the recorded
// value too, where the recording kept the part as it was since then) against the replay's now.
struct TFieldDifference {
    std::string Part;
    std::string Field;
    std::string Before;        // "(none)" where the field was not there
    std::string Replayed;      // the same
    bool RecordedKept = false; // the recording's part unchanged since the last match: Before is its value
};

// The first checkpoint whose state differs from the recording, and the last one that matched.
struct TReplayMismatch {
    int Tick = 0;
    std::string Label;
    std::vector<std::string> Parts; // the differing parts, by name
    int LastTick = -1;              // none before it when negative
    std::string LastLabel;
    std::vector<TFieldDifference> Fields; // the first few of each part, once described
    std::string Describe() const;
};

// Feeds ticks to the running program: one tick's input into the backend, one step of the loop,
// the checkpoint sums when due. The recorder and the player both go through it, so what is
// recorded is exactly what is played.
class TReplaySession {
public:
    // `root` is the game folder of the run: paths under it are left out of the sums.
    TReplaySession(plat::THeadlessBackend& backend, std::string root);

    // Sets the clocks and the seed before the form is created.
    void Prepare(const TReplay& replay);
    // Runs one tick; false once the program has ended.
    bool Step(const TTickInput& input);
    int Ticks() const { return ticks_; }
    const std::string& Root() const { return root_; }

    // The sums now, all parts (and the frame when asked).
    TStateSums Sums(bool frame) const;

private:
    plat::THeadlessBackend& backend_;
    std::string root_;
    int ticks_ = 0;
};

// Records: ticks are appended as they run, with a regular checkpoint every replay.Every ticks
// and the labelled ones on demand.
class TReplayRecorder {
public:
    TReplayRecorder(TReplaySession& session, TReplay& replay) : session_(session), replay_(replay) {}
    bool Step(const TTickInput& input);
    void Checkpoint(const std::string& label, bool frame);
    // The last regular checkpoint, at the end of the run.
    void Finish();

private:
    void Take(const std::string& label, bool frame);
    TReplaySession& session_;
    TReplay& replay_;
    TStateSums last_;
};

// Plays the replay on a program started as the recording was (the session prepared with the
// replay before the form was created); nullopt when every checkpoint holds. `reached` is told of
// each checkpoint that held, with the program on its tick. A run that ends early is reported at
// the tick it ended.
using TCheckpointReached = std::function<void(const TCheckpoint&)>;
std::optional<TReplayMismatch> PlayReplay(TReplaySession& session, const TReplay& replay,
                                          const TCheckpointReached& reached = {});

// Plays the replay again, on a program started afresh as for PlayReplay, to the last checkpoint
// that matched and on to the mismatch, and fills in the first fields of each differing part
// whose values there differ (at most `perPart` of each).
void DescribeFields(TReplaySession& session, const TReplay& replay, TReplayMismatch& mismatch,
                    std::size_t perPart = 4);

} // namespace zentest
