// The allies that fight beside the player: soldiers and turrets.
#pragma once

#include <string>

void AddAlly(int x, int y, const std::string& kind);
// With scrollOnly the allies only follow the world's scroll.
void MoveAllies(bool scrollOnly);
void DrawAllies();
