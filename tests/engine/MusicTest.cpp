/*
 * Checks music and map sounds by comparing the library calls recorded in plat::AudioRecord, the
 * handles in MusicModule, MusicStream, MapModule and MapStream, and the voices in the mixer. A
 * file is first tried as a module and, when that fails, opened as a stream. Time passes only when
 * a test calls Advance, so endings and repeats are reached without waiting. Tests clear the call
 * record just before the step they look at, because setup and earlier steps write to the same
 * record.
 */
#include "engine/Music.h"

#include "platform/audio/FMod.h"
#include "platform/audio/Mixer.h"
#include "platform/backend/headless/HeadlessAudio.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/GameCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zen::test {
namespace {

struct TBox {
    std::string Title;
    std::string Text;
};
// Lives outside the fixture so that the free function RecordBox can reach it; it therefore
// outlasts a test, and SetUp empties it.
std::vector<TBox> Boxes;

void RecordBox(const std::string& title, const std::string& text) {
    Boxes.push_back({title, text});
}

// The built game's menu piece and the first map's radio sound, in a scratch game folder whose
// mixer runs without a device and is pulled by hand.
class Music : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const std::string game = zentest::BuiltGameFolder();
        std::filesystem::create_directories(folder.Path() + "Music");
        std::filesystem::create_directories(folder.Path() + "maps/Campaign/aircrash/sounds");
        std::filesystem::copy_file(game + "Music/Menu.mic", folder.Path() + "Music/Menu.mic");
        // The same WAV also goes into the music folder, where it serves as the file that is no
        // module and has to be played as a stream.
        std::filesystem::copy_file(game + "Maps/Campaign/aircrash/sounds/radio.wav",
                                   folder.Path() + "Music/Radio.wav");
        std::filesystem::copy_file(game + "Maps/Campaign/aircrash/sounds/radio.wav",
                                   folder.Path() + "maps/Campaign/aircrash/sounds/radio.wav");
        ASSERT_TRUE(plat::FSOUND_Init(44100, 32, 0));
        ResetMusic();
        Boxes.clear();
        map = "Campaign\\aircrash";
        // The context keeps the address of the fixture's map string, so TearDown clears it before
        // that string is destroyed.
        MapSoundContext = {&map, RecordBox};
        // Comes last, so that the calls made while setting up do not appear in a test's expected
        // list.
        plat::AudioRecord.Calls.clear();
    }

    void TearDown() override {
        MapSoundContext = {};
        // The music state is reset while the library is still open; FSOUND_Close and the mixer's
        // stop follow.
        ResetMusic();
        plat::FSOUND_Close();
        plat::AudioMixer().Stop();
        EngineFixture::TearDown();
    }

    std::vector<std::string> Calls() const {
        std::vector<std::string> names;
        for (const plat::TAudioCall& c : plat::AudioRecord.Calls) names.push_back(c.Call);
        return names;
    }
    std::vector<std::string> Log() const { return LogMessages(folder.Path()); }
    // A failed ASSERT here leaves only this helper: the test is marked as failed but runs on.
    void Advance(int milliseconds) { ASSERT_TRUE(plat::AdvanceAudio(backend, milliseconds)); }

    std::string map;
};

TEST_F(Music, MusicOffStartsNothingButAMissingFileIsStillLogged) {
    const struct {
        const char* name;
        bool playMusic;
        const char* file;
        std::vector<std::string> calls;
        std::vector<std::string> log;
    } cases[] = {
        {"on, a module", true, "Music\\Menu.mic", {"FMUSIC_LoadSong", "FMUSIC_PlaySong"}, {}},
        {"off, a module", false, "Music\\Menu.mic", {}, {}},
        {"on, missing",
         true,
         "Music\\Game.mic",
         {},
         {"File \"" + folder.Path() + "Music\\Game.mic\" not found!"}},
        {"off, missing",
         false,
         "Music\\Game.mic",
         {},
         {"File \"" + folder.Path() + "Music\\Game.mic\" not found!"}},
    };
    for (const auto& c : cases) {
        // Stops the module of the previous case before the record is cleared, so its stop calls
        // are not counted for this case. The log is removed for the same reason.
        StopMusic();
        plat::AudioRecord.Calls.clear();
        std::filesystem::remove(folder.Path() + "Log.txt");
        PlayMusic = c.playMusic;
        PlayMusicFile(c.file);
        EXPECT_EQ(Calls(), c.calls) << c.name;
        EXPECT_EQ(Log(), c.log) << c.name;
        // A module handle is expected in exactly those cases that expect library calls.
        EXPECT_EQ(MusicModule != 0, !c.calls.empty()) << c.name;
    }
}

