// The four image families of the game folder, one list per archive, in record order.
#pragma once

#include "tools/mkdata/ArtCanvas.h"

namespace mkdata {

// The muzzle flash is drawn with the player's current pattern, so both have the same layout.
inline constexpr int kPlayerWidth = 102, kPlayerHeight = 128, kPlayerPatterns = 10;

art::TArtList DrawMainImages();   // Data/GraphMain.pak: menus, HUD, world pictures, items, floors
art::TArtList DrawModelImages();  // Data/Models.pak: the player, enemies, friends and allies
art::TArtList DrawObjectImages(); // Data/MapObjects.pak: scenery named "0".."78"
art::TArtList DrawEffectImages(); // Data/Effects.pak: explosions, fire, lights, smoke, clouds

// Parts of the main list, drawn in their own files.
art::TArtList DrawInterfaceImages(); // menus, boxes, HUD, windows and the faces
art::TArtList DrawWorldImages();     // blood, shots, casings, meat, ground items, floors, quest items
art::TArtList DrawItemImages();      // the 78 item pictures

} // namespace mkdata
