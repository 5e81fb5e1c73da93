/*
 * Turns a recorded run of the game into text and back, and plays it again to find the first tick
 * at which the state differs. The recorder steps the game through a session, keeps each tick's
 * input and takes checksums of the state at checkpoints; the player feeds the same input to a
 * session and compares sums at the same ticks. Checkpoints hold just the sums that changed, so
 * both sides carry the earlier ones forward. A session must be prepared with the replay's seed,
 * counter and clock before its first tick, or the runs part. After a mismatch, a second run from
 * the start can name the fields that differ.
 */
#include "tests/support/Replay.h"

#include "platform/system/Application.h"
#include "platform/system/Rtl.h"
#include "tests/support/ReplayState.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zentest {
namespace {

// Lists the indices that are set, so 17 and 30 give "17,30". With none set the text is empty and
// SampleText leaves the whole field out, as the parser needs a value after the field's name.
std::string JoinSetIndices(const bool* values, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (!values[i]) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(i);
    }
    return text;
}

// Adds to `values` without clearing it, so the caller passes an array that starts all false. An
// empty item, as in "3,,5", is no number and std::stoul throws for it.
template <std::size_t N> void ReadSetIndices(const std::string& text, std::array<bool, N>& values) {
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const unsigned long index = std::stoul(item);
        if (index >= N) throw std::runtime_error("replay: index out of range: " + item);
        values[index] = true;
    }
}

// Holds only what lasts through a run of ticks: the events are left out, as they belong to one
// tick and get lines of their own. Each field brings its leading space, so an idle run reads just
// "ticks 40".
std::string SampleText(const TTickInput& input) {
    std::string text;
    const std::string keys = JoinSetIndices(input.Keys.data(), input.Keys.size());
    const std::string buttons = JoinSetIndices(input.Buttons.data(), input.Buttons.size());
    if (!keys.empty()) text += " keys " + keys;
    if (!buttons.empty()) text += " buttons " + buttons;
    if (input.MouseDX != 0 || input.MouseDY != 0)
        text += " move " + std::to_string(input.MouseDX) + " " + std::to_string(input.MouseDY);
    return text;
}

std::string EventText(const plat::TBackendEvent& event) {
    if (event.Kind == plat::TEventKind::Quit) return "quit";
    std::string text = "keydown " + std::to_string(event.VirtualKey);
    if (event.Shift) text += " shift";
    if (event.Ctrl) text += " ctrl";
    if (event.Alt) text += " alt";
    if (event.Repeat) text += " repeat";
    return text;
}

// The fields are read back by whitespace, so an empty label is written as "-" to keep its place,
// and a label must be a single word.
std::string CheckpointText(const TCheckpoint& checkpoint) {
    std::string text = "at " + std::to_string(checkpoint.Tick) + " " +
                       (checkpoint.Label.empty() ? std::string("-") : checkpoint.Label);
    for (const auto& [part, sum] : checkpoint.Sums) text += " " + part + "=" + sum;
    return text;
}

TTickInput ParseTicks(std::istringstream& words, int& count) {
    TTickInput input;
    if (!(words >> count) || count < 1) throw std::runtime_error("replay: a tick run without its count");
    // Each condition also reads its field's value, so a known name with its value missing falls
    // through to the throw, and "move" needs no body.
    for (std::string word; words >> word;) {
        std::string value;
        if (word == "keys" && words >> value) {
            ReadSetIndices(value, input.Keys);
        } else if (word == "buttons" && words >> value) {
            ReadSetIndices(value, input.Buttons);
        } else if (word == "move" && words >> input.MouseDX >> input.MouseDY) {
        } else {
            throw std::runtime_error("replay: unknown tick field " + word);
        }
    }
    return input;
}

plat::TBackendEvent ParseKeyDown(std::istringstream& words) {
    plat::TBackendEvent event;
    event.Kind = plat::TEventKind::KeyDown;
    if (!(words >> event.VirtualKey)) throw std::runtime_error("replay: a key-down without its key");
    for (std::string flag; words >> flag;) {
        if (flag == "shift")
            event.Shift = true;
        else if (flag == "ctrl")
            event.Ctrl = true;
        else if (flag == "alt")
            event.Alt = true;
        else if (flag == "repeat")
            event.Repeat = true;
        else
            throw std::runtime_error("replay: unknown key-down flag " + flag);
    }
    return event;
}

