// The program the benchmarks run: the real one, headless, on a copy of the built game folder,
// so a run's log and settings stay out of the real one.
#pragma once

#include "tests/support/RunningProgram.h"

class TRunningProgram : public zentest::TRunningProgram {
public:
    TRunningProgram() : zentest::TRunningProgram("bench") {}
};
