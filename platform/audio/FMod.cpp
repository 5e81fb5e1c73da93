/*
 * Keeps the game thread's handle tables for modules and streams, and turns calls on them into
 * commands for the mixer. A table entry and the mixer share one voice through a shared_ptr, so
 * either side may let go first. News travels back only through the voice's EndedPlay, which the
 * audio thread writes and the queries here compare with the entry's own count of starts. Stops and
 * pauses are remembered in the entry, because the voice's own flags belong to the audio thread.
 */
#include "platform/audio/FMod.h"

#include "platform/audio/Mixer.h"
#include "platform/backend/Backend.h"
#include "platform/system/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

namespace plat {
namespace {

struct TModuleEntry {
    std::shared_ptr<TMusicVoice> Voice;
    std::uint32_t Plays = 0; // starts so far; the mixer reports which of them ended
    bool Stopped = false;
    bool Paused = false;

    // Comparing with the latest start keeps an old end from counting: after play 1 ends, EndedPlay
    // is 1; a restart makes Plays 2, so this is false until the second run ends too. The acquire
    // pairs with the mixer's release store.
    bool Ended() const { return Plays > 0 && Voice->EndedPlay.load(std::memory_order_acquire) == Plays; }
};

struct TStreamEntry {
    std::shared_ptr<TMusicVoice> Voice;
    // Set by the first play, so a stream is posted to the mixer at most once.
    bool Played = false;
};

// The handle tables of the game thread. The audio thread sees the voices only through
// commands.
std::map<int, TModuleEntry> modules;
std::map<int, TStreamEntry> streams;
int lastHandle = 0;
int lastError = FMOD_ERR_NONE;

// Handles are never given twice; once the last one is spent, loads and opens report failure.
int NewHandle() {
    // Testing before the increment avoids signed overflow; 0 doubles as the "none" handle.
    return lastHandle == std::numeric_limits<int>::max() ? 0 : ++lastHandle;
}

TModuleEntry* FindModule(FMusicModule handle) {
    const auto it = modules.find(handle);
    return it == modules.end() ? nullptr : &it->second;
}

// A stream that ran to its end has already lost its decoder on the audio side; its handle
// dies with it, so the table never grows with the map sounds of a long session.
void ForgetEndedStreams() {
    // Streams are only ever posted as play 1, so any nonzero value means that single play is over.
    std::erase_if(streams, [](const auto& item) {
        return item.second.Voice->EndedPlay.load(std::memory_order_acquire) != 0;
    });
}

// The command takes its own reference to the voice, so the caller may erase its table entry right
// after posting.
void PostMusic(TMixOp op, const std::shared_ptr<TMusicVoice>& voice, std::uint32_t play = 0,
               bool flag = false) {
    TMixCommand command;
    command.Op = op;
    command.Music = voice;
    command.Play = play;
    command.Flag = flag;
    AudioMixer().Post(std::move(command));
}

bool Record(const char* call, int handle, bool result) {
    AudioRecord.Add(call, "", handle, result ? 1 : 0);
    return result;
}

} // namespace

bool FSOUND_Init(int /*mixRate*/, int /*maxChannels*/, unsigned /*flags*/) {
    if (!Backend().SoundAvailable()) return Record("FSOUND_Init", 0, false);
    AudioMixer().Start(Backend());
    return Record("FSOUND_Init", 0, true);
}

void FSOUND_Close() {
    Record("FSOUND_Close", 0, true);
    // Voices still sounding survive this, held by the mixer until it takes the command below. The
    // handle counter is not reset, so handles from before the close stay unknown.
    modules.clear();
    streams.clear();
    TMixCommand command;
    command.Op = TMixOp::StopAllMusic;
    AudioMixer().Post(std::move(command));
}

FMusicModule FMUSIC_LoadSong(const std::string& path) {
    const std::optional<std::string> real = ResolvePath(path);
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<TModuleSource> source;
    if (real && ReadFileBytes(*real, bytes)) source = TModuleSource::Load(bytes);
    // A number is drawn only for a loaded module, so failed loads use up none.
    const int handle = source ? NewHandle() : 0;
    if (handle) {
        auto voice = std::make_shared<TMusicVoice>();
        voice->Module = std::move(source);
        modules[handle].Voice = std::move(voice);
    }
    AudioRecord.Add("FMUSIC_LoadSong", path, handle, handle);
    return handle;
}

bool FMUSIC_PlaySong(FMusicModule module) {
    TModuleEntry* entry = FindModule(module);
    if (entry) {
        // The new number travels with the command and comes back in EndedPlay when this run
        // reaches its end.
        ++entry->Plays;
        entry->Stopped = false;
        entry->Paused = false;
        PostMusic(TMixOp::PlayMusic, entry->Voice, entry->Plays);
    }
    return Record("FMUSIC_PlaySong", module, entry != nullptr);
}

bool FMUSIC_StopSong(FMusicModule module) {
    TModuleEntry* entry = FindModule(module);
    if (entry) {
        // The module stays loaded and can be played again. The flag also hides an end the audio
        // thread reports before it takes the stop, so a stopped song never counts as finished.
        entry->Stopped = true;
        PostMusic(TMixOp::StopMusic, entry->Voice);
    }
    return Record("FMUSIC_StopSong", module, entry != nullptr);
}

bool FMUSIC_FreeSong(FMusicModule module) {
    const auto it = modules.find(module);
    const bool known = it != modules.end();
    if (known) {
        PostMusic(TMixOp::StopMusic, it->second.Voice);
        modules.erase(it);
    }
    return Record("FMUSIC_FreeSong", module, known);
}

bool FMUSIC_IsPlaying(FMusicModule module) {
    const TModuleEntry* entry = FindModule(module);
    // The states are told apart by the entry alone, so a play shows as playing at once, even
    // before the audio thread has taken the command. A paused song is neither playing nor
    // finished.
    const bool playing = entry && entry->Plays > 0 && !entry->Stopped && !entry->Paused && !entry->Ended();
    return Record("FMUSIC_IsPlaying", module, playing);
}

bool FMUSIC_IsFinished(FMusicModule module) {
    const TModuleEntry* entry = FindModule(module);
    return Record("FMUSIC_IsFinished", module, entry && !entry->Stopped && entry->Ended());
}

bool FMUSIC_SetPaused(FMusicModule module, bool paused) {
    TModuleEntry* entry = FindModule(module);
    if (entry) {
        // Lasts until the next call here or the next FMUSIC_PlaySong, which clears the pause on
        // both sides.
        entry->Paused = paused;
        PostMusic(TMixOp::PauseMusic, entry->Voice, 0, paused);
    }
    return Record("FMUSIC_SetPaused", module, entry != nullptr);
}

FSoundStream FSOUND_Stream_Open(const std::string& path, unsigned mode, int /*offset*/, int /*length*/) {
    ForgetEndedStreams();
    const std::optional<std::string> real = ResolvePath(path);
    std::unique_ptr<TStreamSource> source;
    bool refused = false;
    if (real) source = TStreamSource::Open(*real, (mode & FSOUND_LOOP_NORMAL) != 0, &refused);
    const int handle = source ? NewHandle() : 0;
    // A missing file leaves `refused` false and so gives FMOD_ERR_FILE_FORMAT, as does running out
    // of handles after a good open.
    lastError = handle ? FMOD_ERR_NONE : refused ? FMOD_ERR_FILE_BAD : FMOD_ERR_FILE_FORMAT;
    if (handle) {
        auto voice = std::make_shared<TMusicVoice>();
        voice->Stream = std::move(source);
        streams[handle].Voice = std::move(voice);
    }
    AudioRecord.Add("FSOUND_Stream_Open", path, handle, handle);
    return handle;
}

int FSOUND_GetError() {
    return lastError;
}

int FSOUND_Stream_Play(int channel, FSoundStream stream) {
    // Done before the lookup, so a stream that has already ended is unknown here and the call
    // gives -1.
    ForgetEndedStreams();
    const auto it = streams.find(stream);
    int result = -1;
    if (it != streams.end()) {
        // FSOUND_FREE gives 0; a definite channel, say 3, is simply given back as 3.
        result = channel == FSOUND_FREE ? 0 : channel;
        // Playing a stream that already plays leaves it where it is.
        if (!it->second.Played) PostMusic(TMixOp::PlayMusic, it->second.Voice, 1);
        it->second.Played = true;
    }
    AudioRecord.Add("FSOUND_Stream_Play", "", stream, result);
    return result;
}

bool FSOUND_Stream_Stop(FSoundStream stream) {
    ForgetEndedStreams();
    const auto it = streams.find(stream);
    const bool known = it != streams.end();
    if (known) {
        // Must come before the erase, which invalidates the iterator the voice is read through.
        PostMusic(TMixOp::StopMusic, it->second.Voice);
        streams.erase(it);
    }
    return Record("FSOUND_Stream_Stop", stream, known);
}

} // namespace plat
