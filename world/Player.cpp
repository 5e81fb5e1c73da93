#include "world/Player.h"

// Empty steps until the player's sprite, collisions and damage are written.
void InitPlayer() {}

void AnimatePlayer() {}

void CheckPlayerCollisions() {}

void UpdateGunFire() {}

void DrawGunFire() {}

void DrawPlayer() {}
