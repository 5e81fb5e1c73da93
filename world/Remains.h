// What fights leave on the ground: corpses, shell casings, meat and blood labels.
#pragma once

#include <string>

void AddCorpse(const std::string& kind, int x, int y, int angle, int tint);
void AddBloodLabel(int kind, int x, int y);
void MoveCorpses();
void DrawCorpses();
void MoveShellCasings();
void DrawShellCasings();
// A casing thrown from (x, y) with the shooter's facing in degrees.
void AddShellCasing(int x, int y, int angle);
void MoveMeat();
void DrawMeat();
void MoveBloodLabels();
void DrawBloodLabels();
