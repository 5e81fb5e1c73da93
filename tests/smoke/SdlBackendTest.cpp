#include "platform/backend/sdl/SdlBackend.h"

#include "platform/input/PowerInput.h"
#include "tests/support/VectorWidths.h"

#include <SDL.h>
#include <SDL_events.h>
#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace plat {
namespace {

TEST(SdlBackendKeys, ScanCodesArePhysicalPositions) {
    struct Case {
        SDL_Scancode Sdl;
        int Code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_Q, 16},      {SDL_SCANCODE_P, 25},         {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_A, 30},      {SDL_SCANCODE_L, 38},         {SDL_SCANCODE_APOSTROPHE, 40},
        {SDL_SCANCODE_GRAVE, 41},  {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_NONUSHASH, 43},
        {SDL_SCANCODE_Z, 44},      {SDL_SCANCODE_M, 50},         {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_F10, 68},    {SDL_SCANCODE_KP_7, 71},      {SDL_SCANCODE_KP_5, 76},
        {SDL_SCANCODE_KP_0, 82},   {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_NONUSBACKSLASH, 86},
        {SDL_SCANCODE_F12, 88},    {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_KP_DIVIDE, 181},
        {SDL_SCANCODE_RALT, 184},  {SDL_SCANCODE_PAUSE, 197},    {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_DELETE, 211},   {SDL_SCANCODE_SLEEP, 223},
        {SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_F13, 0},        {SDL_SCANCODE_MUTE, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScanCodeFromSdl(c.Sdl), c.Code) << SDL_GetScancodeName(c.Sdl);
}

// A named key that no SDL key reaches could never be bound; two keys on one code (other than
// the two backslash positions) would be indistinguishable to the game.
TEST(SdlBackendKeys, EveryNamedKeyButSystemWakeIsReachableOnce) {
    std::map<int, int> sdlKeysPerCode;
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl)
        if (const int code = ScanCodeFromSdl(sdl)) ++sdlKeysPerCode[code];
    for (int code = 0; code < 256; ++code) {
        const std::string name = TPowerInput::KeyName(code);
        const bool named = name.size() < 2 || name[0] != '#';
        const int expected = code == 43 ? 2 : (named && code != 227) || code == 86 || code == 184 ? 1 : 0;
        EXPECT_EQ(sdlKeysPerCode[code], expected) << "code " << code << " " << name;
    }
}

TEST(SdlBackendKeys, KeyDownEventsCarryWindowsVirtualKeys) {
    struct Case {
        SDL_Scancode Sdl;
        int VirtualKey;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_F1, 112},
        {SDL_SCANCODE_F12, 123},   {SDL_SCANCODE_A, 'A'},     {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_1, '1'},     {SDL_SCANCODE_9, '9'},     {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_LSHIFT, 16}, {SDL_SCANCODE_UP, 38},
        {SDL_SCANCODE_KP_0, 96},   {SDL_SCANCODE_GRAVE, 192}, {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_F13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.Sdl), c.VirtualKey) << SDL_GetScancodeName(c.Sdl);
}

TEST(SdlBackendMouse, ButtonsAreRenumberedRightBeforeMiddle) {
    struct Case {
        int Sdl;
        int Button;
    };
    const Case cases[] = {
        {SDL_BUTTON_LEFT, 0},
        {SDL_BUTTON_RIGHT, 1},
        {SDL_BUTTON_MIDDLE, 2},
        {SDL_BUTTON_X1, 3},
        {SDL_BUTTON_X2, 4},
        {6, 5},
        {8, 7},
        {0, -1},
        {9, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MouseButtonFromSdl(c.Sdl), c.Button) << "SDL button " << c.Sdl;
}

// Only a device that makes sound counts; the game then mixes into silence instead.
TEST(SdlBackendAudio, DummyAndDiskDriversAreNoDevice) {
    for (const char* driver : {"dummy", "disk"}) {
        ASSERT_EQ(setenv("SDL_AUDIODRIVER", driver, 1), 0);
        TSdlBackend backend;
        bool called = false;
        EXPECT_FALSE(backend.OpenAudio(44100, [&](std::int16_t*, int) { called = true; })) << driver;
        backend.CloseAudio();
        EXPECT_FALSE(called) << driver;
    }
    unsetenv("SDL_AUDIODRIVER");
}

// Without a device the sound library's own reports stay off the terminal; the backend's one
// line says that the game runs without sound. The device named here exists on no machine.
TEST(SdlBackendAudio, NoDeviceGivesOneLineOfOursAndNoneOfTheSoundLibrary) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "alsa", 1), 0);
    ASSERT_EQ(setenv("AUDIODEV", "zen-no-such-device", 1), 0);
    TSdlBackend backend;
    ::testing::internal::CaptureStderr();
    const bool opened = backend.OpenAudio(44100, [](std::int16_t*, int) {});
    backend.CloseAudio();
    const std::string err = ::testing::internal::GetCapturedStderr();
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(opened);
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(err.starts_with("sound: none (")) << err;
    EXPECT_NE(err.find("), the game runs without sound\n"), std::string::npos) << err;
}

