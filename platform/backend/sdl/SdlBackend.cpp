#include "platform/backend/sdl/SdlBackend.h"

#include "platform/render/RasterVector.h"

#include <SDL.h>
#include <immintrin.h>
#ifdef ZEN_HAVE_ALSA
#include <alsa/error.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

namespace plat {
namespace {

// How frames reach the window: SDL's accelerated renderer, or the window's own framebuffer.
enum class TPresentPath { Undecided, Accelerated, Framebuffer };

struct TKeyRow {
    SDL_Scancode Sdl;
    int Code;
};

// The game's scan codes are the PC keyboard's set-1 codes, E0-prefixed keys + 128: physical
// positions, whatever the layout, so bindings stay on the same keys on every keyboard.
constexpr TKeyRow kScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_POWER, 222},
    {SDL_SCANCODE_SLEEP, 223},
};

// Windows virtual-key codes of the keys that are not letters or digits.
constexpr TKeyRow kVirtualKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 8},     {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_RETURN, 13},       {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_LSHIFT, 16},       {SDL_SCANCODE_RSHIFT, 16},
    {SDL_SCANCODE_LCTRL, 17},        {SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_LALT, 18},         {SDL_SCANCODE_RALT, 18},
    {SDL_SCANCODE_PAUSE, 19},        {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27},       {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_PAGEUP, 33},       {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},          {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, 37},         {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},        {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_PRINTSCREEN, 44},  {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},       {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},         {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_KP_0, 96},         {SDL_SCANCODE_KP_1, 97},
    {SDL_SCANCODE_KP_2, 98},         {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},        {SDL_SCANCODE_KP_5, 101},
    {SDL_SCANCODE_KP_6, 102},        {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104},        {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},   {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},  {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},      {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},       {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},       {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_NONUSHASH, 220},   {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},  {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

int Lookup(const TKeyRow* first, const TKeyRow* last, int sdlScancode) {
    const TKeyRow* row = std::find_if(first, last, [&](const TKeyRow& r) { return r.Sdl == sdlScancode; });
    return row == last ? 0 : row->Code;
}

bool InRange(int value, int first, int last) {
    return value >= first && value <= last;
}

bool IsIdentity(const std::array<std::uint8_t, 256>& ramp) {
    for (int i = 0; i < 256; ++i)
        if (ramp[static_cast<std::size_t>(i)] != i) return false;
    return true;
}

// The game's texts are Windows-1251 bytes; SDL and the terminal want UTF-8, and a line break
// in the game's texts may be a lone CR.
std::string DisplayText(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    if (char* utf8 = SDL_iconv_string("UTF-8", "CP1251", lines.c_str(), lines.size() + 1)) {
        std::string converted(utf8);
        SDL_free(utf8);
        return converted;
    }
    for (char& c : lines)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return lines;
}

// A GPU the OpenGL library could drive. Without one, Mesa can only rasterise on the processor,
// so there is nothing to probe.
bool HasGpuDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return std::filesystem::exists("/dev/nvidiactl", ec);
}

// The name of the OpenGL implementation behind the renderer just created (its context is
// current), or empty where it cannot be asked.
std::string GlRendererName() {
    using TGetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

void ReportPresent(const char* path, const std::string& why) {
    std::cerr << "present: " << path << " (" << why << ")" << std::endl;
}

// SDL falls back to its offscreen driver when no display answers; windows there reach no
// screen, and a game in one would run on unseen.
bool DriverShowsWindows(const char* driver) {
    if (!driver) return false;
    for (const char* unseen : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, unseen) == 0) return false;
    return true;
}

// Says where a display was looked for: the variables a player would check first.
std::string NoDisplayText(const char* driver) {
    std::string text = "video: no display can be opened (";
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        text += variable;
        text += value ? std::string("=\"") + value + "\"" : std::string(" not set");
        text += ", ";
    }
    text += std::string("SDL found only its \"") + (driver ? driver : "") + "\" driver, which shows nothing)";
    return text;
}

// The one line a start without a sound device gets on the terminal.
void ReportNoSound(const std::string& why) {
    std::cerr << "sound: none (" << why << "), the game runs without sound" << std::endl;
}

