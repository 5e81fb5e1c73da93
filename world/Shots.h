// The shots in flight: bullets and plasma balls, of the player and of the others.
#pragma once

void MoveBullets();
void DrawBullets();
void MovePlasma();
void DrawPlasma();
