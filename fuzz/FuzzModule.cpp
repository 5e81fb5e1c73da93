// A tracker module as the music plays it: loaded whole, rendered, rewound and rendered again.
#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioSources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<plat::TModuleSource> module = plat::TModuleSource::Load({data, data + size});
    if (!module) return 0;
    std::vector<std::int16_t> stereo(2 * 1024);
    for (int block = 0; block < 8; ++block)
        if (module->Render(stereo.data(), 1024) < 1024) break;
    module->Rewind();
    module->Render(stereo.data(), 1024);
    return 0;
}