#ifdef ZEN_HAVE_ALSA
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// While SDL looks for a device, the sound library reports every card, plug-in and
// configuration entry it cannot open on stderr by itself; without a sound card that is a
// screenful. SDL tells the reason that matters, and the backend says it in its one line.
void QuietenSoundLibrary(bool quiet) {
#ifdef ZEN_HAVE_ALSA
    snd_lib_error_set_handler(quiet ? &IgnoreAlsaError : nullptr); // nullptr: ALSA's own report
#else
    (void)quiet;
#endif
}

std::uint32_t OpaqueRedBlueSwapped(std::uint32_t c) {
    return 0xFF000000u | (c & 0x0000FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
}

void SwapRowPlain(const std::uint32_t* source, std::uint32_t* target, int width) {
    for (int x = 0; x < width; ++x) target[x] = OpaqueRedBlueSwapped(source[x]);
}

// Eight pixels a step; the few after the last whole step go one by one. The stores go through
// the caches: the X server read these lines at the last present, so they are fetched from the
// shared cache rather than memory, and the server's read of the new pixels finds them there
// too, where stores past the caches would send every line to memory and back.
[[gnu::target(ZEN_TARGET_AVX2)]] void SwapRowWide(const std::uint32_t* source, std::uint32_t* target,
                                                  int width) {
    const __m256i redBlue = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3,
                                             6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x),
                            _mm256_or_si256(_mm256_shuffle_epi8(c, redBlue), opaque));
    }
    SwapRowPlain(source + x, target + x, width - x);
}

} // namespace

void SwapRedAndBlue(const std::uint32_t* from, int width, int height, std::uint8_t* to, int pitch) {
    const bool wide = ActiveKernels() != TKernels::Baseline;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* source = from + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        auto* target = reinterpret_cast<std::uint32_t*>(to + static_cast<std::size_t>(y) *
                                                                 static_cast<std::size_t>(pitch));
        if (wide)
            SwapRowWide(source, target, width);
        else
            SwapRowPlain(source, target, width);
    }
}

namespace {

// The window formats that hold a frame's pixel with its red and blue swapped, and its alpha unused.
bool RedAndBlueSwapped(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// Where the frame goes in a window of w×h: scaled to fit, centred between black bars, as the
// renderer's logical size places it.
SDL_Rect Letterbox(int frameW, int frameH, int w, int h) {
    const double scaleX = static_cast<double>(w) / frameW;
    const double scaleY = static_cast<double>(h) / frameH;
    if (scaleX <= scaleY) {
        const int shownH = static_cast<int>(frameH * scaleX);
        return {0, (h - shownH) / 2, w, shownH};
    }
    const int shownW = static_cast<int>(frameW * scaleY);
    return {(w - shownW) / 2, 0, shownW, h};
}

} // namespace

bool IsSoftwareRasterizer(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR", "lavapipe"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

int ScanCodeFromSdl(int sdlScancode) {
    return Lookup(std::begin(kScanCodes), std::end(kScanCodes), sdlScancode);
}

int VirtualKeyFromSdl(int sdlScancode) {
    if (InRange(sdlScancode, SDL_SCANCODE_A, SDL_SCANCODE_Z)) return 'A' + (sdlScancode - SDL_SCANCODE_A);
    if (InRange(sdlScancode, SDL_SCANCODE_1, SDL_SCANCODE_9)) return '1' + (sdlScancode - SDL_SCANCODE_1);
    if (sdlScancode == SDL_SCANCODE_0) return '0';
    if (InRange(sdlScancode, SDL_SCANCODE_F1, SDL_SCANCODE_F12)) return 112 + (sdlScancode - SDL_SCANCODE_F1);
    return Lookup(std::begin(kVirtualKeys), std::end(kVirtualKeys), sdlScancode);
}

int MouseButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return InRange(sdlButton, 6, 8) ? sdlButton - 1 : -1;
    }
}

