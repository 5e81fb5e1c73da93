// The music library calls the game makes, by their names and with their arguments: tracker
// modules (loaded whole, played once per start) and streamed files (WAV, Ogg Vorbis, FLAC),
// mixed by our mixer. Handles are positive, shared by modules and streams, never reused; 0 is
// none, and every call takes 0 or an unknown handle harmlessly. Game thread only.
#pragma once

#include <string>

namespace plat {

using FMusicModule = int;
using FSoundStream = int;

inline constexpr unsigned FSOUND_LOOP_NORMAL = 2; // the loop bit: the stream repeats by itself
inline constexpr unsigned FSOUND_NORMAL = 0x130;  // 16-bit, signed, mono, no loop bit: plays once
inline constexpr int FSOUND_FREE = -1;            // any free channel

// Starts the mixer: on the audio device, or on a silent output where there is none, so a
// machine without sound still runs the game. True.
bool FSOUND_Init(int mixRate, int maxChannels, unsigned flags);
// Stops and forgets every module and stream. The mixer stays up for the sound effects.
void FSOUND_Close();

// 0 when the file is missing or no tracker module, whatever its name ends with.
FMusicModule FMUSIC_LoadSong(const std::string& path);
// From the start, also after it finished; a module plays once and then reports finished.
bool FMUSIC_PlaySong(FMusicModule module);
bool FMUSIC_StopSong(FMusicModule module);
bool FMUSIC_FreeSong(FMusicModule module);
// Started, not stopped, not paused and not at its end.
bool FMUSIC_IsPlaying(FMusicModule module);
// Played to its end since its last start (and not stopped).
bool FMUSIC_IsFinished(FMusicModule module);
bool FMUSIC_SetPaused(FMusicModule module, bool paused);

// 0 when the file is missing or holds no audio the stream decoder reads. Of `mode` only the
// loop bit counts; the file's own header gives the sample format. `offset` and `length` are
// not used.
FSoundStream FSOUND_Stream_Open(const std::string& path, unsigned mode, int offset, int length);
// Why the last FSOUND_Stream_Open gave 0: FMOD_ERR_FILE_BAD for a file the decoder reads but
// whose values the mixer refuses (a sample rate out of range), FMOD_ERR_FILE_FORMAT for any
// other failure, FMOD_ERR_NONE after a success.
inline constexpr int FMOD_ERR_NONE = 0;
inline constexpr int FMOD_ERR_FILE_FORMAT = 10;
inline constexpr int FMOD_ERR_FILE_BAD = 12;
int FSOUND_GetError();
// The channel it plays on, or -1 for 0, an unknown handle or a stream that ended or was
// stopped. Channels are not tracked: the game only asks for a free one, given as 0.
int FSOUND_Stream_Play(int channel, FSoundStream stream);
// Silences the stream and frees its decoder; the handle is dead from then on.
bool FSOUND_Stream_Stop(FSoundStream stream);

} // namespace plat
