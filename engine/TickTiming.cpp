#include "engine/TickTiming.h"

#include "platform/backend/Backend.h"

#include <cstdint>
#include <string>

namespace {

std::ostream* TimingOut = nullptr;
bool TickOpen = false;
std::uint64_t TickStart = 0;

// Counter readings in microseconds, without overflowing for any run length.
std::uint64_t Microseconds(std::uint64_t counter) {
    const std::uint64_t frequency = plat::Backend().CounterFrequency();
    return counter / frequency * 1'000'000 + counter % frequency * 1'000'000 / frequency;
}

} // namespace

void StartTickTiming(std::ostream* out) {
    TimingOut = out;
    TickOpen = false;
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
    // One write for the whole line, so it never interleaves with another stderr line.
    const std::string line =
        "tick " + std::to_string(Microseconds(TickStart)) + ' ' + std::to_string(elapsed) + '\n';
    TimingOut->write(line.data(), static_cast<std::streamsize>(line.size()));
}

void ResetTickTiming() {
    TimingOut = nullptr;
    TickOpen = false;
    TickStart = 0;
}
