// A sound pack, loaded into the wave list as start-up loads it: every wave converted to the
// mixing rate.
#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioSources.h"
#include "platform/audio/DXSound.h"
#include "platform/audio/SoundPack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = zen::fuzz::ScratchFolder() + "input.pak";
    zen::fuzz::WriteBytes(path, zen::fuzz::AsText(data, size));
    std::vector<plat::TSoundPackEntry> entries;
    if (!plat::LoadSoundPack(path, entries)) return 0;
    for (const plat::TSoundPackEntry& entry : entries) {
        if (!plat::SourceRateValid(entry.SampleRate)) zen::fuzz::Broken("a loaded wave's rate is in range");
        const plat::TWaveData wave = plat::ConvertToMixRate(entry);
        // At the least rate a wave grows about eleven-fold, never more.
        if (wave.Samples.size() > entry.Samples.size() * 12 + 2)
            zen::fuzz::Broken("conversion stays bounded");
    }
    plat::TWaveCollection list;
    if (!list.LoadFromFile(path)) zen::fuzz::Broken("a pack that loads fills the list");
    return 0;
}
