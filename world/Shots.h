// The shots in flight: bullets and plasma balls, of the player and of the others. A shot's
// owner kind decides whom it can hit; walls and solid map objects stop it.
#pragma once

#include <string>

// Bullets fly at the speed they were fired with; a full family hands the shot the slot of its
// ring, but without damage or fire, so recycling never multiplies a hit.
void AddBullet(int x, int y, int angle, int speed, const std::string& owner, int damage, int incendiary);
// Plasma has no speed of its own: it flies at the player's weapon's projectile speed.
void AddPlasma(int x, int y, int angle, const std::string& owner, int damage, int consumeOnHit);
void MoveBullets();
void DrawBullets();
void MovePlasma();
void DrawPlasma();
// The wall and solid-object test of one shot, and what the obstacle does to it.
void CheckBulletMap(int shot);
void CheckPlasmaMap(int shot);
void BulletHitWall(int shot);
void PlasmaExplode(int shot);

// Where the shots' sparks, flames, fire trails and plasma bursts go: the effects family,
// replaced only by tests that watch the effects.
using TShotEffectMaker = void (*)(const std::string& kind, int x, int y);
extern TShotEffectMaker ShotEffect;

// The effect maker back to the effects family, as at program start.
void ResetShots();
