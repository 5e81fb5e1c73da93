// The player's own routines, called by the world update and draw and by the map loader. The
// player never moves on screen: the sprite stands at (400, 300) and the world scrolls.
#pragma once

#include "platform/Types.h"

#include <string>

// Set by the developer's console: a hit still hurts, but the player does not die.
extern bool Immortal;

// Makes the player alive for a new map; called after the map loader has filled the world.
void InitPlayer();
void AnimatePlayer();
// Hostile shots, enemies, friends, walls and solid objects against the player's box; a
// blocked move calls TakeBackScroll (World.h).
void CheckPlayerCollisions();
// Kind is "object", "enemy", "bullet" or "plasma" in any case; Index the shot's or enemy's slot.
void PlayerCollide(const std::string& kind, int index);
// Blood, then a pain sound or death, after the health was lowered.
void PlayerHurt();
void DrawPlayer();
// The muzzle flash over the player, shown for three ticks.
void StartGunFire(plat::TColor flashColor, plat::TColor lightColor);
void UpdateGunFire();
void DrawGunFire();

// The player's own values back to their state at program start.
void ResetPlayerState();