// `ticks` is the number of ticks read so far. The checkpoint's own number must equal it, so a run
// whose count no longer fits its checkpoints is refused here and not reported later as a
// difference in the game.
TCheckpoint ParseCheckpoint(std::istringstream& words, int ticks) {
    TCheckpoint checkpoint;
    if (!(words >> checkpoint.Tick >> checkpoint.Label))
        throw std::runtime_error("replay: a bare checkpoint");
    if (checkpoint.Tick != ticks)
        throw std::runtime_error("replay: checkpoint at " + std::to_string(checkpoint.Tick) + " after " +
                                 std::to_string(ticks) + " ticks");
    if (checkpoint.Label == "-") checkpoint.Label.clear();
    for (std::string sum; words >> sum;) {
        const std::size_t equals = sum.find('=');
        if (equals == std::string::npos) throw std::runtime_error("replay: a part without its sum: " + sum);
        checkpoint.Sums[sum.substr(0, equals)] = sum.substr(equals + 1);
    }
    // Nothing in the text marks a frame checkpoint but the sum itself; without this flag playback
    // would not take the picture's sum to compare.
    checkpoint.Frame = checkpoint.Sums.count("frame") != 0;
    return checkpoint;
}

} // namespace

// Packs equal ticks into runs. Five ticks of one input with a checkpoint after the third come out
// as "ticks 3", "at 3 ..." and "ticks 2". The checkpoints must be in tick order and none may lie
// past the last tick, since each one bounds the run before it.
std::string WriteReplay(const TReplay& replay) {
    std::ostringstream out;
    out << "# Per-tick input of a recorded run and checksums of the game's state; made by the\n"
           "# recorder from the step script named below: rerecord, never edit by hand.\n";
    out << "replay 1\n";
    out << "source " << replay.Source << "\n";
    out << "seed " << replay.Seed << "\n";
    out << "counter " << replay.CounterStart << " " << replay.CounterFrequency << "\n";
    out << "clock " << static_cast<long long>(replay.Clock) << "\n";
    out << "every " << replay.Every << "\n";
    std::size_t next = 0;
    const std::size_t total = replay.Ticks.size();
    // Goes round once more with `tick` equal to `total`, so that checkpoints taken after the last
    // tick are written too, and leaves before reading a tick that does not exist.
    for (std::size_t tick = 0; tick <= total;) {
        for (; next < replay.Checkpoints.size() && replay.Checkpoints[next].Tick == static_cast<int>(tick);
             ++next)
            out << CheckpointText(replay.Checkpoints[next]) << "\n";
        if (tick == total) break;
        const TTickInput& first = replay.Ticks[tick];
        // Events stand before the run they belong to and go to its first tick when read back. That
        // is why a later tick with events ends the run below, even if its keys and mouse are the
        // same.
        for (const plat::TBackendEvent& event : first.Events) out << EventText(event) << "\n";
        // The run goes on while the input stays the same, up to the next checkpoint.
        const std::size_t stop = next < replay.Checkpoints.size()
                                     ? static_cast<std::size_t>(replay.Checkpoints[next].Tick)
                                     : total;
        std::size_t end = tick + 1;
        while (end < stop && replay.Ticks[end].Events.empty() && replay.Ticks[end].SameSample(first)) ++end;
        out << "ticks " << (end - tick) << SampleText(first) << "\n";
        tick = end;
    }
    return out.str();
}

