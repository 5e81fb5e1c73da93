// The static scenery: map objects (single pictures or grids of patterns, solid or not, with or
// without a shadow), the tiled floor under everything, and the shadows the objects throw.
#pragma once

#include <cstdint>

namespace plat {
class TAGFImage;
}

// Every loop over MapObjects visits slots 1..MapObjectCount only.
extern int MapObjectCount;
// The count back to its value at program start.
void ResetMapObjects();

void AddMapObject(plat::TAGFImage* image, int x, int y, int columns, int castsShadow, std::uint8_t solid);
void MoveMapObjects();
void DrawMapObjects();

// Sets the floor once per map; a second call before ResetWorld changes nothing.
void SetFloorImage(plat::TAGFImage* image, int tilesX, int tilesY);
void ScrollFloor();
void DrawFloor();

void DrawObjectShadows();
void DrawFlashShadows();