// A failed open leaves the audio subsystem to end on a thread of its own; it has ended before
// the next open starts it again, and once the audio is closed.
TEST(SdlBackendAudio, AFailedOpenHasEndedTheAudioBeforeTheNextOpenAndOnceClosed) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "alsa", 1), 0);
    ASSERT_EQ(setenv("AUDIODEV", "zen-no-such-device", 1), 0);
    {
        TSdlBackend backend;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(backend.OpenAudio(44100, [](std::int16_t*, int) {}));
        EXPECT_FALSE(backend.OpenAudio(44100, [](std::int16_t*, int) {}));
        backend.CloseAudio();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "one line for each open: " << err;
        EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    }
    ::testing::internal::CaptureStderr();
    {
        TSdlBackend backend; // ended without a close: the backend's end waits for the audio's
        EXPECT_FALSE(backend.OpenAudio(44100, [](std::int16_t*, int) {}));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("ALSA lib"), std::string::npos);
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlBackendWindow, NothingOpensBeforeStart) {
    TSdlBackend backend;
    EXPECT_FALSE(backend.VideoAvailable());
    EXPECT_NE(backend.OpenWindow(TWindowSettings{}), 0);
    TBackendEvent event;
    EXPECT_FALSE(backend.PollEvent(event));
    TInputSample sample;
    sample.MouseDX = 5;
    backend.SampleInput(sample);
    EXPECT_EQ(sample.MouseDX, 0);
}

// SDL's offscreen driver is what it falls back to when no display answers: it starts, but the
// game is told there is no display, so its start-up ends there instead of running unseen.
TEST(SdlBackendWindow, TheOffscreenDriverIsNoDisplay) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::testing::internal::CaptureStderr();
    bool started = false;
    bool available = true;
    std::string error;
    {
        TSdlBackend backend;
        started = backend.Start();
        available = backend.VideoAvailable();
        error = backend.Error();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(started);
    EXPECT_FALSE(available);
    EXPECT_NE(error.find("no display can be opened"), std::string::npos) << error;
    EXPECT_NE(error.find("\"offscreen\" driver"), std::string::npos) << error;
    EXPECT_NE(err.find(error), std::string::npos) << "the reason reaches the terminal: " << err;
}

// A key pressed and let go between two samples is a press of the next one; SDL's key state has
// forgotten it by then, and a key held on (auto-repeat) is no new press.
TEST(SdlBackendKeys, EveryKeyDownReachesTheNextSampleAsAPress) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::testing::internal::CaptureStderr();
    {
        TSdlBackend backend;
        ASSERT_TRUE(backend.Start());
        auto push = [](Uint32 type, SDL_Scancode code, Uint8 repeat) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = code;
            event.key.repeat = repeat;
            SDL_PushEvent(&event);
        };
        push(SDL_KEYDOWN, SDL_SCANCODE_D, 0);
        push(SDL_KEYUP, SDL_SCANCODE_D, 0);
        push(SDL_KEYDOWN, SDL_SCANCODE_A, 0);
        push(SDL_KEYDOWN, SDL_SCANCODE_A, 1);
        TInputSample sample;
        backend.SampleInput(sample);
        ASSERT_EQ(sample.Presses.Count, 2);
        EXPECT_EQ(sample.Presses.Codes[0], 32) << "D";
        EXPECT_EQ(sample.Presses.Codes[1], 30) << "A";
        backend.SampleInput(sample);
        EXPECT_EQ(sample.Presses.Count, 0) << "each press is taken once";
    }
    ::testing::internal::GetCapturedStderr();
    unsetenv("SDL_VIDEODRIVER");
}

