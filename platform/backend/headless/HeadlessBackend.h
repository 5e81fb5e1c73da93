// The backend of tests and CI: no window and no audio device. Input is injected, the clocks
// are set by hand, presented frames are kept in memory, and message boxes and opened web
// addresses are recorded instead of shown.
#pragma once

#include "platform/backend/Backend.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

class THeadlessBackend final : public IBackend {
public:
    struct TMessageBox {
        std::string Caption;
        std::string Text;
    };

    // IBackend
    bool VideoAvailable() override { return !VideoFails; }
    bool SoundAvailable() override { return !SoundFails; }
    int OpenWindow(const TWindowSettings& settings) override;
    void CloseWindow() override;
    void Present(const std::uint32_t* pixels, int width, int height,
                 const std::array<std::uint8_t, 256>& gammaRamp) override;
    // Takes the frame band by band into LastPresented, as the real window does (unless TakeRows is
    // off): a row never handed over keeps what the last frame showed there.
    TRowSink BeginPresent(int width, int height, const std::array<std::uint8_t, 256>& gammaRamp) override;
    bool PollEvent(TBackendEvent& event) override;
    void SampleInput(TInputSample& sample) override;
    std::uint64_t Counter() override { return CounterValue; }
    std::uint64_t CounterFrequency() override { return 1'000'000'000; }
    void WaitUntil(std::uint64_t counter) override; // advances the virtual counter, never sleeps
    std::time_t Now() override { return Time; }
    bool OpenAudio(int sampleRate, TAudioCallback callback) override;
    void CloseAudio() override;
    void ShowMessageBox(const std::string& caption, const std::string& text) override;
    bool OpenUrl(const std::string& url) override;

    // Injection: the state is seen by the next SampleInput. A key that goes down is also a press
    // of that sample, even when it is up again before it.
    void SetKey(int scanCode, bool down);
    void SetMouseButton(int button, bool down);
    void MoveMouse(int dx, int dy); // accumulates until the next sample
    void QueueKeyDown(int virtualKey, bool repeat = false, bool shift = false, bool ctrl = false,
                      bool alt = false);
    void QueueQuit();

    // Audio without a device: pulls frames from the mixer as the device would.
    // Returns false when no audio was opened.
    bool PullAudio(std::int16_t* frames, int frameCount);

    std::uint64_t CounterValue = 0;
    std::time_t Time = 0;

    // Failures a test can force: no display at all, no sound system, no window.
    bool VideoFails = false;
    bool SoundFails = false;
    bool WindowFails = false;

    bool WindowOpen = false;
    TWindowSettings Window;
    int PresentCount = 0;
    std::vector<std::uint32_t> LastPresented; // the last frame handed to Present
    bool TakeRows = true;
    std::vector<int> LastRowsTaken; // how often each row of the last frame was handed over
    std::array<std::uint8_t, 256> LastGammaRamp{};
    std::vector<TMessageBox> MessageBoxes;
    std::vector<std::string> OpenedUrls;
    bool AudioOpen = false;
    int AudioRate = 0;

private:
    TInputSample state_{};
    std::deque<TBackendEvent> events_;
    bool taking_ = false; // the frame being presented comes band by band
    std::mutex rowsMutex_;
    TAudioCallback audio_;
    std::mutex audioMutex_;
};

} // namespace plat