TEST_F(Music, AModuleIsRestartedWhenItHasFinished) {
    PlayMusicFile("Music\\Menu.mic");
    ASSERT_NE(MusicModule, 0);
    EXPECT_TRUE(plat::FMUSIC_IsPlaying(MusicModule));
    KeepMusicPlaying();
    // The check for the end is the last call recorded, so no FMUSIC_PlaySong came after it.
    EXPECT_EQ(plat::AudioRecord.Calls.back().Call, "FMUSIC_IsFinished") << "still playing: not started again";
    int waited = 0;
    // Steps through the piece a second at a time. The bound of 600 steps ends the loop even if the
    // module never finishes.
    while (!plat::FMUSIC_IsFinished(MusicModule) && waited < 600'000) {
        Advance(1000);
        waited += 1000;
    }
    ASSERT_TRUE(plat::FMUSIC_IsFinished(MusicModule)) << "the piece ends within ten minutes";
    plat::AudioRecord.Calls.clear();
    KeepMusicPlaying();
    EXPECT_EQ(plat::AudioRecord.Calls.back(), (plat::TAudioCall{"FMUSIC_PlaySong", "", MusicModule, 1}));
    EXPECT_TRUE(plat::FMUSIC_IsPlaying(MusicModule));
}

TEST_F(Music, AFileThatIsNoModuleLoopsAsAStreamAndIsNeverRestarted) {
    PlayMusicFile("Music\\Radio.wav");
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"FMUSIC_LoadSong", "FSOUND_Stream_Open", "FSOUND_Stream_Play"}));
    EXPECT_EQ(MusicModule, 0);
    EXPECT_NE(MusicStream, 0);
    // Eight seconds is more than two lengths of the sound, so a voice still present must have
    // started over.
    Advance(8000); // the sound lasts under four seconds
    EXPECT_EQ(plat::AudioMixer().MusicVoiceCount(), 1) << "it repeats by its mode";
    plat::AudioRecord.Calls.clear();
    KeepMusicPlaying();
    for (const std::string& call : Calls()) EXPECT_NE(call, "FMUSIC_PlaySong");
    StopMusic();
    // After the stop there is neither module nor stream, and still nothing may be started.
    KeepMusicPlaying();
    for (const std::string& call : Calls()) EXPECT_NE(call, "FMUSIC_PlaySong");
}

// The built radio sound with its rate field set to 2^31 - 1 Hz: the library refuses it and the
// log names the file, for music and map sounds alike.
TEST_F(Music, AStreamWithAnAbsurdSampleRateIsRefusedAndNamed) {
    for (const char* file : {"Music/Radio.wav", "maps/Campaign/aircrash/sounds/radio.wav"}) {
        std::string bytes = folder.ReadFile(file);
        ASSERT_GT(bytes.size(), 28u);
        ASSERT_EQ(bytes.substr(12, 4), "fmt ");
        // With "fmt " at offset 12, its 4-byte size, 2-byte format and 2-byte channel count put
        // the sample rate at 12 + 4 + 4 + 2 + 2 = 24. The field is little-endian, so the 7F goes
        // last. The size check above makes sure that bytes 24 to 27 exist.
        bytes.replace(24, 4, "\xFF\xFF\xFF\x7F");
        std::ofstream(folder.Path() + file, std::ios::binary | std::ios::trunc) << bytes;
    }
    PlayMusicFile("Music\\Radio.wav");
    EXPECT_EQ(MusicStream, 0);
    PlayMapSound("radio.wav");
    EXPECT_EQ(MapStream, 0);
    const std::vector<std::string> expected = {
        "Sound file (" + folder.Path() + "Music\\Radio.wav) refused: its sample rate is out of range",
        "Sound file (" + folder.Path() +
            "maps\\Campaign\\aircrash\\sounds\\radio.wav) refused: its sample "
            "rate is out of range"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(Music, StopMusicTwiceIsHarmlessAndRunsWithMusicOff) {
    PlayMusicFile("Music\\Menu.mic");
    // Kept because StopMusic sets MusicModule to 0, and the expected calls need the old handle.
    const int module = MusicModule;
    plat::AudioRecord.Calls.clear();
    StopMusic();
    // The stream is stopped even though none was opened, hence the handle 0 in the third call. The
    // second StopMusic makes the same three calls with nothing left to stop.
    EXPECT_EQ(plat::AudioRecord.Calls, (std::vector<plat::TAudioCall>{{"FMUSIC_StopSong", "", module, 1},
                                                                      {"FMUSIC_FreeSong", "", module, 1},
                                                                      {"FSOUND_Stream_Stop", "", 0, 0}}));
    EXPECT_EQ(MusicModule, 0);
    EXPECT_EQ(MusicStream, 0);
    EXPECT_FALSE(plat::FMUSIC_IsPlaying(module));
    plat::AudioRecord.Calls.clear();
    PlayMusic = false;
    StopMusic();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"FMUSIC_StopSong", "FMUSIC_FreeSong", "FSOUND_Stream_Stop"}));
    EXPECT_EQ(MusicModule, 0);
    EXPECT_TRUE(Log().empty()) << "no FMod Error";
}

