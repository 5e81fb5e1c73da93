// The options screen, with the capture of new key bindings.
#pragma once

void DrawOptions();

extern bool KeyCaptureOn;
extern int KeyCaptureStep;
// The music was switched on or off during this visit.
extern bool MusicSwitched;

// No capture under way, as at program start.
void ResetOptions();
