// Items on the headless engine: every picture the item tables name in the main image list,
// each a small image of its own, a fresh character, an empty hover list, and the clock that
// seeds the generator in the test's hand.
#pragma once

#include "character/GameConst.h"
#include "character/HoverInfo.h"
#include "character/Items.h"
#include "engine/ImageList.h"
#include "platform/system/Records.h"
#include "platform/system/Rtl.h"
#include "shell/Main.h"
#include "tests/engine/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace zen::test {

// The pictures items and ground items are drawn with.
inline std::vector<std::string> ItemPictureNames() {
    std::vector<std::string> names = {
        "HEALTH_25",   "health_75",  "health_100", "mana_75",      "mana_50",      "artifacts",  "bazooka",
        "groundarmor", "groundhelm", "groundamul", "groundweapon", "groundhealth", "groundmana", "gold"};
    for (int a : {6, 12, 20, 30, 40, 50, 60}) names.push_back("armor_" + std::to_string(a));
    for (int h = 5; h <= 25; h += 5) names.push_back("helm_" + std::to_string(h));
    for (int g = 1; g <= 9; ++g) names.push_back("gun_" + std::to_string(g));
    for (int e = 1; e <= 7; ++e) names.push_back("energy_" + std::to_string(e));
    for (int u = 1; u <= 31; ++u) names.push_back("u_" + std::to_string(u));
    for (int a = 1; a <= 12; ++a) names.push_back("a_" + std::to_string(a));
    return names;
}

// The 356 bytes a save would hold for the record.
inline plat::TBytes ItemBytes(const TItemRec& item) {
    plat::TRecordWriter writer;
    WriteItemRec(writer, item);
    return writer.Bytes();
}

class ItemFixture : public EngineFixture {
protected:
    void SetUp() override {
        ResetProgramState();
        EngineFixture::SetUp();
        const std::vector<std::string> names = ItemPictureNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            ImageNamesMain[i] = names[i];
            // Ground pictures 48 × 48 as the content has them, item pictures 20 × 10.
            const bool ground = names[i].rfind("ground", 0) == 0 || names[i] == "gold";
            listMain.Add(new plat::TAGFImage(MakeImage(ground ? 48 : 20, ground ? 48 : 10,
                                                       {0x000100u * static_cast<plat::TColor>(i + 1)})));
        }
        if (!HoverInfo) HoverInfo = std::make_unique<plat::TStringList>();
        HoverInfo->Clear();
    }
    void TearDown() override {
        EXPECT_FALSE(MissingImage()) << "an item names a picture the main list lacks";
        EngineFixture::TearDown();
    }

    // The clock the next re-seed reads: the generators draw from this seed on.
    void Clock(std::uint32_t seed) { backend.CounterValue = seed; }

    bool MissingImage() const {
        for (const std::string& line : LogMessages(folder.Path()))
            if (line.find("not found in image table") != std::string::npos) return true;
        return false;
    }
    plat::TAGFImage* Picture(const std::string& name) const { return FindImage(kTableMain, name); }
    std::vector<std::string> Hover() const { return HoverInfo->Lines(); }
};

} // namespace zen::test
