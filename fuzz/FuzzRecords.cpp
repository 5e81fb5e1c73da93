// A survival map's records file, read as a survival game reads it, shown as the table the game
// draws, and written back: what was read is what the written file reads as.
#include "engine/Draw.h"
#include "fuzz/FuzzProgram.h"
#include "game/Survival.h"
#include "platform/system/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    zen::fuzz::BeginIteration(root);
    const std::string path = root + "Maps/Survive/Records/arena.rec";
    zen::fuzz::WriteBytes(path, zen::fuzz::AsText(data, size));
    LoadRecords(path);
    const TRecordsTable read = RecordsTable;
    BeginFrame(0);
    DrawSurvivalRecords();
    EndFrame();
    SaveRecords(path);
    LoadRecords(path);
    if (!(RecordsTable == read)) zen::fuzz::Broken("records written back read as they were read");
    return 0;
}