TReplay ParseReplay(const std::string& text) {
    TReplay replay;
    std::istringstream lines(text);
    // Events read but not yet given to a tick; the next "ticks" line takes them.
    std::vector<plat::TBackendEvent> pending;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "replay") {
            int version = 0;
            if (!(words >> version) || version != 1) throw std::runtime_error("replay: unknown version");
        } else if (word == "source") {
            words >> replay.Source;
        } else if (word == "seed") {
            words >> replay.Seed;
        } else if (word == "counter") {
            words >> replay.CounterStart >> replay.CounterFrequency;
        } else if (word == "clock") {
            long long clock = 0;
            words >> clock;
            replay.Clock = static_cast<std::time_t>(clock);
        } else if (word == "every") {
            words >> replay.Every;
        } else if (word == "keydown") {
            pending.push_back(ParseKeyDown(words));
        } else if (word == "quit") {
            // A default-made event stands for quitting here, so this relies on the default Kind of
            // TBackendEvent being Quit.
            pending.push_back(plat::TBackendEvent{});
        } else if (word == "ticks") {
            int count = 0;
            TTickInput input = ParseTicks(words, count);
            for (int i = 0; i < count; ++i) {
                replay.Ticks.push_back(input);
                // Only the first tick of the run gets the events: with "keydown 32" before "ticks
                // 3", the key-down comes once and not three times. The clear that follows puts the
                // moved-from vector back into a known, empty state.
                if (i == 0) replay.Ticks.back().Events = std::move(pending);
                pending.clear();
            }
        } else if (word == "at") {
            replay.Checkpoints.push_back(ParseCheckpoint(words, static_cast<int>(replay.Ticks.size())));
        } else {
            throw std::runtime_error("replay: unknown line: " + line);
        }
    }
    return replay;
}

TReplay LoadReplay(const std::string& path) {
    // Read in binary, as it is written, so that line ends stay the same on each platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("replay: cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseReplay(text.str());
}

void SaveReplay(const std::string& path, const TReplay& replay) {
    std::ofstream out(path, std::ios::binary);
    out << WriteReplay(replay);
    if (!out) throw std::runtime_error("replay: cannot write " + path);
}

std::string TReplayMismatch::Describe() const {
    std::string text = "the state differs at tick " + std::to_string(Tick);
    if (!Label.empty()) text += " (checkpoint " + Label + ")";
    text += " in:";
    for (const std::string& part : Parts) text += " " + part;
    // With no match before it there is no earlier state to compare with, and DescribeFields adds
    // no fields then.
    if (LastTick < 0) return text + "; no checkpoint before it matched";
    text += "; the last checkpoint that matched is at tick " + std::to_string(LastTick);
    if (!LastLabel.empty()) text += " (checkpoint " + LastLabel + ")";
    for (const TFieldDifference& field : Fields) {
        text += "\n  " + field.Part + ": " + field.Field + ": ";
        if (field.RecordedKept)
            text += "recorded " + field.Before + ", replayed " + field.Replayed;
        else
            text += field.Before + " at tick " + std::to_string(LastTick) + ", replayed " + field.Replayed +
                    " (the recording changed this part too)";
    }
    return text;
}

TReplaySession::TReplaySession(plat::THeadlessBackend& backend, std::string root)
    : backend_(backend), root_(std::move(root)) {}

// The counter's frequency is only compared, while its start, the clock and the random seed are put
// in place. Call it before the first Step: the tick count starts from zero here, and checkpoints
// are found by that count.
void TReplaySession::Prepare(const TReplay& replay) {
    if (replay.CounterFrequency != backend_.CounterFrequency())
        throw std::runtime_error("replay: recorded at another counter frequency");
    backend_.CounterValue = replay.CounterStart;
    backend_.Time = replay.Clock;
    plat::RandSeed = replay.Seed;
    ticks_ = 0;
}

bool TReplaySession::Step(const TTickInput& input) {
    // Sets keys and buttons both down and up, so one missing from the sample is released and
    // nothing stays held from the tick before. All input goes in before ProcessTick, which runs
    // the tick that is to see it.
    for (int code = 0; code < 256; ++code) backend_.SetKey(code, input.Keys[static_cast<std::size_t>(code)]);
    for (int button = 0; button < 8; ++button)
        backend_.SetMouseButton(button, input.Buttons[static_cast<std::size_t>(button)]);
    backend_.MoveMouse(input.MouseDX, input.MouseDY);
    for (const plat::TBackendEvent& event : input.Events) {
        if (event.Kind == plat::TEventKind::Quit)
            backend_.QueueQuit();
        else
            backend_.QueueKeyDown(event.VirtualKey, event.Repeat, event.Shift, event.Ctrl, event.Alt);
    }
    const bool running = plat::Application.ProcessTick();
    // Counted even when the program ends on this tick, so Ticks() is the number of inputs used.
    ++ticks_;
    return running;
}

