/*
 * Holds the process-wide pointer through which the rest of the program reaches its backend, and a
 * do-nothing backend that answers while that pointer is null. The pointer is a plain variable
 * without a lock, and SetBackend neither opens nor closes anything on the backend it replaces.
 */
#include "platform/backend/Backend.h"

#include <chrono>
#include <thread>

namespace plat {
namespace {

class TQuietBackend final : public IBackend {
public:
    // Nonzero means failure, so a caller learns that no window exists.
    int OpenWindow(const TWindowSettings&) override { return 1; }
    void CloseWindow() override {}
    void Present(const std::uint32_t*, int, int, const std::array<std::uint8_t, 256>&) override {}
    bool PollEvent(TBackendEvent&) override { return false; }
    void SampleInput(TInputSample& sample) override { sample = {}; }
    std::uint64_t Counter() override {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(
            duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
    }
    std::uint64_t CounterFrequency() override { return 1'000'000'000; }
    void WaitUntil(std::uint64_t counter) override {
        const std::uint64_t now = Counter();
        // The counter runs in nanoseconds, so the difference is the sleep itself; the comparison
        // keeps the unsigned subtraction from wrapping when the time has passed.
        if (counter > now) std::this_thread::sleep_for(std::chrono::nanoseconds(counter - now));
    }
    std::time_t Now() override { return std::time(nullptr); }
    bool OpenAudio(int, TAudioCallback) override { return false; }
    void CloseAudio() override {}
    void ShowMessageBox(const std::string&, const std::string&) override {}
    bool OpenUrl(const std::string&) override { return false; }
};

TQuietBackend quietBackend;
IBackend* current = nullptr;

} // namespace

IBackend& Backend() {
    return current ? *current : quietBackend;
}

void SetBackend(IBackend* backend) {
    current = backend;
}

} // namespace plat
