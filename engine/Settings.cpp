/*
 * Holds the settings as plain globals with their start values, and puts them all back on request.
 * Apart from MouseSens, which takes kDefaultMouseSens in both places, each default is written
 * twice, in the definition and in ResetSettings. A changed default has to be changed in both, or a
 * reset no longer gives the state at program start.
 */
#include "engine/Settings.h"

int ScreenWidth = 800;
int ScreenHeight = 600;
bool VSyncOn = false;
bool TrueColor = true;

bool PlayMusic = true;
bool AlphaEffects = true;
int EffectsAmount = 1;
bool DynamicControls = true;
bool DynamicCamera = true;

std::string KeyForward = "w";
std::string KeyBackward = "s";
std::string KeyLeft = "a";
std::string KeyRight = "d";
std::string KeyReload = "r";
std::string KeyChangeSkill = "q";
std::string KeyRun = "Left Shift";
std::string KeyGameMenu = "space";
int ActionButton = 0;
int UseSkillButton = 1;
long double MouseSens = kDefaultMouseSens;

void ResetSettings() {
    ScreenWidth = 800;
    ScreenHeight = 600;
    VSyncOn = false;
    TrueColor = true;
    PlayMusic = true;
    AlphaEffects = true;
    EffectsAmount = 1;
    DynamicControls = true;
    DynamicCamera = true;
    KeyForward = std::string("w");
    KeyBackward = std::string("s");
    KeyLeft = std::string("a");
    KeyRight = std::string("d");
    KeyReload = std::string("r");
    KeyChangeSkill = std::string("q");
    KeyRun = std::string("Left Shift");
    KeyGameMenu = std::string("space");
    ActionButton = 0;
    UseSkillButton = 1;
    MouseSens = kDefaultMouseSens;
}
