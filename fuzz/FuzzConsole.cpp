// The console's input line: a typed line run through the interpreter, completed with Tab and cut
// into words, as the console does with what the player types.
#include "console/Console.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool created = [] {
        CreateConsole(nullptr);
        for (const char* name : {"loadmap", "god", "cmdlist", "give", "getxp"}) RegisterConsoleCommand(name);
        return true;
    }();
    (void)created;
    const std::string line(zen::fuzz::AsText(data, size));
    Console->Lines.Clear();
    Console->Input = line;
    if (!Console->Execute(line)) Console->Lines.Add(line);
    Console->CompleteCommand(line);
    for (int i = 0; i < 8; ++i) GetWord(line, i);
    return 0;
}