TStateSums TReplaySession::Sums(bool frame) const {
    TStateSums sums = GameStateSums(root_);
    if (frame) sums["frame"] = FrameSum(backend_.LastPresented);
    return sums;
}

// The checkpoint comes after the step, so its tick number says how many ticks had run: with Every
// at 50 the first is at 50, not 0. Every must not be zero.
bool TReplayRecorder::Step(const TTickInput& input) {
    replay_.Ticks.push_back(input);
    const bool running = session_.Step(input);
    if (session_.Ticks() % replay_.Every == 0) Take("", false);
    return running;
}

void TReplayRecorder::Checkpoint(const std::string& label, bool frame) {
    Take(label, frame);
}

// Makes sure the state after the last tick is checked. A run of 120 ticks with a checkpoint each
// 50 gets one more at 120, while a run of 100 already has its last.
void TReplayRecorder::Finish() {
    if (replay_.Checkpoints.empty() || replay_.Checkpoints.back().Tick != session_.Ticks())
        Take("end", false);
}

// Writes a part's sum only when it differs from the last one taken. If A=1 B=2 is followed by A=1
// B=3, the second checkpoint holds just B=3. The frame's sum is written whenever asked for and
// never remembered, as not all checkpoints take it.
void TReplayRecorder::Take(const std::string& label, bool frame) {
    TCheckpoint checkpoint;
    checkpoint.Tick = session_.Ticks();
    checkpoint.Label = label;
    checkpoint.Frame = frame;
    const TStateSums sums = session_.Sums(frame);
    for (const auto& [part, sum] : sums) {
        const auto known = last_.find(part);
        if (part == "frame" || known == last_.end() || known->second != sum) checkpoint.Sums[part] = sum;
        if (part != "frame") last_[part] = sum;
    }
    replay_.Checkpoints.push_back(std::move(checkpoint));
}

std::optional<TReplayMismatch> PlayReplay(TReplaySession& session, const TReplay& replay,
                                          const TCheckpointReached& reached) {
    // The sums the recording had at the current checkpoint, built up from the changes each
    // checkpoint holds; a part it does not mention keeps its earlier sum.
    TStateSums expected;
    std::size_t next = 0;
    int lastTick = -1;
    std::string lastLabel;
    const auto check = [&]() -> std::optional<TReplayMismatch> {
        for (; next < replay.Checkpoints.size() && replay.Checkpoints[next].Tick == session.Ticks(); ++next) {
            const TCheckpoint& checkpoint = replay.Checkpoints[next];
            for (const auto& [part, sum] : checkpoint.Sums)
                if (part != "frame") expected[part] = sum;
            const TStateSums actual = session.Sums(checkpoint.Frame);
            TReplayMismatch mismatch{checkpoint.Tick, checkpoint.Label, {}, lastTick, lastLabel, {}};
            for (const auto& [part, sum] : actual) {
                // The frame is looked up in this checkpoint alone, the other parts in the sums
                // carried forward.
                const auto want = part == "frame" ? checkpoint.Sums.find(part) : expected.find(part);
                const auto& from = part == "frame" ? checkpoint.Sums : expected;
                if (want == from.end() || want->second != sum) mismatch.Parts.push_back(part);
            }
            // The loop above sees only parts the replay still has; this one catches those that the
            // recording had and the replay lacks.
            for (const auto& [part, sum] : expected)
                if (actual.count(part) == 0) mismatch.Parts.push_back(part);
            // Returns before `lastTick` moves on, so a mismatch names the last checkpoint that
            // matched in full.
            if (!mismatch.Parts.empty()) return mismatch;
            lastTick = checkpoint.Tick;
            lastLabel = checkpoint.Label;
            if (reached) reached(checkpoint);
        }
        return std::nullopt;
    };
    for (const TTickInput& input : replay.Ticks) {
        // Checked before the step, so a checkpoint at tick 0 tests the starting state, and one at
        // tick n the state after n ticks. The call after the loop covers those at the end.
        if (auto mismatch = check()) return mismatch;
        // The recorded run may itself end with the program quitting, so ending on the last tick is
        // no mismatch. Comparing addresses works because `input` refers to the element in the
        // vector.
        const bool last = &input == &replay.Ticks.back();
        if (!session.Step(input) && !last)
            return TReplayMismatch{session.Ticks(), "the program ended", {"screen"}, lastTick, lastLabel, {}};
    }
    return check();
}

