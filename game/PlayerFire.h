// The player's shot: the equipped weapon fires along the facing once its fire delay has
// passed, with its sound, its bullets or plasma balls, a shell casing for the bullet guns and
// the muzzle flash.
#pragma once

#include <string>

// The shot number within a burst of types 3 and 15, shared by both; never reset by play.
extern int BurstShot;

// Fires at most once per call; the control calls it in every tick the action button is held.
void PlayerFire();
// The sound of the equipped weapon's type; another type plays nothing.
void PlayWeaponSound();

// Where the bullet guns put their shots and casing: the world's own routines, replaced only
// by tests that watch the casing or make the creation fail.
struct TBulletMakers {
    void (*Bullet)(int x, int y, int angle, int speed, const std::string& owner, int damage, int incendiary);
    void (*Casing)(int x, int y, int angle);
};
extern TBulletMakers BulletMakers;

// The burst count and the makers back to their state at program start.
void ResetPlayerFire();
