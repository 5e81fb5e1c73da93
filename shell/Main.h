// The program's one window with its components, the tick of the whole program and the
// window's own keys.
#pragma once

#include "engine/ImageList.h"
#include "platform/archive/VTDb.h"
#include "platform/audio/DXSound.h"
#include "platform/input/PowerInput.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/PowerFont.h"
#include "platform/system/Application.h"

#include <cstdint>

class TMainForm : public plat::TForm {
public:
    TMainForm();
    ~TMainForm() override;

    plat::TPowerDraw PowerDraw;
    plat::TPowerTimer PowerTimer{this};
    plat::TDXWaveList DXWaveList;
    plat::TDXSound DXSound;
    plat::TVTDb VTDMain;
    plat::TVTDb VTDModels;
    plat::TVTDb VTDObjects;
    TAGFImageList ImageListMain{&PowerDraw};
    TAGFImageList ImageListModels{&PowerDraw};
    TAGFImageList ImageListObjects{&PowerDraw};
    plat::TPowerFont PowerFontBold{&PowerDraw};
    plat::TPowerFont PowerFont{&PowerDraw};
    TAGFImageList ImageListEffects{&PowerDraw};
    plat::TVTDb VTDEffects;
    plat::TPowerInput PowerInput;
    plat::TTimer FPSTimer{this};

    // The screen whose tick runs, 1 to 6; 0 until the first SetScreen.
    std::uint8_t CurrentScreen = 0;

    void FormCreate();
    void FormDestroy();
    void FormKeyDown(int key, plat::TShiftState shift);
    void PowerTimerProcess();
    void FPSTimerTimer();
};

// The form behind the engine's MainForm reference.
TMainForm& TheMainForm();

// Window keys by their virtual-key codes.
inline constexpr int kVirtualKeyEscape = 27;
inline constexpr int kVirtualKeySpace = 32;
inline constexpr int kVirtualKeyF1 = 112;

// Steps of the tick: the cursor kept inside the window, and a release of the left button
// seen between two samples turned into this tick's click.
void ClampMousePos();
void DetectClick();

// Every global of the program back to its value at start, for a fresh run in one process.
void ResetProgramState();

// Creates the form, runs the message loop and leaves through the form's shutdown. The exit
// status: 0, or 1 when the start-up failed.
int ProgramMain();
