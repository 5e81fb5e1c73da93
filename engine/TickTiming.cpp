#include "engine/TickTiming.h"

#include "platform/backend/Backend.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace {

// A batch stays below the 4 KB a pipe takes in one piece, so it never interleaves with
// another stderr line; at 33 ticks a second the second's worth comes first.
constexpr std::size_t kMostHeldLines = 100;

std::ostream* TimingOut = nullptr;
bool TickOpen = false;
std::uint64_t TickStart = 0;
std::uint64_t LastWrite = 0; // counter reading at the last batch written
std::string Held;
std::size_t HeldLines = 0;

// Counter readings in microseconds, without overflowing for any run length.
std::uint64_t Microseconds(std::uint64_t counter) {
    const std::uint64_t frequency = plat::Backend().CounterFrequency();
    return counter / frequency * 1'000'000 + counter % frequency * 1'000'000 / frequency;
}

std::uint64_t ProcessCpuMicroseconds() {
    const std::clock_t used = std::clock();
    if (used == static_cast<std::clock_t>(-1)) return 0;
    return static_cast<std::uint64_t>(used) * 1'000'000 / CLOCKS_PER_SEC;
}

void WriteHeld() {
    Held += "cpu " + std::to_string(ProcessCpuMicroseconds()) + '\n';
    TimingOut->write(Held.data(), static_cast<std::streamsize>(Held.size()));
    TimingOut->flush();
    Held.clear();
    HeldLines = 0;
    LastWrite = plat::Backend().Counter();
}

} // namespace

void StartTickTiming(std::ostream* out) {
    ResetTickTiming();
    TimingOut = out;
    if (TimingOut) WriteHeld();
}

void MarkTickStart() {
    if (!TimingOut) return;
    TickStart = plat::Backend().Counter();
    TickOpen = true;
}

void MarkTickPresented() {
    if (!TimingOut || !TickOpen) return;
    const std::uint64_t now = plat::Backend().Counter();
    TickOpen = false;
    const std::uint64_t elapsed = now >= TickStart ? Microseconds(now - TickStart) : 0;
    Held += "tick " + std::to_string(Microseconds(TickStart)) + ' ' + std::to_string(elapsed) + '\n';
    ++HeldLines;
    const bool secondPassed = now >= LastWrite && now - LastWrite >= plat::Backend().CounterFrequency();
    if (secondPassed || HeldLines >= kMostHeldLines) WriteHeld();
}

void EndTickTiming() {
    if (TimingOut && HeldLines > 0) WriteHeld();
    ResetTickTiming();
}

void ResetTickTiming() {
    TimingOut = nullptr;
    TickOpen = false;
    TickStart = 0;
    LastWrite = 0;
    Held.clear();
    HeldLines = 0;
}
