// The player's own routines, called by the world update and draw and by the map loader. They
// are filled in with the player's sprite, collisions and damage.
#pragma once

// Makes the player alive for a new map; called after the map loader has filled the world.
void InitPlayer();
void AnimatePlayer();
// A blocked move calls TakeBackScroll (World.h).
void CheckPlayerCollisions();
void UpdateGunFire();
void DrawGunFire();
void DrawPlayer();
