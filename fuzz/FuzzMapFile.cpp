// A map file as a player shares it, loaded as the game start loads it.
#include "fuzz/FuzzProgram.h"
#include "game/MapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    zen::fuzz::BeginIteration(root);
    zen::fuzz::WriteBytes(root + "Maps/Fuzz/input.map", zen::fuzz::AsText(data, size));
    LoadMapOrReturnToMenu("Fuzz\\input");
    return 0;
}