// The game's texts are Windows-1251 with CR line breaks; the terminal gets UTF-8 lines.
TEST(SdlBackendMessageBox, TextReachesStderrAsUtf8Lines) {
    TSdlBackend backend; // not started: no box can be shown, the text still goes out
    ::testing::internal::CaptureStderr();
    backend.ShowMessageBox("Error",
                           "DirectX Error:\"\xCD\xE5\".\rYou need DirectX 9.0 or above to run this game!");
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "Error: DirectX Error:\"\xD0\x9D\xD0\xB5\".\nYou need DirectX 9.0 or above to run this game!\n");
}

// OpenGL on the processor is not worth presenting through; a GPU's renderer is.
TEST(SdlBackendPresent, SoftwareRasterizersAreToldFromGpus) {
    struct Case {
        const char* Renderer;
        bool Software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Gallium 0.4 on SWR", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false}, // not asked (no OpenGL renderer): the accelerated renderer stays
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasterizer(c.Renderer), c.Software) << c.Renderer;
}

// The swap at every width.
class SdlBackendSwap : public zentest::TAtEachWidth {};
ZEN_AT_EACH_WIDTH(SdlBackendSwap);

// Every pixel of every row reaches the window with red and blue exchanged and full alpha,
// whatever the row's length and wherever the window's rows start; the bytes between rows stay
// the window's own.
TEST_P(SdlBackendSwap, FramePixelsReachTheWindowAsOpaqueRedGreenBlue) {
    struct Case {
        const char* Name;
        int Width;
        int Height;
        int Offset;  // bytes from a 64-byte boundary to the window's first pixel
        int Padding; // bytes after each row
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 0, 0},
        {"shorter than a step", 7, 3, 0, 0},
        {"whole steps, aligned", 32, 4, 0, 0},
        {"the view's row", 800, 2, 0, 0},
        {"rows off the boundary", 45, 5, 4, 12},
        {"rows a pixel short of it", 19, 6, 28, 4},
    };
    const std::uint8_t kUntouched = 0x5A;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(c.Width * c.Height));
        for (std::size_t i = 0; i < frame.size(); ++i) {
            // Alpha, blue, green and red all different, and different from pixel to pixel.
            const auto n = static_cast<std::uint32_t>(i);
            frame[i] = (0x11u + n) << 24 | ((0x80u + n * 3) & 0xFF) << 16 | ((0x40u + n * 5) & 0xFF) << 8 |
                       ((0x01u + n * 7) & 0xFF);
        }
        const int pitch = c.Width * 4 + c.Padding;
        std::vector<std::uint8_t> memory(static_cast<std::size_t>(64 + c.Offset + pitch * c.Height + 1),
                                         kUntouched);
        std::uint8_t* base = memory.data();
        // Past the next boundary, with room before it for the byte checked before the first row.
        base += 64 - reinterpret_cast<std::uintptr_t>(base) % 64 + static_cast<std::size_t>(c.Offset);
        SwapRedAndBlue(frame.data(), c.Width, c.Height, base, pitch);
        for (int y = 0; y < c.Height; ++y) {
            const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int x = 0; x < c.Width; ++x) {
                const std::uint32_t source = frame[static_cast<std::size_t>(y * c.Width + x)];
                // Little-endian 0xFFRRGGBB: blue, green, red, then the opaque alpha.
                const std::uint8_t* shown = row + x * 4;
                EXPECT_EQ(shown[0], source >> 16 & 0xFF) << c.Name << " blue at " << x << "," << y;
                EXPECT_EQ(shown[1], source >> 8 & 0xFF) << c.Name << " green at " << x << "," << y;
                EXPECT_EQ(shown[2], source & 0xFF) << c.Name << " red at " << x << "," << y;
                EXPECT_EQ(shown[3], 0xFF) << c.Name << " alpha at " << x << "," << y;
            }
            for (int b = c.Width * 4; b < pitch; ++b) EXPECT_EQ(row[b], kUntouched) << c.Name << " padding";
        }
        EXPECT_EQ(base[-1], kUntouched) << c.Name << " before the first row";
        EXPECT_EQ(base[static_cast<std::ptrdiff_t>(pitch) * c.Height], kUntouched)
            << c.Name << " after the last";
    }
}

} // namespace
} // namespace plat
