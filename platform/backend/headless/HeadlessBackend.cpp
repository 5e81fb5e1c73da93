/*
 * Stands in for the machine by keeping everything in memory: injected input waits in a state and
 * an event queue until it is read, and output lands in public fields to inspect. A frame arrives
 * either whole through Present or in bands through the sink from BeginPresent, with Present
 * closing both. Only the row counts and the audio callback are guarded by mutexes.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

namespace plat {

int THeadlessBackend::OpenWindow(const TWindowSettings& settings) {
    // A forced failure leaves the settings and the open flag as they were.
    if (WindowFails) return 1;
    Window = settings;
    WindowOpen = true;
    return 0;
}

void THeadlessBackend::CloseWindow() {
    WindowOpen = false;
}

void THeadlessBackend::Present(const std::uint32_t* pixels, int width, int height,
                               const std::array<std::uint8_t, 256>& gammaRamp) {
    if (!taking_)
        LastPresented.assign(pixels,
                             pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Cleared for each frame, so one presented without BeginPresent is copied whole again.
    taking_ = false;
    LastGammaRamp = gammaRamp;
    ++PresentCount;
}

TRowSink THeadlessBackend::BeginPresent(int width, int height, const std::array<std::uint8_t, 256>&) {
    if (!TakeRows || width <= 0 || height <= 0) return {};
    taking_ = true;
    // Resized, not cleared: at an unchanged size the old pixels stay until a band overwrites them.
    LastPresented.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    LastRowsTaken.assign(static_cast<std::size_t>(height), 0);
    return [this, height](const std::uint32_t* rows, int frameWidth, int top, int bottom) {
        // Rows 2 to 4 of an 800-wide frame start at pixel 1600 and cover 1600 pixels.
        const std::size_t from = static_cast<std::size_t>(top) * static_cast<std::size_t>(frameWidth);
        const std::size_t count =
            static_cast<std::size_t>(bottom - top) * static_cast<std::size_t>(frameWidth);
        std::copy(rows, rows + count, LastPresented.begin() + static_cast<std::ptrdiff_t>(from));
        // Threads copy rows of their own, so only the shared counting is locked.
        const std::lock_guard<std::mutex> lock(rowsMutex_);
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
            ++LastRowsTaken[static_cast<std::size_t>(y)];
    };
}

bool THeadlessBackend::PollEvent(TBackendEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void THeadlessBackend::SampleInput(TInputSample& sample) {
    sample = state_;
    // Motion and presses belong to one sample and start over; held keys and buttons stay down
    // until released.
    state_.MouseDX = 0;
    state_.MouseDY = 0;
    state_.Presses = {};
}

void THeadlessBackend::WaitUntil(std::uint64_t counter) {
    // Time never runs backwards: a target already passed leaves the counter alone.
    CounterValue = std::max(CounterValue, counter);
}

bool THeadlessBackend::OpenAudio(int sampleRate, TAudioCallback callback) {
    std::lock_guard lock(audioMutex_);
    audio_ = std::move(callback);
    AudioRate = sampleRate;
    AudioOpen = true;
    return true;
}

void THeadlessBackend::CloseAudio() {
    // Waits for a PullAudio in progress, so the callback is not dropped while it runs.
    std::lock_guard lock(audioMutex_);
    audio_ = nullptr;
    AudioOpen = false;
}

void THeadlessBackend::ShowMessageBox(const std::string& caption, const std::string& text) {
    MessageBoxes.push_back({caption, text});
}

bool THeadlessBackend::OpenUrl(const std::string& url) {
    OpenedUrls.push_back(url);
    return true;
}

void THeadlessBackend::SetKey(int scanCode, bool down) {
    if (scanCode < 0 || scanCode >= 256) return;
    bool& key = state_.Keys[static_cast<std::size_t>(scanCode)];
    // Only the change from up to down counts: setting a held key down again adds no press.
    if (down && !key) state_.Presses.Add(scanCode);
    key = down;
}

void THeadlessBackend::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < 8) state_.MouseButtons[static_cast<std::size_t>(button)] = down;
}

void THeadlessBackend::MoveMouse(int dx, int dy) {
    state_.MouseDX += dx;
    state_.MouseDY += dy;
}

// Queues the event alone; the sampled key state changes only through SetKey.
void THeadlessBackend::QueueKeyDown(int virtualKey, bool repeat, bool shift, bool ctrl, bool alt) {
    TBackendEvent event;
    event.Kind = TEventKind::KeyDown;
    event.VirtualKey = virtualKey;
    event.Repeat = repeat;
    event.Shift = shift;
    event.Ctrl = ctrl;
    event.Alt = alt;
    events_.push_back(event);
}

void THeadlessBackend::QueueQuit() {
    // A default event is already a quit.
    events_.push_back(TBackendEvent{});
}

bool THeadlessBackend::PullAudio(std::int16_t* frames, int frameCount) {
    std::lock_guard lock(audioMutex_);
    if (!audio_) return false;
    // Runs under the audio lock, so the callback must not open, close or pull audio on this
    // backend.
    audio_(frames, frameCount);
    return true;
}

} // namespace plat
