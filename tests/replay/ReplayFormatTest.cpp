// The replay file: its text form read back as written, its run-length encoding, its faults,
// and a player that names the checkpoint and the part where a recording stops matching.
#include "tests/replay/ReplayFixture.h"
#include "tests/support/ReplayState.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zen::test {
namespace {

zentest::TTickInput Held(std::initializer_list<int> keys, int dx = 0, int dy = 0) {
    zentest::TTickInput input;
    for (int key : keys) input.Keys[static_cast<std::size_t>(key)] = true;
    input.MouseDX = dx;
    input.MouseDY = dy;
    return input;
}

zentest::TReplay Sample() {
    zentest::TReplay replay;
    replay.Source = "sample.steps";
    replay.Seed = 77;
    replay.CounterStart = 5;
    replay.Clock = 1234;
    replay.Every = 4;
    for (int i = 0; i < 5; ++i) replay.Ticks.push_back(Held({}));
    replay.Ticks.push_back(Held({28, 42}, 3, -2));
    replay.Ticks.back().Buttons[1] = true;
    plat::TBackendEvent escape;
    escape.Kind = plat::TEventKind::KeyDown;
    escape.VirtualKey = 27;
    escape.Shift = true;
    replay.Ticks.push_back(Held({1}));
    replay.Ticks.back().Events = {escape, plat::TBackendEvent{}};
    replay.Ticks.push_back(Held({1}));
    replay.Checkpoints.push_back({4, "", {{"player", "0000abcd"}, {"random", "12345678"}}, false});
    replay.Checkpoints.push_back({8, "end", {{"frame", "ffffffff"}}, true});
    return replay;
}

TEST(ReplayFormat, ReadsBackWhatItWrites) {
    const zentest::TReplay written = Sample();
    const std::string text = zentest::WriteReplay(written);
    const zentest::TReplay read = zentest::ParseReplay(text);
    EXPECT_EQ(read.Source, "sample.steps");
    EXPECT_EQ(read.Seed, 77u);
    EXPECT_EQ(read.CounterStart, 5u);
    EXPECT_EQ(read.Clock, 1234);
    EXPECT_EQ(read.Every, 4);
    ASSERT_EQ(read.Ticks.size(), written.Ticks.size());
    for (std::size_t i = 0; i < read.Ticks.size(); ++i) {
        EXPECT_TRUE(read.Ticks[i].SameSample(written.Ticks[i])) << "tick " << i;
        ASSERT_EQ(read.Ticks[i].Events.size(), written.Ticks[i].Events.size()) << "tick " << i;
    }
    EXPECT_EQ(read.Ticks[6].Events[0].VirtualKey, 27);
    EXPECT_TRUE(read.Ticks[6].Events[0].Shift);
    EXPECT_EQ(read.Ticks[6].Events[1].Kind, plat::TEventKind::Quit);
    ASSERT_EQ(read.Checkpoints.size(), 2u);
    EXPECT_EQ(read.Checkpoints[0].Sums, written.Checkpoints[0].Sums);
    EXPECT_EQ(read.Checkpoints[1].Label, "end");
    EXPECT_TRUE(read.Checkpoints[1].Frame);
    EXPECT_EQ(zentest::WriteReplay(read), text);
}

TEST(ReplayFormat, RunsOfTheSameInputShareALineUntilAnEventOrACheckpoint) {
    const std::string text = zentest::WriteReplay(Sample());
    // Five quiet ticks broken by the checkpoint at 4; the key-down starts its own run.
    EXPECT_NE(text.find("ticks 4\nat 4 - player=0000abcd random=12345678\nticks 1\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("ticks 1 keys 28,42 buttons 1 move 3 -2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("keydown 27 shift\nquit\nticks 2 keys 1\nat 8 end frame=ffffffff"), std::string::npos)
        << text;
}

TEST(ReplayFormat, AMalformedFileIsRefused) {
    const char* cases[] = {
        "replay 2\n",                 // another version
        "ticks 0\n",                  // a run without ticks
        "ticks 2 keys 256\n",         // no such scan code
        "ticks 1 wheel 3\n",          // no such field
        "ticks 1\nat 2 - player=1\n", // a checkpoint where the ticks are not
        "ticks 1\nat 1 - player\n",   // a part without its sum
        "keydown\n",                  // a key-down without its key
        "walk 3\n",                   // no such line
    };
    for (const char* text : cases) EXPECT_THROW(zentest::ParseReplay(text), std::runtime_error) << text;
}

// The main road's recording with one expected sum changed: the player stops at that checkpoint
// and names that part alone, the parts before it having matched.
TEST_F(ReplayRun, APlayerNamesTheCheckpointAndThePartThatDiffer) {
    zentest::TReplay replay = zentest::LoadReplay(ReplayPath("main_road"));
    auto changed = std::find_if(replay.Checkpoints.begin(), replay.Checkpoints.end(),
                                [](const zentest::TCheckpoint& c) { return c.Label == "picked-up"; });
    ASSERT_NE(changed, replay.Checkpoints.end());
    std::string& sum = changed->Sums["items"];
    ASSERT_FALSE(sum.empty()) << "the pickup changed the items";
    sum = sum == "00000000" ? "00000001" : "00000000";
    BeginRun(replay);
    const std::optional<zentest::TReplayMismatch> mismatch = zentest::PlayReplay(*session, replay);
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->Tick, changed->Tick);
    EXPECT_EQ(mismatch->Label, "picked-up");
    EXPECT_EQ(mismatch->Parts, std::vector<std::string>{"items"});
}

// The main road's recording with the key that opens the game menu after the level-up left out:
// the run differs at the next checkpoint, which names the level-up as the last match and, for
// each differing part, its first fields that differ with both values. The player's part, which
// the recording kept from the level-up on, shows the values the recorded run had.
TEST_F(ReplayRun, AMismatchNamesTheLastMatchAndTheFieldsThatDiffer) {
    const zentest::TReplay recorded = zentest::LoadReplay(ReplayPath("main_road"));
    zentest::TReplay replay = recorded;
    const auto levelUp = std::find_if(replay.Checkpoints.begin(), replay.Checkpoints.end(),
                                      [](const zentest::TCheckpoint& c) { return c.Label == "level-up"; });
    ASSERT_NE(levelUp, replay.Checkpoints.end());
    const zentest::TCheckpoint& next = *std::next(levelUp);
    ASSERT_EQ(next.Sums.count("player"), 0u) << "the recording keeps the player as he was";
    const auto tick = static_cast<std::size_t>(levelUp->Tick);
    ASSERT_EQ(replay.Ticks[tick].Events.size(), 1u) << "the Space key's key-down";
    replay.Ticks[tick].Events.clear();
    replay.Ticks[tick].Keys[57] = replay.Ticks[tick + 1].Keys[57] = false;

    BeginRun(replay);
    std::optional<zentest::TReplayMismatch> mismatch = zentest::PlayReplay(*session, replay);
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->Tick, next.Tick);
    EXPECT_EQ(mismatch->LastTick, levelUp->Tick);
    EXPECT_EQ(mismatch->LastLabel, "level-up");
    Describe(replay, *mismatch);
    const zentest::TStateFields replayed = zentest::GameStateFields(Root());

