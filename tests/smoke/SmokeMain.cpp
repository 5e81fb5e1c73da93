// A small program on the real backend: it opens the game's window, presents a known picture
// every tick through an inverting gamma ramp (or a plain one), and reports on stdout every key it sees, both
// as a key-down event and in the sampled key state. It ends on a quit event (SIGTERM in the
// test) through the normal shutdown, or by itself after a while so a broken run cannot hang.

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/input/PowerInput.h"
#include "platform/system/Application.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace plat;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Quadrant colours (0xAABBGGRR) chosen so that a swapped channel shows. The top-right one
// carries alpha 0, which the window must ignore.
constexpr TColor kTopLeft = MakeColor(200, 100, 30, 255);
constexpr TColor kTopRight = MakeColor(30, 200, 100, 0);
constexpr TColor kBottomLeft = MakeColor(100, 30, 200, 255);
constexpr TColor kBottomRight = MakeColor(250, 250, 250, 255);

std::vector<std::uint32_t> KnownPicture() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool left = x < kWidth / 2;
            const bool top = y < kHeight / 2;
            pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] =
                top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
        }
    return pixels;
}

std::array<std::uint8_t, 256> InvertingRamp() {
    std::array<std::uint8_t, 256> ramp{};
    for (int i = 0; i < 256; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    return ramp;
}

struct TSmokeForm : TForm {
    TPowerTimer PowerTimer{this};
    TTimer GiveUpTimer{this};
    TPowerInput Input;
    std::vector<std::uint32_t> Picture = KnownPicture();
    std::array<std::uint8_t, 256> Ramp = InvertingRamp();
    std::array<bool, 256> Reported{};
    std::array<int, 8> ReportedButtons{};
    TPoint Motion{};
    bool Ready = false;
    bool FullScreen = false;
    int ExitCode = 0;

    TSmokeForm(bool fullScreen, bool plain) : FullScreen(fullScreen) {
        if (plain)
            for (int i = 0; i < 256; ++i) Ramp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        Caption = "Zentharo smoke";
        OnCreate = [this] { Create(); };
        PowerTimer.OnProcess = [this] { Tick(); };
        OnKeyDown = [](int key, TShiftState) { std::cout << "keydown " << key << std::endl; };
        // Past the test's own time limit: a run left behind by a script that died ends by itself,
        // while a slow machine's run is never cut short.
        GiveUpTimer.Interval = 600000;
        GiveUpTimer.OnTimer = [this] {
            std::cout << "timeout" << std::endl;
            ExitCode = 2;
            Close();
        };
        OnDestroy = [] {
            Backend().CloseWindow();
            std::cout << "destroyed" << std::endl;
        };
    }

    void Create() {
        TWindowSettings window;
        window.Caption = Caption;
        window.Windowed = !FullScreen;
        if (Backend().OpenWindow(window) != 0 || Input.Initialize() != 0) {
            ExitCode = 4;
            Application.Terminate();
            return;
        }
        PowerTimer.MayProcess = true;
    }

    void Tick() {
        Input.Update();
        for (int code = 0; code < 256; ++code) {
            const bool down = Input.Keys[static_cast<std::size_t>(code)];
            if (down && !Reported[static_cast<std::size_t>(code)])
                std::cout << "scan " << code << ' ' << TPowerInput::KeyName(code) << std::endl;
            Reported[static_cast<std::size_t>(code)] = down;
        }
        ReportMouse();
        Backend().Present(Picture.data(), kWidth, kHeight, Ramp);
        if (!Ready) std::cout << "ready" << std::endl;
        Ready = true;
    }

    void ReportMouse() {
        for (std::size_t b = 0; b < Input.MouseButtons.size(); ++b) {
            if (Input.MouseButtons[b] && !ReportedButtons[b]) std::cout << "button " << b << std::endl;
            ReportedButtons[b] = Input.MouseButtons[b];
        }
        if (Input.MouseDelta == TPoint{}) return;
        Motion.X += Input.MouseDelta.X;
        Motion.Y += Input.MouseDelta.Y;
        std::cout << "motion " << Motion.X << ' ' << Motion.Y << std::endl;
    }
};

} // namespace

bool HasArgument(int argc, char** argv, const std::string& wanted) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == wanted) return true;
    return false;
}

// "--fullscreen": full screen on the desktop instead of the centred window.
// "--plain": the identity ramp instead of the inverting one.
int main(int argc, char** argv) {
    const bool fullScreen = HasArgument(argc, argv, "--fullscreen");
    const bool plain = HasArgument(argc, argv, "--plain");
    TSdlBackend sdl;
    if (!sdl.Start()) {
        std::cerr << "smoke: no display: " << sdl.Error() << '\n';
        return 3;
    }
    SetBackend(&sdl);
    int exitCode = 0;
    {
        TSmokeForm form(fullScreen, plain);
        Application.Initialize();
        Application.Title = "Zentharo smoke";
        Application.CreateForm(form);
        Application.Run();
        exitCode = form.ExitCode;
    }
    SetBackend(nullptr);
    return exitCode;
}
