// The time from a tick's start to its present, written one line a tick when the program is
// asked for it (ZEN_TICK_TIMING), so the real program can be measured in play. Off, the marks
// do nothing.
#pragma once

#include <ostream>

// Turns the lines on, written to `out`; nullptr turns them off.
void StartTickTiming(std::ostream* out);

// The tick begins: the clock's reading is kept for its present.
void MarkTickStart();

// The frame was handed to the window: the first present after a tick's start writes
// "tick <start> <to present>", both in microseconds of the backend's monotonic counter.
// Later presents of the same tick (a loading screen's) write nothing.
void MarkTickPresented();

// Off, with no tick started: as at program start.
void ResetTickTiming();
