// The enemies: their spawn, their moves and attacks, their hits and deaths, and their pictures.
#pragma once

#include "platform/Types.h"
#include "world/Sprite.h"

#include <string>

// Re-seeds the random generator on every call, a free slot or not. Level 0 lets the game pick
// a level from the player's; Kind is matched in any case and stored as given.
void AddEnemy(int x, int y, int angle, int state, const std::string& kind, int level);
// The tint of an enemy or its corpse by level; from 101 on a fresh random colour every call.
plat::TColor MonsterTintColor(int level);
void MoveEnemies();
void DrawEnemies();

// The parts of an enemy's tick, in the order MoveEnemies runs them for enemy i.
// The skills that act on enemies; False when one of them killed the enemy.
bool EnemyUnderSkills(int i);
// What an acting enemy does of its own: attacks, homing, turning away and its step.
void EnemyConduct(int i);
// The collision box of the enemy's kind; a "brut" that does not act sits in a smaller one.
plat::TRect EnemyBox(int i, bool acting);
void AnimateEnemy(int i);

// The heading from the enemy's centre against the screen centre, plus Turn degrees: 270 faces
// the player, 90 turns away from him.
int HeadingFromPlayer(const TSprite& enemy, int turn);

// The headings, in 256ths of a turn, of the brut's two muzzles from the centre of its fire
// picture: 22 degrees clockwise of its heading, and about 31 counter-clockwise (taken at a
// negative distance).
int BrutMuzzle1(const TSprite& enemy);
int BrutMuzzle2(const TSprite& enemy);

// Bullets, plasma shots, walls and solid map objects against enemy i, each contact an EnemyHit.
void CheckEnemyCollisions(int i);
// Collider "mapobject", "bullet" or "plasma" in any case; ShotIndex a slot of the collider's
// family. Damaging False: the caller took its own damage off and no shot is involved.
void EnemyHit(int i, int shotIndex, const std::string& collider, bool damaging);
// Whether a kill by this hit gives the character experience: an allied gunner's bullet
// (owner "npc") kills for nothing; plasma and spells always credit him.
bool KillCreditsCharacter(int shotIndex, const std::string& collider, bool damaging);
