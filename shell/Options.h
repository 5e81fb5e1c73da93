// The options screen, with the capture of new key bindings.
#pragma once

void DrawOptions();

// A capture step takes a key only above this count of the menus' debounce, a check box a click
// only above the other.
inline constexpr int kCaptureClickDelay = 30;
inline constexpr int kToggleClickDelay = 20;

extern bool KeyCaptureOn;
extern int KeyCaptureStep;
// The music was switched on or off during this visit.
extern bool MusicSwitched;

// No capture under way, as at program start.
void ResetOptions();