namespace {

// Runs the replay's ticks until `tick` have run; false if the program ended first.
bool RunTo(TReplaySession& session, const TReplay& replay, int tick) {
    // The session's own tick count picks the next input, so a second call goes on where the first
    // stopped. It cannot go back: a session already past `tick` gives false.
    while (session.Ticks() < tick && session.Ticks() < static_cast<int>(replay.Ticks.size()))
        if (!session.Step(replay.Ticks[static_cast<std::size_t>(session.Ticks())])) return false;
    return session.Ticks() == tick;
}

// Whether any checkpoint after the last match, up to the mismatch, recorded a new sum of `part`.
bool RecordingChanged(const TReplay& replay, const TReplayMismatch& mismatch, const std::string& part) {
    for (const TCheckpoint& checkpoint : replay.Checkpoints)
        if (checkpoint.Tick > mismatch.LastTick && checkpoint.Tick <= mismatch.Tick &&
            checkpoint.Sums.count(part) != 0)
            return true;
    return false;
}

std::vector<TFieldDifference> Differences(const std::string& part, const std::vector<TStateField>& before,
                                          const std::vector<TStateField>& now, std::size_t most) {
    // Fields are matched by name, so their order does not matter, but a name must occur once in a
    // part. Those found in `now` are erased, which leaves the ones that vanished.
    std::map<std::string, std::string> old;
    for (const TStateField& field : before) old[field.Name] = field.Value;
    std::vector<TFieldDifference> found;
    for (const TStateField& field : now) {
        if (found.size() == most) return found;
        const auto was = old.find(field.Name);
        if (was == old.end())
            found.push_back({part, field.Name, "(none)", field.Value, false});
        else if (was->second != field.Value)
            found.push_back({part, field.Name, was->second, field.Value, false});
        if (was != old.end()) old.erase(was);
    }
    // What the last match had and the replay no longer has, in the order it had them.
    for (const TStateField& field : before) {
        if (found.size() == most) break;
        if (old.count(field.Name) != 0) found.push_back({part, field.Name, field.Value, "(none)", false});
    }
    return found;
}

} // namespace

// Needs a session prepared anew, not the one that met the mismatch, as it must stop at the last
// match first and then run on to the mismatch.
void DescribeFields(TReplaySession& session, const TReplay& replay, TReplayMismatch& mismatch,
                    std::size_t perPart) {
    if (mismatch.LastTick < 0 || !RunTo(session, replay, mismatch.LastTick)) return;
    const TStateFields before = GameStateFields(session.Root());
    if (!RunTo(session, replay, mismatch.Tick)) return;
    const TStateFields now = GameStateFields(session.Root());
    for (const std::string& part : mismatch.Parts) {
        const auto was = before.find(part);
        const auto is = now.find(part);
        if (was == before.end() || is == now.end()) continue; // the frame: a picture, no fields
        // The replay file holds sums, not field values. But the states agreed at the last match,
        // so if the recording did not change this part since then, the value seen there is also
        // the one recorded at the mismatch. Otherwise it is only the older value, and Describe
        // words it so.
        const bool kept = !RecordingChanged(replay, mismatch, part);
        for (TFieldDifference& field : Differences(part, was->second, is->second, perPart)) {
            field.RecordedKept = kept;
            mismatch.Fields.push_back(std::move(field));
        }
    }
}

} // namespace zentest
