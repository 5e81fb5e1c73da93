// What fights leave on the ground: corpses, shell casings, meat and blood labels.
#pragma once

#include <string>

void AddCorpse(const std::string& kind, int x, int y, int angle, int tint);
void AddBloodLabel(int kind, int x, int y);
void MoveCorpses();
void DrawCorpses();
void MoveShellCasings();
void DrawShellCasings();
void MoveMeat();
void DrawMeat();
void MoveBloodLabels();
void DrawBloodLabels();
