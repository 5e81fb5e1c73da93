// The time from a tick's start to its present, one line a tick when the program is asked for
// it (ZEN_TICK_TIMING), so the real program can be measured in play. The lines are written a
// second's worth at a time, each batch closed by the process's CPU time: a write a tick would
// add its own system call to every tick measured. Off, the marks do nothing.
#pragma once

#include <ostream>

// Turns the lines on, written to `out`, and writes the first "cpu <microseconds>" line, the
// CPU time of all the process's threads so far; nullptr turns them off.
void StartTickTiming(std::ostream* out);

// The tick begins: the clock's reading is kept for its present.
void MarkTickStart();

// The frame was handed to the window: the first present after a tick's start adds
// "tick <start> <to present>", both in microseconds of the backend's monotonic counter.
// Later presents of the same tick (a loading screen's) add nothing. Once a second has passed
// since the last write, or the batch has grown long, the lines go out in one write that ends
// with a "cpu" line: the CPU time between two "cpu" lines is that of the ticks between them.
void MarkTickPresented();

// Writes the lines still held, with their "cpu" line, and turns the lines off.
void EndTickTiming();

// Off, with no tick started and no line held: as at program start.
void ResetTickTiming();
