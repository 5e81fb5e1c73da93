// A script file of a map, run as a line of the map runs one (loadscript), then the ticks in
// which the timers, commands and boxes it set take effect. A bad argument is a "Script error!":
// no script ends the program.
#include "fuzz/FuzzProgram.h"
#include "game/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = zen::fuzz::StartProgram();
    const std::string& folder = zen::fuzz::BaseMapFolder();
    zen::fuzz::BeginIteration(root);
    zen::fuzz::WriteBytes(folder + "Scripts/fuzz.txt", zen::fuzz::AsText(data, size));
    zen::fuzz::StartScenario(zen::fuzz::kBaseScenario);
    if (TheMainForm().CurrentScreen == kScreenGame) RunScriptFile("fuzz");
    zen::fuzz::PlayAndLeave(3);
    if (plat::Application.Terminated()) zen::fuzz::Broken("a script does not end the program");
    return 0;
}
