// The targets that run the whole program start it before the first input, so its start-up
// counts toward no input's time.
#include "fuzz/FuzzProgram.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zen::fuzz::StartProgram();
    return 0;
}
