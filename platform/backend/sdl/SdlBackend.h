// The backend the game runs on: a real window, the keyboard and mouse, the audio device, the
// message box and the browser, through SDL. This header keeps SDL to itself, so the program's
// entry can create the backend without seeing SDL.
#pragma once

#include "platform/backend/Backend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// Translations from SDL's physical key and button numbers (SDL_Scancode, SDL_BUTTON_*).
int ScanCodeFromSdl(int sdlScancode);   // the game's keyboard scan code; 0 when the key has none
int VirtualKeyFromSdl(int sdlScancode); // the Windows virtual-key code; 0 when the key has none
int MouseButtonFromSdl(int sdlButton);  // 0 left, 1 right, 2 middle, 3..7 extra; -1 when none

// The frame's 0xAABBGGRR pixels, `width` a row, as the X server's usual opaque 0xFFRRGGBB
// pixels, each row `pitch` bytes after the last in `to`.
void SwapRedAndBlue(const std::uint32_t* from, int width, int height, std::uint8_t* to, int pitch);

// Whether an OpenGL renderer string names an implementation that runs on the processor.
bool IsSoftwareRasterizer(const std::string& glRenderer);

class TSdlBackend final : public IBackend {
public:
    TSdlBackend();
    ~TSdlBackend() override;
    TSdlBackend(const TSdlBackend&) = delete;
    TSdlBackend& operator=(const TSdlBackend&) = delete;

    // Starts SDL's video and events. False when SDL could not start; Error() says why.
    bool Start();
    const std::string& Error() const;

    // Only a display that shows the window counts: where SDL found none but its offscreen
    // driver, the game's start-up ends at its display step. Error() says why.
    bool VideoAvailable() override;

    int OpenWindow(const TWindowSettings& settings) override;
    void CloseWindow() override;
    void Present(const std::uint32_t* pixels, int width, int height,
                 const std::array<std::uint8_t, 256>& gammaRamp) override;
    TRowSink BeginPresent(int width, int height, const std::array<std::uint8_t, 256>& gammaRamp) override;

    bool PollEvent(TBackendEvent& event) override;
    void SampleInput(TInputSample& sample) override;

    std::uint64_t Counter() override;
    std::uint64_t CounterFrequency() override;
    void WaitUntil(std::uint64_t counter) override;
    std::time_t Now() override;

    // Only a device that makes sound counts: SDL's dummy and disk drivers give false, and the
    // game then mixes into silence.
    bool OpenAudio(int sampleRate, TAudioCallback callback) override;
    void CloseAudio() override;

    void ShowMessageBox(const std::string& caption, const std::string& text) override;
    bool OpenUrl(const std::string& url) override;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

} // namespace plat
