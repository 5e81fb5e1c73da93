// A map file as a player shares it, loaded as the game start loads it.
#include "fuzz/FuzzProgram.h"
#include "game/MapLoader.h"

// The program starts before the first input, so its start-up counts toward no input's time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zen::fuzz::StartProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    zen::fuzz::BeginIteration(root);
    zen::fuzz::WriteBytes(root + "Maps/Fuzz/input.map", zen::fuzz::AsText(data, size));
    LoadMapOrReturnToMenu("Fuzz\\input");
    return 0;
}