    // The recorded run at the same tick, for the values the player's fields must name.
    EndRun();
    BeginRun(recorded);
    while (session->Ticks() < next.Tick)
        session->Step(recorded.Ticks[static_cast<std::size_t>(session->Ticks())]);
    const zentest::TStateFields original = zentest::GameStateFields(Root());
    const auto valueIn = [](const zentest::TStateFields& fields,
                            const zentest::TFieldDifference& difference) {
        for (const zentest::TStateField& field : fields.at(difference.Part))
            if (field.Name == difference.Field) return field.Value;
        return std::string("(none)");
    };

    const std::string text = mismatch->Describe();
    EXPECT_NE(text.find("the last checkpoint that matched is at tick " + std::to_string(levelUp->Tick) +
                        " (checkpoint level-up)"),
              std::string::npos)
        << text;
    int playerFields = 0;
    for (const zentest::TFieldDifference& field : mismatch->Fields) {
        EXPECT_NE(field.Before, field.Replayed) << field.Field;
        EXPECT_EQ(field.Replayed, valueIn(replayed, field)) << field.Field;
        if (field.Part != "player") continue;
        ++playerFields;
        EXPECT_TRUE(field.RecordedKept) << field.Field;
        EXPECT_EQ(field.Before, valueIn(original, field)) << field.Field;
        EXPECT_NE(text.find("player: " + field.Field + ": recorded " + field.Before + ", replayed " +
                            field.Replayed),
                  std::string::npos)
            << text;
    }
    EXPECT_GT(playerFields, 0) << text;
}
} // namespace
} // namespace zen::test