struct TSdlBackend::TState {
    bool Started = false;
    // SDL's video driver puts windows on a screen: its offscreen and dummy drivers take the
    // frames of windows no one sees.
    bool Shows = false;
    std::string Error;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    int TextureWidth = 0;
    int TextureHeight = 0;
    TPresentPath Path = TPresentPath::Undecided; // chosen at the first window, kept after
    SDL_Surface* Staging = nullptr;              // the frame in the window's format, to be scaled
    SDL_Surface* Taken = nullptr;                // locked while the frame's bands come in
    std::vector<std::uint32_t> Ramped;
    std::array<std::uint8_t, SDL_NUM_SCANCODES> ScanCodes{};
    SDL_AudioDeviceID AudioDevice = 0;
    bool AudioStarted = false;
    TAudioCallback Audio;
    // Ends the audio subsystem after a failed open, away from the start-up it would hold up.
    std::thread AudioQuit;
    // Whether the window's events were taken in since the last input sample and since the last
    // present: each of those takes them in itself only where nothing else has since.
    bool PumpedSinceSample = false;
    bool PumpedSincePresent = false;
    // Every key that went down since the last sample, taken as SDL takes the event in: the
    // state SDL samples no longer shows a key let go before the sample.
    TKeyPresses Presses;

    void Pumped() { PumpedSinceSample = PumpedSincePresent = true; }
    // Takes the window's events in unless something has since `since` was last cleared.
    void PumpUnlessPumpedSince(bool& since) {
        if (!since) {
            SDL_PumpEvents();
            Pumped();
        }
        since = false;
    }

    bool CreateWindow(const TWindowSettings& settings);
    bool OpenRenderer(const TWindowSettings& settings);
    void ChoosePath(const TWindowSettings& settings);
    bool CreateTexture(int width, int height);
    void Redraw();
    const std::uint32_t* ShownPixels(const std::uint32_t* pixels, int width, int height,
                                     const std::array<std::uint8_t, 256>& ramp);
    void UploadFrame(const std::uint32_t* pixels, int width, int height,
                     const std::array<std::uint8_t, 256>& ramp);
    void PresentToSurface(const std::uint32_t* pixels, int width, int height,
                          const std::array<std::uint8_t, 256>& ramp);
    int Fail(int code, const char* what);
    bool OpenAudioDevice(int sampleRate, TAudioCallback callback);
    void QuitAudioAside();
    void WaitForAudioQuit();
    static void FillAudio(void* self, Uint8* stream, int length);
    static int WatchKeys(void* self, SDL_Event* event);
};

bool TSdlBackend::TState::CreateTexture(int width, int height) {
    if (Texture) SDL_DestroyTexture(Texture);
    // 0xAABBGGRR read as one 32-bit value is SDL's ABGR8888, so frames go up unconverted.
    Texture =
        SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!Texture) {
        TextureWidth = TextureHeight = 0;
        return false;
    }
    // The frame's alpha is the rasterizer's business; the window shows every pixel opaque.
    SDL_SetTextureBlendMode(Texture, SDL_BLENDMODE_NONE);
    TextureWidth = width;
    TextureHeight = height;
    return true;
}

bool TSdlBackend::TState::CreateWindow(const TWindowSettings& settings) {
    const std::string caption = DisplayText(settings.Caption);
    if (settings.Windowed) {
        Window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.Width, settings.Height, SDL_WINDOW_BORDERLESS);
    } else {
        // Created at the desktop's size as well as flagged full screen: the window then covers
        // the screen even where no window manager carries out the full-screen request.
        SDL_DisplayMode desktop{};
        const bool known = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
        Window = SDL_CreateWindow(caption.c_str(), 0, 0, known ? desktop.w : settings.Width,
                                  known ? desktop.h : settings.Height,
                                  SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return Window != nullptr;
}

bool TSdlBackend::TState::OpenRenderer(const TWindowSettings& settings) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Renderer = SDL_CreateRenderer(
        Window, -1, SDL_RENDERER_ACCELERATED | (settings.VSync ? SDL_RENDERER_PRESENTVSYNC : 0));
    return Renderer != nullptr;
}

