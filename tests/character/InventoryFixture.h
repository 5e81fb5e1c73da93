// The backpack and the worn items on the headless engine: the item pictures, the quest
// pictures "quest_1" and "quest_2", the panel's sounds, and a fresh character.
#pragma once

#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/SaveGame.h"
#include "engine/Input.h"
#include "tests/character/ItemFixture.h"
#include "world/World.h"

#include <string>

namespace zen::test {

// A record of the kind, named after it, showing the picture.
inline TItemRec Item(const char* kind, const char* picture = "gun_1") {
    TItemRec item;
    item.Kind = kind;
    item.Name = std::string("a ") + kind;
    item.Picture = picture;
    item.Image = FindImage(kTableMain, picture);
    return item;
}

class InventoryFixture : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        const std::size_t first = ItemPictureNames().size();
        for (int q = 1; q <= 2; ++q) {
            ImageNamesMain[first + static_cast<std::size_t>(q - 1)] = "quest_" + std::to_string(q);
            listMain.Add(new plat::TAGFImage(MakeImage(16, 16, {0x00AA00u + static_cast<plat::TColor>(q)})));
        }
        for (const char* name : {"click", "error", "invfull"}) {
            plat::TSoundPackEntry wave;
            wave.Name = name;
            wave.Samples.assign(16, 0);
            waves.Items.Add(wave);
        }
        ResetPlayer();
    }

    static void FillBackpack() {
        for (int i = 0; i < kInventorySlots; ++i) {
            TItemRec potion = Item(kKindLifePotion, "HEALTH_25");
            potion.Armor = 30 + i;
            Inventory[static_cast<std::size_t>(i)] = potion;
        }
    }
    void Buttons(bool left, bool right) {
        input.MouseButtons = {};
        input.MouseButtons[0] = left ? 1 : 0;
        input.MouseButtons[1] = right ? 1 : 0;
    }
};

} // namespace zen::test