TEST_F(Music, PauseHoldsAPlayingModuleAndOtherwiseReleasesIt) {
    PlayMusicFile("Music\\Menu.mic");
    // PauseMusic decides by whether the module is playing, and a paused one does not count as
    // playing. Repeated calls therefore switch between holding and releasing.
    PauseMusic();
    EXPECT_FALSE(plat::FMUSIC_IsPlaying(MusicModule));
    PauseMusic();
    EXPECT_TRUE(plat::FMUSIC_IsPlaying(MusicModule)) << "paused is not playing, so the second call releases";
    PauseMusic();
    PlayMusic = false;
    PauseMusic();
    EXPECT_TRUE(plat::FMUSIC_IsPlaying(MusicModule)) << "with music off the pause is released";
}

TEST_F(Music, AMissingMapSoundIsAMapErrorWithMusicOnOrOff) {
    const struct {
        const char* name;
        bool playMusic;
        std::string file;
    } cases[] = {
        {"music on", true, "boom.wav"},
        {"music off", false, "boom.wav"},
        {"a name that leaves the map's folder", true, "..\\..\\..\\Music\\Menu.mic"},
    };
    for (const auto& c : cases) {
        Boxes.clear();
        plat::AudioRecord.Calls.clear();
        PlayMusic = c.playMusic;
        PlayMapSound(c.file);
        // An ASSERT, because the lines below index Boxes[0] and an empty list must end the test
        // here.
        ASSERT_EQ(Boxes.size(), 1u) << c.name;
        EXPECT_EQ(Boxes[0].Title, "File not found!");
        EXPECT_EQ(Boxes[0].Text, "\"" + folder.Path() + "maps\\Campaign\\aircrash\\sounds\\" + c.file + "\"");
        EXPECT_TRUE(plat::AudioRecord.Calls.empty()) << c.name;
        EXPECT_EQ(MapModule, 0);
    }
}

TEST_F(Music, AMapSoundPlaysOnceAndStopsOnlyWithMusicOn) {
    PlayMusic = false;
    PlayMapSound("radio.wav");
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(plat::AudioRecord.Calls.empty());

    PlayMusic = true;
    // The file on disk is radio.wav: it is found in any case, while the path handed to the library
    // keeps the spelling of the request.
    PlayMapSound("RADIO.WAV");
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"FMUSIC_LoadSong", "FSOUND_Stream_Open", "FSOUND_Stream_Play"}));
    EXPECT_NE(MapStream, 0);
    EXPECT_EQ(plat::AudioRecord.Calls[0].Name, folder.Path() + "maps\\Campaign\\aircrash\\sounds\\RADIO.WAV");
    Advance(500);
    EXPECT_EQ(plat::AudioMixer().MusicVoiceCount(), 1);
    plat::AudioRecord.Calls.clear();
    PlayMusic = false;
    StopMapSound();
    EXPECT_TRUE(plat::AudioRecord.Calls.empty()) << "with music off the map sound is not stopped";
    PlayMusic = true;
    StopMapSound();
    EXPECT_EQ(plat::AudioRecord.Calls.back(), (plat::TAudioCall{"FSOUND_Stream_Stop", "", MapStream, 1}));

    PlayMapSound("radio.wav");
    Advance(8000);
    // The sound lasts under four seconds, so after eight its voice is gone; the same file played
    // as music would still be repeating.
    EXPECT_EQ(plat::AudioMixer().MusicVoiceCount(), 0) << "a map sound plays once";
}

// One map sound at a time: a new one stops and frees the one before it, module or stream,
// whatever the new one is.
TEST_F(Music, ANewMapSoundReplacesTheOneBefore) {
    // Puts a module among the map's sounds, so that both kinds can take either place in a pair.
    std::filesystem::copy_file(folder.Path() + "Music/Menu.mic",
                               folder.Path() + "maps/Campaign/aircrash/sounds/tune.mic");
    const struct {
        const char* name;
        const char* first;
        const char* second;
        std::vector<std::string> release;
    } cases[] = {
        {"a stream after a stream", "radio.wav", "radio.wav", {"FSOUND_Stream_Stop"}},
        {"a stream after a module", "tune.mic", "radio.wav", {"FMUSIC_StopSong", "FMUSIC_FreeSong"}},
        {"a module after a stream", "radio.wav", "tune.mic", {"FSOUND_Stream_Stop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayMapSound(c.first);
        // The first sound is either a module or a stream, and its kind is told by which handle is
        // set.
        const int handle = MapModule != 0 ? MapModule : MapStream;
        plat::AudioRecord.Calls.clear();
        PlayMapSound(c.second);
        std::vector<std::string> release;
        for (const plat::TAudioCall& call : plat::AudioRecord.Calls)
            if (call.Handle == handle && call.Call != "FMUSIC_IsPlaying") release.push_back(call.Call);
        EXPECT_EQ(release, c.release);
        Advance(100);
        EXPECT_EQ(plat::AudioMixer().MusicVoiceCount(), 1) << "only the new sound plays";
        // One live source when the new sound is a stream, none when it is a module: a replaced
        // stream must be freed, not just silenced.
        EXPECT_EQ(plat::TStreamSource::LiveCount(), MapStream != 0 ? 1 : 0);
        StopMapSound();
        // Clears both handles by hand, so that the next case cannot pick up a module handle left
        // from this one.
        MapModule = MapStream = 0;
        Advance(100);
    }
}

} // namespace
} // namespace zen::test