// An accelerated renderer is worth it only on a GPU. Where OpenGL runs on the processor
// (llvmpipe under Xvfb, or a machine without a GPU) it costs more than drawing the whole frame,
// and the window's own framebuffer carries the frame for a fraction of it. ZEN_PRESENT
// ("accelerated" or "framebuffer") overrides the choice, to compare the two.
void TSdlBackend::TState::ChoosePath(const TWindowSettings& settings) {
    const char* asked = std::getenv("ZEN_PRESENT");
    const std::string forced = asked ? asked : "";
    if (forced == "framebuffer" || (forced != "accelerated" && !HasGpuDevice())) {
        Path = TPresentPath::Framebuffer;
        ReportPresent("window framebuffer", forced.empty() ? "no GPU device" : "ZEN_PRESENT");
        return;
    }
    if (!OpenRenderer(settings)) {
        Path = TPresentPath::Framebuffer;
        ReportPresent("window framebuffer", std::string("no accelerated renderer: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(Renderer, &info);
    const std::string driver = info.name ? info.name : "?";
    const std::string gl = driver.starts_with("opengl") ? GlRendererName() : std::string();
    if (forced.empty() && IsSoftwareRasterizer(gl)) {
        // A window made for OpenGL keeps the library loaded; a new one lets it go.
        SDL_DestroyRenderer(Renderer);
        Renderer = nullptr;
        SDL_DestroyWindow(Window);
        Window = nullptr;
        Path = TPresentPath::Framebuffer;
        ReportPresent("window framebuffer", "the accelerated renderer is " + gl + ", a software rasterizer");
        CreateWindow(settings);
        return;
    }
    Path = TPresentPath::Accelerated;
    ReportPresent("accelerated renderer", gl.empty() ? driver : driver + " on " + gl);
}

// Black first: in full screen the bars around the scaled frame stay black.
void TSdlBackend::TState::Redraw() {
    if (!Renderer) {
        if (Window) SDL_UpdateWindowSurface(Window);
        return;
    }
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    if (Texture) SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
    SDL_RenderPresent(Renderer);
}

// The ramp changes only what is shown: the frame, which screenshots copy, stays as drawn.
const std::uint32_t* TSdlBackend::TState::ShownPixels(const std::uint32_t* pixels, int width, int height,
                                                      const std::array<std::uint8_t, 256>& ramp) {
    if (IsIdentity(ramp)) return pixels;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    Ramped.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t c = pixels[i];
        Ramped[i] = std::uint32_t(ramp[c & 0xFF]) | std::uint32_t(ramp[(c >> 8) & 0xFF]) << 8 |
                    std::uint32_t(ramp[(c >> 16) & 0xFF]) << 16 | (c & 0xFF000000u);
    }
    return Ramped.data();
}

void TSdlBackend::TState::UploadFrame(const std::uint32_t* pixels, int width, int height,
                                      const std::array<std::uint8_t, 256>& ramp) {
    SDL_UpdateTexture(Texture, nullptr, ShownPixels(pixels, width, height, ramp), width * 4);
}

// One conversion straight into the window's pixels at the frame's size; scaled (full screen),
// the frame is converted once and stretched with filtering into the letterbox.
void TSdlBackend::TState::PresentToSurface(const std::uint32_t* pixels, int width, int height,
                                           const std::array<std::uint8_t, 256>& ramp) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (!surface) return;
    const std::uint32_t* shown = ShownPixels(pixels, width, height, ramp);
    const Uint32 format = surface->format->format;
    if (surface->w == width && surface->h == height) {
        if (SDL_LockSurface(surface) != 0) return;
        if (RedAndBlueSwapped(format))
            SwapRedAndBlue(shown, width, height, static_cast<Uint8*>(surface->pixels), surface->pitch);
        else
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ABGR8888, shown, width * 4, format,
                              surface->pixels, surface->pitch);
        SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(Window);
        return;
    }
    if (!Staging || Staging->w != width || Staging->h != height || Staging->format->format != format) {
        SDL_FreeSurface(Staging);
        Staging = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
        if (!Staging) return;
    }
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ABGR8888, shown, width * 4, format, Staging->pixels,
                      Staging->pitch);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_Rect box = Letterbox(width, height, surface->w, surface->h);
    if (SDL_SoftStretchLinear(Staging, nullptr, surface, &box) != 0)
        SDL_BlitScaled(Staging, nullptr, surface, &box);
    SDL_UpdateWindowSurface(Window);
}

int TSdlBackend::TState::Fail(int code, const char* what) {
    Error = std::string(what) + ": " + SDL_GetError();
    std::cerr << Error << '\n';
    return code;
}

