// The options screen, with the capture of new key bindings.
#pragma once

void DrawOptions();

// A check box takes a click only above this count of the menus' debounce.
inline constexpr int kToggleClickDelay = 20;

extern bool KeyCaptureOn;
extern int KeyCaptureStep;
// The music was switched on or off during this visit.
extern bool MusicSwitched;

// No capture under way, as at program start.
void ResetOptions();
