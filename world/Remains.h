// What fights leave on the ground: corpses, shell casings, meat and blood labels.
#pragma once

#include <string>

// Kind in any case; Tint is the level MonsterTintColor colours the corpse by. The player's
// corpse makes every enemy idle and sends it off on a random heading.
void AddCorpse(const std::string& kind, int x, int y, int angle, int tint);
// Kind 0 "BloodLabel", 1 "BloodLuga", 2 "MinBlood".
void AddBloodLabel(int kind, int x, int y);
// Angle is the shooter's heading in degrees; the casing flies off to its right.
void AddShellCasing(int x, int y, int angle);
// One chunk that flies a few ticks, leaving blood behind.
void AddMeat(int x, int y);
void MoveCorpses();
void DrawCorpses();
void MoveShellCasings();
void DrawShellCasings();
void MoveMeat();
void DrawMeat();
void MoveBloodLabels();
void DrawBloodLabels();
