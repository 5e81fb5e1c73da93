#include "engine/Music.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/audio/FMod.h"
#include "platform/system/Files.h"

#include <exception>

int MusicModule = 0;
int MusicStream = 0;
int MapModule = 0;
int MapStream = 0;
TMapSoundContext MapSoundContext;

namespace {

// A failure inside the music library never stops the game: it is logged, and the state
// reached before the failing call stays.
template <typename Calls> void Guarded(Calls calls) {
    try {
        calls();
    } catch (const std::exception&) {
        WriteLog("FMod Error", true);
    }
}

// A stream the library reads but refuses for its values is a damaged file: the player who
// wonders why it stays silent finds it named in the log.
int OpenStream(const std::string& path, unsigned mode) {
    const int stream = plat::FSOUND_Stream_Open(path, mode, 0, 0);
    if (stream == 0 && plat::FSOUND_GetError() == plat::FMOD_ERR_FILE_BAD)
        WriteLog("Sound file (" + path + ") refused: its sample rate is out of range", true);
    return stream;
}

// A tracker module when the music library takes the file as one, else a stream in the
// given mode; the handles are set as the calls succeed.
void StartModuleOrStream(const std::string& path, unsigned streamMode, plat::FMusicModule& module,
                         plat::FSoundStream& stream) {
    module = plat::FMUSIC_LoadSong(path);
    if (module != 0) {
        plat::FMUSIC_PlaySong(module);
    } else {
        stream = OpenStream(path, streamMode);
        plat::FSOUND_Stream_Play(plat::FSOUND_FREE, stream);
    }
}

// The game keeps one map sound. The one a new sound replaces is stopped and freed at once, so
// a script that plays a sound on every tick holds one open file, not one for every call.
void ReleaseMapSound() {
    if (MapModule != 0) {
        plat::FMUSIC_StopSong(MapModule);
        plat::FMUSIC_FreeSong(MapModule);
        MapModule = 0;
    }
    if (MapStream != 0) {
        plat::FSOUND_Stream_Stop(MapStream);
        MapStream = 0;
    }
}

} // namespace

void PlayMusicFile(const std::string& file) {
    Guarded([&] {
        const std::string path = GamePath + file;
        if (!plat::FileExists(path)) {
            WriteLog("File \"" + path + "\" not found!", true);
            return;
        }
        if (!PlayMusic) return;
        StartModuleOrStream(path, plat::FSOUND_LOOP_NORMAL, MusicModule, MusicStream);
    });
}

// Streams are left alone: they loop by their mode.
void KeepMusicPlaying() {
    Guarded([] {
        if (!PlayMusic) return;
        if (plat::FMUSIC_IsFinished(MusicModule) && !plat::FMUSIC_IsPlaying(MusicModule) && MusicModule != 0)
            plat::FMUSIC_PlaySong(MusicModule);
    });
}

void PauseMusic() {
    if (plat::FMUSIC_IsPlaying(MusicModule) && PlayMusic) {
        plat::FMUSIC_SetPaused(MusicModule, true);
    } else {
        plat::FMUSIC_SetPaused(MusicModule, false);
    }
}

void StopMusic() {
    Guarded([] {
        plat::FMUSIC_StopSong(MusicModule);
        plat::FMUSIC_FreeSong(MusicModule);
        plat::FSOUND_Stream_Stop(MusicStream);
        MusicStream = 0;
        MusicModule = 0;
    });
}

// The file is tested before the music setting, so a map that names a missing sound fails
// the same way with music off. Its name comes from a script and may not leave the map's
// folder.
void PlayMapSound(const std::string& file) {
    Guarded([&] {
        const std::string maps = GamePath + "maps\\";
        const std::string map = MapSoundContext.CurrentMap ? *MapSoundContext.CurrentMap : std::string();
        const std::string relative = map + "\\sounds\\" + file;
        const std::string path = plat::SafeJoin(maps, relative);
        if (!plat::FileExists(path)) {
            if (MapSoundContext.FileMissing)
                MapSoundContext.FileMissing("File not found!", "\"" + maps + relative + "\"");
            return;
        }
        if (!PlayMusic) return;
        ReleaseMapSound();
        StartModuleOrStream(path, plat::FSOUND_NORMAL, MapModule, MapStream);
    });
}

void StopMapSound() {
    Guarded([] {
        if (!PlayMusic) return;
        if (plat::FMUSIC_IsPlaying(MapModule)) {
            plat::FMUSIC_StopSong(MapModule);
            plat::FMUSIC_FreeSong(MapModule);
            MapModule = 0;
        } else {
            plat::FSOUND_Stream_Stop(MapStream);
        }
    });
}

void ResetMusic() {
    MusicModule = 0;
    MusicStream = 0;
    MapModule = 0;
    MapStream = 0;
}
