// The one seam between the platform layer and the machine: window and presenting, events,
// raw input, clocks, the audio device, the message box and opening a web address.
// SDL stands behind it in the game (platform/backend/sdl), the headless backend in tests.
#pragma once

#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace plat {

struct TWindowSettings {
    std::string Caption;
    int Width = 800;
    int Height = 600;
    bool Windowed = true; // false: full screen on the desktop, the frame scaled and letterboxed
    bool VSync = false;
};

// The raw state of the devices at the moment of sampling.
struct TInputSample {
    std::array<bool, 256> Keys{};       // by keyboard scan code (set 1, E0-prefixed codes + 128)
    std::array<bool, 8> MouseButtons{}; // 0 left, 1 right, 2 middle, 3.. extra
    int MouseDX = 0;                    // relative motion since the previous sample
    int MouseDY = 0;
    TKeyPresses Presses; // since the previous sample
};

enum class TEventKind { KeyDown, Quit };

struct TBackendEvent {
    TEventKind Kind = TEventKind::Quit;
    int VirtualKey = 0; // Windows virtual-key code (Esc 27, Space 32, F1 112, ...)
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Repeat = false;
};

// Takes rows [top, bottom) of a frame `width` pixels wide as soon as they are final: `rows` is
// the first pixel of row `top`, each row `width` pixels after the one above. The rows may be the
// frame's own or a band's alone. May be called from several drawing threads at once, each with
// rows of its own.
using TRowSink = std::function<void(const std::uint32_t* rows, int width, int top, int bottom)>;

// Fills frameCount interleaved stereo frames of signed 16-bit samples. Runs on the audio thread.
using TAudioCallback = std::function<void(std::int16_t* frames, int frameCount)>;

class IBackend {
public:
    virtual ~IBackend() = default;

    // Whether the display and the sound system can start at all, before any window or device
    // is opened. A machine without a sound card still has a sound system: it mixes in silence.
    virtual bool VideoAvailable() { return true; }
    virtual bool SoundAvailable() { return true; }

    virtual int OpenWindow(const TWindowSettings& settings) = 0; // 0 = ok
    virtual void CloseWindow() = 0;
    // 800×600 pixels of 0xAABBGGRR, rows top-down; the ramp maps each colour channel for display.
    virtual void Present(const std::uint32_t* pixels, int width, int height,
                         const std::array<std::uint8_t, 256>& gammaRamp) = 0;
    // Before the frame's last commands are drawn: a backend that can take the frame band by band,
    // while each band is still in the drawing core's cache, returns where to hand the rows. Every
    // row then goes to it exactly once before Present, which no longer reads the pixels. Empty:
    // Present takes the whole frame.
    virtual TRowSink BeginPresent(int /*width*/, int /*height*/,
                                  const std::array<std::uint8_t, 256>& /*gammaRamp*/) {
        return {};
    }

    virtual bool PollEvent(TBackendEvent& event) = 0;
    virtual void SampleInput(TInputSample& sample) = 0;

    virtual std::uint64_t Counter() = 0; // high-resolution performance counter
    virtual std::uint64_t CounterFrequency() = 0;
    virtual void WaitUntil(std::uint64_t counter) = 0; // sleeps until then, a second at most
    virtual std::time_t Now() = 0;                     // wall clock for local time

    // Opens the audio device at the given rate, stereo, signed 16-bit. False: no device.
    virtual bool OpenAudio(int sampleRate, TAudioCallback callback) = 0;
    virtual void CloseAudio() = 0;

    virtual void ShowMessageBox(const std::string& caption, const std::string& text) = 0; // blocks
    virtual bool OpenUrl(const std::string& url) = 0; // never through a shell
};

// The backend in use. Until one is set, a quiet stand-in answers: no window, no audio
// device, the real clocks, no events.
IBackend& Backend();
void SetBackend(IBackend* backend); // not owned; nullptr restores the stand-in

} // namespace plat
