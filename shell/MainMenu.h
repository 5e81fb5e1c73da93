// The main menu: its first tick loads every image behind the loading screen.
#pragma once

void DrawMainMenu();
