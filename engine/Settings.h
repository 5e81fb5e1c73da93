// The settings of the engine services: read from Config.ini at start-up, written back at
// shutdown, and read by every screen while the game runs.
#pragma once

#include <string>

extern int ScreenWidth;
extern int ScreenHeight;
// What shutdown stores for "VSync" and "True color": the renderer's state as start-up left it.
extern bool VSyncOn;
extern bool TrueColor;

extern bool PlayMusic;
extern bool AlphaEffects;
extern int EffectsAmount; // 1..4
extern bool DynamicControls;
extern bool DynamicCamera;

// Key bindings by key name, compared without regard to case.
extern std::string KeyForward;
extern std::string KeyBackward;
extern std::string KeyLeft;
extern std::string KeyRight;
extern std::string KeyReload;
extern std::string KeyChangeSkill;
extern std::string KeyRun;
extern std::string KeyGameMenu;
extern int ActionButton;
extern int UseSkillButton;
// The mouse motion is divided by it: larger is slower.
extern long double MouseSens;

inline constexpr long double kDefaultMouseSens = 1.5L;
// The range the console allows; the cursor stays usable anywhere inside it.
inline constexpr long double kMinMouseSens = 0.2L;
inline constexpr long double kMaxMouseSens = 4.0L;

// The publisher's web site, opened by the main menu's WEB SITE. A fixed address of ours, never
// read from data or Config.ini, so nothing outside the program can point it elsewhere.
inline constexpr const char* kPublisherWebSite = "https://zentharo.example.org/";

// Every setting back to its value at program start.
void ResetSettings();
