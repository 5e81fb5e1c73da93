// The item record's codec, built with the other file codecs: saves store items byte for byte.
#include "character/Items.h"

namespace {

// Bytes the image takes in a stored record: padding on writing, skipped on reading. Dropping
// either side would shift the skill levels that follow it.
constexpr std::size_t kImageSlotSize = 4;

// The list order is the file layout, and ReadBonuses must name the same ten fields in the same
// order.
void WriteBonuses(plat::TRecordWriter& writer, const TItemBonuses& b) {
    for (std::int32_t v : {b.Health, b.Energy, b.Stamina, b.Poison, b.ReloadSpeed, b.ShootSpeed,
                           b.BulletSpeed, b.Ammo, b.ExpPercent, b.CreditsPercent}) {
        writer.WriteInt32(v);
    }
}

TItemBonuses ReadBonuses(plat::TRecordReader& reader) {
    TItemBonuses b;
    // Pointers to the fields let the loop store straight into b.
    for (std::int32_t* field : {&b.Health, &b.Energy, &b.Stamina, &b.Poison, &b.ReloadSpeed, &b.ShootSpeed,
                                &b.BulletSpeed, &b.Ammo, &b.ExpPercent, &b.CreditsPercent}) {
        *field = reader.ReadInt32();
    }
    return b;
}

} // namespace

// Layout: three strings of fixed capacity, eleven integers, the bonus block, the image slot, then
// the skills. No field carries a tag, so ReadItemRec has to follow the same order exactly.
void WriteItemRec(plat::TRecordWriter& writer, const TItemRec& item) {
    writer.WriteShortString(item.Kind, kItemKindLength);
    writer.WriteShortString(item.Name, kItemNameLength);
    writer.WriteShortString(item.Picture, kItemPictureLength);
    for (std::int32_t v :
         {item.WeaponType, item.Armor, item.DamageBonus, item.StrBonus, item.DexBonus, item.AccBonus,
          item.IntBonus, item.VitBonus, item.Frame, item.StrRequired, item.LevelRequired}) {
        writer.WriteInt32(v);
    }
    WriteBonuses(writer, item.Bonus);
    writer.Pad(kImageSlotSize);
    // Skills are stored from 1; slot 0 is never written, and a read leaves it as the new record
    // had it.
    for (int skill = 1; skill <= kItemSkillCount; ++skill) {
        writer.WriteInt32(item.SkillBonus[skill]);
    }
}

TItemRec ReadItemRec(plat::TRecordReader& reader) {
    TItemRec item;
    item.Kind = reader.ReadShortString(kItemKindLength);
    item.Name = reader.ReadShortString(kItemNameLength);
    item.Picture = reader.ReadShortString(kItemPictureLength);
    for (std::int32_t* field :
         {&item.WeaponType, &item.Armor, &item.DamageBonus, &item.StrBonus, &item.DexBonus, &item.AccBonus,
          &item.IntBonus, &item.VitBonus, &item.Frame, &item.StrRequired, &item.LevelRequired}) {
        *field = reader.ReadInt32();
    }
    item.Bonus = ReadBonuses(reader);
    reader.Skip(kImageSlotSize);
    for (int skill = 1; skill <= kItemSkillCount; ++skill) {
        item.SkillBonus[skill] = reader.ReadInt32();
    }
    return item;
}
