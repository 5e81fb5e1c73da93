// The shots in flight: bullets and plasma balls, of the player and of the others.
#pragma once

#include <string>

// Fires one bullet with its top-left corner at (x, y); Incendiary 1 sets what it hits on fire.
void AddBullet(int x, int y, int angle, int speed, const std::string& owner, int damage, int incendiary);
void MoveBullets();
void DrawBullets();
void MovePlasma();
void DrawPlasma();
