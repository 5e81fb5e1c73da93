// The main menu: its first tick loads every image behind the loading screen; from then on it
// offers NEW GAME, CONTINUE, OPTIONS, CREDITS, WEB SITE and QUIT.
#pragma once

#include "platform/Types.h"

#include <string>

// A menu button's hit zone: all four edges belong to it.
struct TMenuZone {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

// The menus take a click on a button once ClickDelay has counted this far.
inline constexpr int kMenuClickDelay = 10;

// The column of the menu buttons, shared by the main menu and the new-game screen: the hit
// zones' left and right edges and the centre of their texts.
inline constexpr int kMenuButtonLeft = 339;
inline constexpr int kMenuButtonRight = 458;
inline constexpr int kMenuButtonTextX = 398;

bool CursorInZone(const TMenuZone& zone);
// "MenuButtonBlend" over a button the cursor is on.
void DrawButtonHighlight(int x, int y);
// A click on a menu button, accepted when the debounce allows it; plays "click".
bool MenuButtonClicked();
// The "MenuBack" grid under the rising smoke.
void DrawMenuBackdrop();

void DrawMainMenu();
