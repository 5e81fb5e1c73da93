// The world: every entity family as a fixed array numbered from 1 (slot 0 spare), the rings
// that recycle a full family, the scroll that moves the world around the player at (400, 300),
// and the once-a-tick update and draw in their fixed orders.
#pragma once

#include "platform/Types.h"
#include "platform/system/ShortString.h"
#include "world/Sprite.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kMaxEffects = 100;
inline constexpr int kMaxGroundItems = 20;
inline constexpr int kMaxCorpses = 100;
inline constexpr int kMaxCasings = 100;
inline constexpr int kMaxMeat = 50;
inline constexpr int kMaxBloodLabels = 500;
inline constexpr int kMaxMapObjects = 1000;
inline constexpr int kMaxBullets = 50;
inline constexpr int kMaxPlasma = 20;
inline constexpr int kMaxNPCs = 5;
inline constexpr int kMaxAllies = 5;
inline constexpr int kMaxEnemies = 400;

template <int N> using TFamily = std::array<TSprite, N + 1>;
template <int N> using TKindArray = std::array<std::string, N + 1>;
// An enemy's kind holds at most 10 characters; a longer name is cut as it is stored.
inline constexpr std::size_t kEnemyKindLength = 10;
using TEnemyKind = plat::TShortString<kEnemyKindLength>;

extern TFamily<kMaxEffects> Effects;
extern TFamily<kMaxGroundItems> GroundItems;
extern TFamily<kMaxCorpses> Corpses;
extern TFamily<kMaxCasings> Casings;
extern TFamily<kMaxMeat> Meat;
extern TFamily<kMaxBloodLabels> BloodLabels;
extern TFamily<kMaxMapObjects> MapObjects;
extern TFamily<kMaxBullets> Bullets;
extern TFamily<kMaxPlasma> Plasma;
extern TFamily<kMaxNPCs> NPCs;
extern TFamily<kMaxAllies> Allies;
extern TFamily<kMaxEnemies> Enemies;

// The ring index of each recycling family: the slot it frees next when every slot is taken.
extern int EffectRing;
extern int GroundItemRing;
extern int CorpseRing;
extern int CasingRing;
extern int MeatRing;
extern int BloodLabelRing;
extern int BulletRing;
extern int PlasmaRing;

// Kind names beside the families, lower-cased by their add routines.
extern TKindArray<kMaxEffects> EffectKind;
extern TKindArray<kMaxBullets> BulletOwner; // "player", "npc" or "brut"
extern TKindArray<50> PlasmaOwner;          // slots 1..20 used: "player" or "slith"
extern TKindArray<kMaxNPCs> NPCKind;
extern TKindArray<kMaxAllies> AllyKind;
extern std::array<TEnemyKind, kMaxEnemies + 1> EnemyKind;
extern std::array<std::int32_t, kMaxEnemies + 1> EnemyState;
extern std::array<std::int32_t, kMaxEnemies + 1> EnemyHomeTimer;
extern std::array<std::int32_t, kMaxEnemies + 1> EnemyTurnTimer;
extern std::array<bool, kMaxEnemies + 1> EnemyFled;

// The single records: the player (Active: alive), the muzzle flash and the floor.
extern TSprite Player;
extern TSprite GunFire;
extern TSprite Floor;
extern int FloorTilesX;
extern int FloorTilesY;

// The player's values beside the record. The player's health is Player.Life.
extern int HitCooldown; // ticks since the last plasma or contact hit
extern int WeaponType;  // 1..16, the equipped weapon
extern int Energy;
extern int Armor; // the sum of the equipped armour values

// This tick's shift of the world, added once by every mover to what it owns.
extern int ScrollDX;
extern int ScrollDY;
// The sum of every −ScrollDX / −ScrollDY since the last reset: a map point shows on screen at
// that point minus the offset.
extern int WorldOffsetX;
extern int WorldOffsetY;

// Set by the map loader and a script: map objects lie right on the floor, without shadows.
extern bool SecondFloor;

// The first free slot 1..N of a family, 0 when all are taken.
template <std::size_t S> int FreeSlot(const std::array<TSprite, S>& family) {
    for (int i = 1; i < static_cast<int>(S); ++i)
        if (!family[i].Active) return i;
    return 0;
}

// A full ring family frees the slot its ring names and moves the ring on; its add routine then
// runs again and finds that slot. The ring stops short of the limit, so the family's top slots
// above it keep their occupants. An index left at or above a lowered limit (a detail level
// raised during the game) starts again at 1 rather than leave the family.
template <std::size_t S> void RecycleRingSlot(std::array<TSprite, S>& family, int& ring, int limit) {
    if (ring >= limit || ring < 1 || ring >= static_cast<int>(S)) ring = 1;
    family[ring].Active = false;
    ++ring;
    if (ring == limit) ring = 1;
}

// The box ScaledBounds gives a record of width × height at its truncated position.
plat::TRect SpriteBox(const TSprite& sprite, int width, int height);

// The ring limit of a family thinned by the detail level (corpses, casings, meat, blood).
int DetailRingLimit(int capacity);

// The step of length s along a heading in degrees (0 up, clockwise), and along a heading in
// 1/256 turns (casings and meat).
plat::TPoint StepByHeading(int angle, int step);
plat::TPoint StepByAngle256(int angle256, int step);
// The heading in game degrees from the screen centre to (x, y).
int HeadingFromCentre(double x, double y);

// One world tick: every family moves in its fixed order. Re-entered by the movecenter( command.
void UpdateWorld();
// The world in its fixed layers, between BeginFrame and EndFrame.
void DrawWorld();
// Empties the world: only Active is cleared, every other field keeps its value.
void ResetWorld();
// Every record, array and value of the world back to its state at program start.
void ResetWorldState();
// The developer overlay of the trigger zones and walls, drawn while DevCollisions is set.
void DrawDebugObstacles();
extern bool DevCollisions;
// A blocked move: the player back to the tick's start, and this tick's scroll taken back from
// the map objects, NPCs, allies and walls, so nothing later in the tick shifts.
void TakeBackScroll();

// The internal error codes of the world's routines (Windows-1251 text).
extern const std::string kErrorEffectType;
extern const std::string kErrorCorpseType;
extern const std::string kErrorBloodLabelType;
extern const std::string kErrorPlayerCollideType;
extern const std::string kErrorEnemyType;
extern const std::string kErrorEnemyCollideType;
