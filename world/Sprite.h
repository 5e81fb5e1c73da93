// The one record of every world entity, from a spark to an enemy. A slot is free while Active
// is clear; freeing only clears Active, and an add routine sets the fields its family uses,
// leaving the others as the slot's last occupant left them.
#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace plat {
class TAGFImage;
}

struct TSprite {
    bool Active = false;
    std::uint8_t Flag = 0;            // map object: solid; corpse: dying; enemy: homing; ally: has a target
    std::uint8_t Flag2 = 0;           // player: walking; enemy: attacking
    plat::TAGFImage* Image = nullptr; // owned by an image list or MapImages, never by the record
    double X = 0;                     // left edge in view pixels at scale 1
    double Y = 0;                     // top edge
    std::int32_t Angle = 0;           // degrees, 0 up, clockwise; casings and meat: 1/256 turns
    std::int32_t Extra = 0;
    std::int32_t Pattern = 0;
    std::int32_t LastPattern = 0; // map object: its grid column count
    std::int32_t Speed = 0;       // map object: casts a shadow; ally: fire counter
    std::int32_t Life = 0;
    std::int32_t Damage = 0;
    std::int32_t FrameDelay = 0;
    std::int32_t DelayCounter = 0;
    std::int32_t PatternWidth = 0;
    std::int32_t PatternHeight = 0;
    std::int32_t Level = 0;
    std::int32_t LastX = 0;
    std::int32_t LastY = 0;
    plat::TRect Rect{}; // the box in screen pixels for every collision and on-screen test
};
