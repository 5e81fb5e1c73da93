// The way a walking step takes across the map: a grid search over the map around the player,
// with every solid object, wall and person where the game has them now, kept at the player's
// box from each. Points are map points: the player stands at (400, 300) plus the world's offset.
#pragma once

#include "platform/Types.h"

#include <vector>

namespace zentest {

// The player's map point now.
plat::TPoint PlayerMapPoint();

// Waypoints from the player's map point to `to` (or the free point nearest it), the last one
// the goal; empty when no way is found. People (NPCs, allies) are left out when `people` is
// false.
std::vector<plat::TPoint> PlanWalk(plat::TPoint to, bool people);

} // namespace zentest
