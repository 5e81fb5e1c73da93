#include "shell/Options.h"

bool KeyCaptureOn = false;
int KeyCaptureStep = 0;
bool MusicSwitched = false;

void ResetOptions() {
    KeyCaptureOn = false;
    KeyCaptureStep = 0;
    MusicSwitched = false;
}