void TSdlBackend::TState::FillAudio(void* self, Uint8* stream, int length) {
    auto& state = *static_cast<TState*>(self);
    auto* frames = reinterpret_cast<std::int16_t*>(stream);
    const int frameCount = length / static_cast<int>(2 * sizeof(std::int16_t));
    if (state.Audio) {
        state.Audio(frames, frameCount);
    } else {
        std::memset(stream, 0, static_cast<std::size_t>(length));
    }
}

int TSdlBackend::TState::WatchKeys(void* self, SDL_Event* event) {
    if (event->type != SDL_KEYDOWN || event->key.repeat != 0) return 0;
    auto& state = *static_cast<TState*>(self);
    const auto sdl = static_cast<std::size_t>(event->key.keysym.scancode);
    if (sdl < state.ScanCodes.size()) state.Presses.Add(state.ScanCodes[sdl]);
    return 0;
}

TSdlBackend::TSdlBackend() : state_(std::make_unique<TState>()) {
    for (const TKeyRow& row : kScanCodes) state_->ScanCodes[row.Sdl] = static_cast<std::uint8_t>(row.Code);
}

TSdlBackend::~TSdlBackend() {
    CloseAudio();
    CloseWindow();
    if (state_->Started) {
        SDL_DelEventWatch(&TState::WatchKeys, state_.get());
        SDL_Quit();
    }
}

bool TSdlBackend::Start() {
    if (state_->Started) return true;
    // Ctrl+C and a kill from the session must end the game through its normal shutdown, which
    // writes Config.ini and the log: SDL turns both signals into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    // SDL would otherwise back the window's framebuffer with an OpenGL texture, the very cost
    // the framebuffer path is there to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        state_->Fail(0, "SDL_Init");
        return false;
    }
    state_->Started = true;
    SDL_AddEventWatch(&TState::WatchKeys, state_.get());
    const char* driver = SDL_GetCurrentVideoDriver();
    state_->Shows = DriverShowsWindows(driver);
    if (!state_->Shows) {
        state_->Error = NoDisplayText(driver);
        std::cerr << state_->Error << std::endl;
    }
    SDL_StopTextInput();
    // The game reads motion, buttons and releases by sampling; as events they would only wake
    // the loop for nothing.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP,
                        SDL_TEXTINPUT, SDL_TEXTEDITING})
        SDL_EventState(type, SDL_IGNORE);
    return true;
}

bool TSdlBackend::VideoAvailable() {
    return state_->Started && state_->Shows;
}

const std::string& TSdlBackend::Error() const {
    return state_->Error;
}

int TSdlBackend::OpenWindow(const TWindowSettings& settings) {
    if (!state_->Started) {
        state_->Error = "SDL was not started";
        return 1;
    }
    CloseWindow();
    TState& s = *state_;
    if (!s.CreateWindow(settings)) return s.Fail(2, "SDL_CreateWindow");
    if (s.Path == TPresentPath::Undecided)
        s.ChoosePath(settings);
    else if (s.Path == TPresentPath::Accelerated)
        s.OpenRenderer(settings);
    if (!s.Window) return s.Fail(2, "SDL_CreateWindow");
    if (s.Renderer) {
        // In full screen the 800×600 frame is scaled to the desktop, letterboxed; the game keeps
        // seeing an 800×600 client area.
        SDL_RenderSetLogicalSize(s.Renderer, settings.Width, settings.Height);
        if (!s.CreateTexture(settings.Width, settings.Height)) {
            CloseWindow();
            return s.Fail(4, "SDL_CreateTexture");
        }
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(s.Window);
        if (!surface) {
            CloseWindow();
            return s.Fail(3, "SDL_GetWindowSurface");
        }
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    SDL_ShowCursor(SDL_DISABLE);
    // The game draws its own cursor and moves it by raw motion; not every server grants
    // relative mode, and motion still arrives without it.
    SDL_SetRelativeMouseMode(SDL_TRUE);
    s.Redraw(); // the black background until the first frame
    return 0;
}

void TSdlBackend::CloseWindow() {
    TState& s = *state_;
    if (s.Texture) SDL_DestroyTexture(s.Texture);
    if (s.Renderer) SDL_DestroyRenderer(s.Renderer);
    if (s.Window) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_DestroyWindow(s.Window);
    }
    SDL_FreeSurface(s.Staging);
    s.Staging = nullptr;
    s.Taken = nullptr; // the window's surface went with it
    s.Texture = nullptr;
    s.Renderer = nullptr;
    s.Window = nullptr;
    s.TextureWidth = s.TextureHeight = 0;
}

