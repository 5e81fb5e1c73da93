// A bitmap font file, loaded as start-up loads the two fonts, then measured.
#include "fuzz/FuzzSupport.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = zen::fuzz::ScratchFolder() + "input.fnt";
    zen::fuzz::WriteBytes(path, zen::fuzz::AsText(data, size));
    plat::TPowerFont font(nullptr);
    if (font.LoadFromFile(path, plat::kTexFormatA8R8G8B8) != 0) return 0;
    std::string every(256, '\0');
    for (int i = 0; i < 256; ++i) every[static_cast<std::size_t>(i)] = static_cast<char>(i);
    font.TextWidth(every);
    font.TextHeight(every);
    font.TextOut(every, 0, 0, 0xFFFFFFFFu); // no renderer: measures and draws nothing
    return 0;
}
