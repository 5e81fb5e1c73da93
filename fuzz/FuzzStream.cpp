// A streamed sound file (WAV, Ogg Vorbis, FLAC) as the music and the map sounds play it. The
// first byte's low bit chooses a looped stream, as the music opens them.
#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioSources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool looped = (data[0] & 1) != 0;
    const std::string path = zen::fuzz::ScratchFolder() + "input.snd";
    zen::fuzz::WriteBytes(path, zen::fuzz::AsText(data + 1, size - 1));
    const std::unique_ptr<plat::TStreamSource> stream = plat::TStreamSource::Open(path, looped);
    if (!stream) return 0;
    // Half a second, in the mixer's blocks.
    std::vector<std::int16_t> stereo(2 * 512);
    for (int block = 0; block < 43; ++block) {
        if (stream->Render(stereo.data(), 512) < 512) break;
    }
    return 0;
}