// Only the window's own framebuffer at the frame's size takes bands: each is converted while the
// drawing core still holds it, where a whole frame would be read back from memory. A scaled
// window, a gamma ramp and the accelerated texture take the whole frame at Present.
TRowSink TSdlBackend::BeginPresent(int width, int height, const std::array<std::uint8_t, 256>& gammaRamp) {
    TState& s = *state_;
    if (!s.Window || s.Renderer || !IsIdentity(gammaRamp)) return {};
    SDL_Surface* surface = SDL_GetWindowSurface(s.Window);
    if (!surface || surface->w != width || surface->h != height) return {};
    if (!RedAndBlueSwapped(surface->format->format) || SDL_LockSurface(surface) != 0) return {};
    s.Taken = surface;
    auto* const target = static_cast<std::uint8_t*>(surface->pixels);
    const int pitch = surface->pitch;
    return [target, pitch](const std::uint32_t* rows, int frameWidth, int top, int bottom) {
        SwapRedAndBlue(rows, frameWidth, bottom - top,
                       target + static_cast<std::size_t>(top) * static_cast<std::size_t>(pitch), pitch);
    };
}

void TSdlBackend::Present(const std::uint32_t* pixels, int width, int height,
                          const std::array<std::uint8_t, 256>& gammaRamp) {
    TState& s = *state_;
    if (s.Taken) {
        SDL_UnlockSurface(s.Taken);
        s.Taken = nullptr;
        SDL_UpdateWindowSurface(s.Window);
    } else if (s.Window && !s.Renderer && pixels && width > 0 && height > 0) {
        s.PresentToSurface(pixels, width, height, gammaRamp);
    } else if (s.Renderer && pixels && width > 0 && height > 0) {
        if ((width == s.TextureWidth && height == s.TextureHeight) || s.CreateTexture(width, height)) {
            s.UploadFrame(pixels, width, height, gammaRamp);
            s.Redraw();
        }
    }
    // The loading screen presents from inside one long tick: pumping here keeps the window
    // answering the desktop, and the events wait in the queue for the loop. A tick of the loop
    // has taken them in at its start, a few milliseconds before: it needs no second look.
    if (s.Started) s.PumpUnlessPumpedSince(s.PumpedSincePresent);
}

bool TSdlBackend::PollEvent(TBackendEvent& event) {
    if (!state_->Started) return false;
    state_->Pumped(); // each SDL_PollEvent takes the window's events in first
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            event = TBackendEvent{};
            event.Kind = TEventKind::Quit;
            return true;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && state_->Window) {
            state_->Redraw();
            continue;
        }
        if (e.type != SDL_KEYDOWN) continue;
        const int virtualKey = VirtualKeyFromSdl(e.key.keysym.scancode);
        if (virtualKey == 0) continue;
        event = TBackendEvent{};
        event.Kind = TEventKind::KeyDown;
        event.VirtualKey = virtualKey;
        event.Repeat = e.key.repeat != 0;
        event.Shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        event.Ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        event.Alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        return true;
    }
    return false;
}

void TSdlBackend::SampleInput(TInputSample& sample) {
    sample = {};
    if (!state_->Started) return;
    // The keys and buttons as the events taken in last left them: the loop's dispatch has just
    // taken them in where it ran since the last sample.
    state_->PumpUnlessPumpedSince(state_->PumpedSinceSample);
    sample.Presses = state_->Presses;
    state_->Presses = {};
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int sdl = 0; sdl < std::min(count, int(SDL_NUM_SCANCODES)); ++sdl) {
        const int code = state_->ScanCodes[static_cast<std::size_t>(sdl)];
        if (code != 0 && keys[sdl]) sample.Keys[static_cast<std::size_t>(code)] = true;
    }
    const Uint32 buttons = SDL_GetRelativeMouseState(&sample.MouseDX, &sample.MouseDY);
    for (int sdlButton = 1; sdlButton <= 8; ++sdlButton) {
        const int button = MouseButtonFromSdl(sdlButton);
        if (button >= 0 && (buttons & SDL_BUTTON(sdlButton)))
            sample.MouseButtons[static_cast<std::size_t>(button)] = true;
    }
}

std::uint64_t TSdlBackend::Counter() {
    return SDL_GetPerformanceCounter();
}

std::uint64_t TSdlBackend::CounterFrequency() {
    return SDL_GetPerformanceFrequency();
}

void TSdlBackend::WaitUntil(std::uint64_t counter) {
    const std::uint64_t now = Counter();
    if (counter <= now) return;
    // Rounded up to whole milliseconds: waking a little late keeps the loop from spinning, and
    // the tick rhythm is kept by the schedule, not by the sleep.
    const std::uint64_t frequency = CounterFrequency();
    const std::uint64_t wait = counter - now;
    const std::uint64_t ms =
        wait / frequency * 1000 + ((wait % frequency) * 1000 + frequency - 1) / frequency;
    // A plain sleep, never SDL's wait for events: an event queued during that wait (the quit a
    // window close or a signal brings) makes SDL post a wake-up message to the window over a
    // second X connection, and the server may take that message only after the shutdown has
    // destroyed the window. The BadWindow error then ends the program with status 1 at
    // SDL_Quit. Events queued meanwhile are dispatched before the next tick all the same.
    SDL_Delay(static_cast<Uint32>(std::clamp<std::uint64_t>(ms, 1, 1000)));
}

std::time_t TSdlBackend::Now() {
    return std::time(nullptr);
}

bool TSdlBackend::OpenAudio(int sampleRate, TAudioCallback callback) {
    CloseAudio();
    TState& s = *state_;
    QuietenSoundLibrary(true);
    if (!s.OpenAudioDevice(sampleRate, std::move(callback))) {
        s.QuitAudioAside();
        return false;
    }
    QuietenSoundLibrary(false);
    return true;
}

// Reports the reason of a failure on its one line, leaving the subsystem to the caller.
bool TSdlBackend::TState::OpenAudioDevice(int sampleRate, TAudioCallback callback) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Error = std::string("SDL audio: ") + SDL_GetError();
        ReportNoSound(Error);
        return false;
    }
    AudioStarted = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
        ReportNoSound(std::string("SDL audio driver ") + (driver ? driver : "none"));
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &TState::FillAudio;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes, the mixer always sees
    // 44.1 kHz stereo 16-bit.
    Audio = std::move(callback);
    AudioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (AudioDevice == 0) {
        Error = std::string("SDL_OpenAudioDevice: ") + SDL_GetError();
        ReportNoSound(Error);
        Audio = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(AudioDevice, 0);
    return true;
}

// Ending the audio subsystem waits for the sound library's device watcher to wake from its
// sleep, up to a tenth of a second: a thread of its own waits instead, while the window opens
// and the menu draws. It touches only the audio subsystem, which nothing else calls until
// WaitForAudioQuit; the sound library stays quiet until the watcher's last look is over.
void TSdlBackend::TState::QuitAudioAside() {
    if (!AudioStarted) {
        QuietenSoundLibrary(false);
        return;
    }
    AudioStarted = false;
    AudioQuit = std::thread([] {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        QuietenSoundLibrary(false);
    });
}

void TSdlBackend::TState::WaitForAudioQuit() {
    if (AudioQuit.joinable()) AudioQuit.join();
}

void TSdlBackend::CloseAudio() {
    TState& s = *state_;
    s.WaitForAudioQuit();
    if (s.AudioDevice != 0) SDL_CloseAudioDevice(s.AudioDevice); // returns once the callback is done
    s.AudioDevice = 0;
    s.Audio = nullptr;
    if (s.AudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.AudioStarted = false;
}

void TSdlBackend::ShowMessageBox(const std::string& caption, const std::string& text) {
    const std::string shownCaption = DisplayText(caption);
    const std::string shownText = DisplayText(text);
    std::cerr << shownCaption << ": " << shownText << '\n';
    if (!state_->Started) return;
    // The box needs the pointer the game has taken for itself.
    const bool relative = SDL_GetRelativeMouseMode() == SDL_TRUE;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, shownCaption.c_str(), shownText.c_str(), state_->Window);
    SDL_ShowCursor(SDL_DISABLE);
    if (relative) SDL_SetRelativeMouseMode(SDL_TRUE);
}

bool TSdlBackend::OpenUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

} // namespace plat
