/*
 * Builds random items by drawing each property from one shared random generator. Each generator
 * wraps the target record in a TGeneration, lets StartItem clear and re-seed, sets the main value
 * and look of its kind, and passes through RollCommonPart for attributes, skills and bonuses. The
 * requirements follow, and FinishName joins the base name with the suffix collected on the way.
 * Draws happen in a fixed order, so adding, removing or moving one changes every later result for
 * the same seed.
 */
#include "character/ItemGen.h"

#include "character/GameConst.h"
#include "character/Items.h"
#include "character/RoleSystem.h"
#include "character/SkillTree.h"
#include "engine/ImageList.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The kind decides the odds, the value ranges and which bonus rolls take place in the common part.
enum class TGenKind { Armor, Helm, Amulet, Weapon };

// The skills a random item can raise: 1..19, never Armageddon.
constexpr int kRandomSkills = 19;
// Caps the skill draws of one item. RollBonus(L / 3) can first exceed it at level 63, where it
// reaches 21.
constexpr int kMaxSkillRolls = 20;

// Base names end in a space, so the suffix can be joined without a separator.
struct TNamedPicture {
    const char* Name;
    const char* Picture;
};

// Bands by armour value, each replacing the one below it, and the rare names above the top.
struct TBand {
    // Exclusive bound: an armour value of 12 still gives the rags, 13 the jacket.
    int Above;
    TNamedPicture Item;
};
constexpr std::array<TBand, 7> kArmorBands{{{0, {"Rags ", "armor_6"}},
                                            {12, {"Jacket ", "armor_12"}},
                                            {20, {"Skin armor ", "armor_20"}},
                                            {30, {"Old iron armor ", "armor_30"}},
                                            {40, {"Kevlar suit ", "armor_40"}},
                                            {50, {"Quilted iron armor ", "armor_50"}},
                                            {60, {"Titan armor ", "armor_60"}}}};
constexpr int kRareArmorAbove = 90;
constexpr std::array<TNamedPicture, 7> kRareArmor{{{"Saint rags ", "armor_6"},
                                                   {"Heavy jacket ", "armor_12"},
                                                   {"Bull skin armor ", "armor_20"},
                                                   {"Old kevlar armor ", "armor_30"},
                                                   {"Hi-tech kevlar suit ", "armor_40"},
                                                   {"40mm titanium armor ", "armor_50"},
                                                   {"Alien armor ", "armor_60"}}};

constexpr std::array<TBand, 5> kHelmBands{{{0, {"Old helm ", "helm_5"}},
                                           {10, {"Full old helm ", "helm_10"}},
                                           {15, {"Helm of winds ", "helm_15"}},
                                           {20, {"Black iron helm ", "helm_20"}},
                                           {25, {"Face of horror ", "helm_25"}}}};
constexpr int kRareHelmAbove = 35;
constexpr std::array<TNamedPicture, 5> kRareHelms{{{"Helm of druids ", "helm_5"},
                                                   {"Full aztec helm ", "helm_10"},
                                                   {"Barbarian wings ", "helm_15"},
                                                   {"Ancient helm ", "helm_20"},
                                                   {"Hi-tech face of death ", "helm_25"}}};

// Indexed by weapon type. Types start at 1, so entry 0 is blank.
constexpr std::array<TNamedPicture, kWeaponTypes + 1> kWeaponNames{{{"", ""},
                                                                    {"Ak47 ", "gun_1"},
                                                                    {"Auto rifle ", "gun_2"},
                                                                    {"MP37 ", "gun_3"},
                                                                    {"Shotgun ", "gun_4"},
                                                                    {"Sniper rifle ", "gun_5"},
                                                                    {"Automated shotgun ", "gun_6"},
                                                                    {"IRW3000 ", "gun_7"},
                                                                    {"Jack hummer ", "gun_8"},
                                                                    {"Minigun ", "gun_9"},
                                                                    {"Heavy plasma rifle ", "energy_1"},
                                                                    {"Plasma minigun ", "energy_2"},
                                                                    {"Plasma machinegun ", "energy_3"},
                                                                    {"Plasma sniper rifle ", "energy_4"},
                                                                    {"Plasma cannon ", "energy_5"},
                                                                    {"Light plasma rifle ", "energy_6"},
                                                                    {"Alien blaster ", "energy_7"}}};

// Runs through all bands without stopping, so they must be in ascending order: the last one
// exceeded wins. An armour value of 25 passes 0, 12 and 20 and ends as the skin armor. A value
// above no band keeps the first look.
template <std::size_t N> TNamedPicture ByBand(const std::array<TBand, N>& bands, int value) {
    TNamedPicture chosen = bands[0].Item;
    for (const TBand& band : bands)
        if (value > band.Above) chosen = band.Item;
    return chosen;
}

// One generation under way: the record, the two levels, the rarity and the growing suffix.
struct TGeneration {
    // A reference to the caller's record, so the item is changed in place and must outlive the
    // generation.
    TItemRec& Item;
    TGenKind Kind;
    // The character's level, at least 1.
    int L;
    // The quality after ItemLevel, never negative.
    int Q;
    // Set by Rarity at the start of RollCommonPart; the chances that follow subtract it from their
    // odds.
    int R = 0;
    std::string Suffix;
};

// The first phrase opens the suffix and later ones are joined to it, as in "of Health and of
// Energy".
void AddPhrase(TGeneration& g, const std::string& first, const std::string& appended) {
    g.Suffix += g.Suffix.empty() ? first : appended;
}

// A chance of 1 in n: the draw gives 0.
bool Chance(int n) {
    return plat::Random(n) == 0;
}

// Random(range) + 1, the shape of every bonus value. A negative range is no bonus at all.
int RollBonus(int range) {
    // The negative case still makes one draw and returns 0, while a range of 0 returns 1.
    if (range < 0) return RollRange(range);
    return plat::AddWrap(plat::Random(range), 1);
}

// Clears what later steps may leave unset: skills are written only where drawn, and armour or
// damage only by the kinds that have them. The re-seed must come before the first draw of the
// item.
void StartItem(TItemRec& item, const char* kind) {
    item.SkillBonus.fill(0);
    plat::Randomize();
    item.Kind = kind;
    item.Frame = 0;
    item.Armor = 0;
    item.DamageBonus = 0;
}

void SetLook(TItemRec& item, const TNamedPicture& look) {
    item.Name = look.Name; // the base name; the suffix follows at the end
    item.Picture = look.Picture;
    item.Image = FindImage(kTableMain, look.Picture);
}

// Turns quality into the amount taken off the odds. For anything but an amulet, quality 15 gives
// 10, while quality 16 rounds to 11 and becomes 8. The result stays within 0 to 10, so odds based
// on 12 never fall below 1 in 2.
int Rarity(TGeneration& g) {
    const long double divisor = g.Kind == TGenKind::Amulet ? 2.5L : 1.5L;
    const std::int64_t r = plat::Round(static_cast<long double>(g.Q) / divisor);
    return r > 10 ? 8 : static_cast<int>(r);
}

// Strength, Vitality, Dexterity, Accuracy, Intelligence, in the order they are drawn.
void RollAttributes(TGeneration& g) {
    // With L = 9 and Q = 4 the range is 7, so a successful roll gives 0 to 6: even a hit can leave
    // the attribute at 0.
    const int range = plat::AddWrap(g.L / 3, g.Q);
    for (std::int32_t* field :
         {&g.Item.StrBonus, &g.Item.VitBonus, &g.Item.DexBonus, &g.Item.AccBonus, &g.Item.IntBonus})
        *field = Chance(12 - g.R) ? RollRange(range) : 0;
}

// The attribute greater than each of the others names the item; a tie names none.
void AddAttributeSuffix(TGeneration& g) {
    const TItemRec& it = g.Item;
    const std::array<std::pair<std::int32_t, const char*>, 5> attributes{{{it.StrBonus, "of strength"},
                                                                          {it.VitBonus, "of vitality"},
                                                                          {it.DexBonus, "of dexterity"},
                                                                          {it.AccBonus, "of marksmanship"},
                                                                          {it.IntBonus, "of knowledge"}}};
    for (const auto& [value, phrase] : attributes) {
        // The phrase pointer identifies the entry itself, so a value is compared only with the
        // other four. Values 5, 3, 0, 0, 0 give "of strength"; 5, 5, 0, 0, 0 or five zeros give
        // nothing.
        const bool greatest = std::all_of(attributes.begin(), attributes.end(), [&](const auto& other) {
            return other.second == phrase || value > other.first;
        });
        // Assigns instead of appending, so this has to run before any other phrase is added.
        if (greatest) g.Suffix = phrase;
    }
}

int RandomSkill() {
    return plat::Random(kRandomSkills) + 1;
}

void RollSeveralSkills(TGeneration& g) {
    // At least one skill is drawn even at low levels, because RollBonus(0) gives 1.
    const int count = std::min(RollBonus(g.L / 3), kMaxSkillRolls);
    AddPhrase(g, "of skills", " and skills");
    for (int n = 0; n < count; ++n) {
        const int k = RandomSkill();
        // The same skill may come up twice; the later value then replaces the earlier one, without
        // adding to it.
        g.Item.SkillBonus[k] = g.Kind == TGenKind::Amulet ? RollBonus(g.Q / 2) : RollBonus(g.L / 3);
    }
}

void RollOneSkill(TGeneration& g) {
    const int k = RandomSkill();
    // With L = 10 and Q = 6 an amulet gets a range of 8, so 1 to 8, and the other kinds a range of
    // 6, so 1 to 6.
    const int range =
        g.Kind == TGenKind::Amulet ? plat::AddWrap(g.L / 2, g.Q / 2) : plat::AddWrap(g.L / 3, g.Q / 2);
    g.Item.SkillBonus[k] = RollBonus(range);
    AddPhrase(g, "of " + SkillCode(k), " and of " + SkillCode(k));
}

void RollSkills(TGeneration& g) {
    // Armour gets several skills in 1 of 5 cases, the other kinds in 1 of 6; otherwise it is a
    // single skill named by its code.
    const int severalOdds = g.Kind == TGenKind::Armor ? 5 : 6;
    if (plat::Random(severalOdds) == 2)
        RollSeveralSkills(g);
    else
        RollOneSkill(g);
}

// One of the ten bonus rolls: a chance of 1 in (n − r), then the phrase and the value. A kind
// without the roll draws nothing and keeps 0.
struct TBonusRoll {
    // Odds before rarity: with N = 12 and R = 8 the bonus comes up 1 time in 4.
    int N;
    const char* First;
    const char* Appended;
};

void RollBonusField(TGeneration& g, std::int32_t& field, const TBonusRoll& roll, bool hasRoll, int range) {
    field = 0;
    // hasRoll is tested first, so a kind without this bonus does not advance the seed.
    if (!hasRoll || !Chance(roll.N - g.R)) return;
    // A range below 0 (the maxima of a character whose items take more than he has) gives
    // no bonus, so the name does not promise one either.
    if (range >= 0) AddPhrase(g, roll.First, roll.Appended);
    field = RollBonus(range);
}

// The order of these calls is both the draw order and the order of the phrases in the name. Armour
// can get the first five bonuses, a helm the first seven, weapons and amulets all ten.
void RollBonuses(TGeneration& g) {
    TItemBonuses& b = g.Item.Bonus;
    const int L = g.L;
    const bool amulet = g.Kind == TGenKind::Amulet;
    const bool weapon = g.Kind == TGenKind::Weapon;
    const bool notArmor = g.Kind != TGenKind::Armor;
    const bool shooting = weapon || amulet;
    // The ranges of the first three rolls follow the character's current maxima, so the same seed
    // can give another item once those change.
    RollBonusField(g, b.Health, {12, "of Health", " and of Health"}, true, MaxHealth() / 2);
    RollBonusField(g, b.Energy, {12, "of Energy", " and of Energy"}, true, MaxEnergy() / 2);
    RollBonusField(g, b.Stamina, {12, "of Stamina", " and of Stamina"}, true, MaxStamina() / 2);
    RollBonusField(g, b.ExpPercent, {12, "of Experience", " and of Experience"}, true, plat::MulWrap(8, L));
    RollBonusField(g, b.CreditsPercent, {12, "of Credits", " and of Credits"}, true, plat::MulWrap(10, L));
    // At level 10 an amulet has a range of 7 (6.67 rounded), the other kinds 5.
    const int reload = amulet ? plat::Wrap32(plat::Round(static_cast<long double>(L) / 1.5L)) : L / 2;
    RollBonusField(g, b.ReloadSpeed, {16, "of fast reload", " and of fast reload"}, notArmor, reload);
    RollBonusField(g, b.ShootSpeed, {18, "of fast shooting", " and of fast shooting"}, notArmor,
                   amulet ? 3 : 2);
    // An amulet's poison grows with the character's level, a weapon's with quality.
    RollBonusField(g, b.Poison, {12, "of poisoning", " and of poisoning"}, shooting, amulet ? L : g.Q);
    RollBonusField(g, b.BulletSpeed, {12, "of fast bullets", " and of fast bullets"}, shooting, g.Q);
    RollBonusField(g, b.Ammo, {12, "of more ammo", " and of more ammmo"}, shooting, WeaponMagazineSize() / 2);
}

// An amulet always names a skill.
void ForceAmuletSkill(TGeneration& g) {
    // A phrase from any earlier roll, be it attribute, skill or bonus, is enough to skip this; the
    // skill is forced only on an amulet that would otherwise have a bare name.
    if (!g.Suffix.empty()) return;
    const int k = RandomSkill();
    g.Item.SkillBonus[k] = RollBonus(plat::AddWrap(g.L / 2, g.Q / 2));
    g.Suffix = "of " + SkillCode(k);
}

// Steps 4 to 10, the same for every kind, after the kind's own head.
void RollCommonPart(TGeneration& g) {
    // Must come first, since the odds of the attribute, skill and bonus rolls all use R.
    g.R = Rarity(g);
    RollAttributes(g);
    // Drawn here, ahead of the suffix and whatever its result, which fixes its place in the draw
    // order. RollSkills itself must wait until AddAttributeSuffix has run, as that would overwrite
    // its phrase.
    const int skillRoll = plat::Random(12 - g.R);
    AddAttributeSuffix(g);
    if (skillRoll == 0) RollSkills(g);
    RollBonuses(g);
    if (g.Kind == TGenKind::Amulet) ForceAmuletSkill(g);
}

void FinishName(TGeneration& g) {
    // Cut to the length the save record reserves for a name; a long suffix loses its end.
    g.Item.Name = (std::string(g.Item.Name) + g.Suffix).substr(0, kItemNameLength);
}

// Multiplies in floating point and rounds once at the end: factor 1, value 20 and 2.5 per point
// give 50.
int Requirement(long double factor, int value, long double perPoint) {
    return plat::Wrap32(plat::Round(factor * static_cast<long double>(value) * perPoint));
}

// Slots outside the range go to the nearest valid one, so 0 writes to slot 1 and nothing lands
// outside the array.
TItemRec& Slot(int slot) {
    return GroundItemRecs[static_cast<std::size_t>(std::clamp(slot, 1, kGroundItemSlots))];
}

// Keeps the level at 1 or more, so a helm's Random(L) always has a positive range.
int ItemPlayerLevel() {
    return std::max(PlayerLevel, 1);
}

} // namespace

// Zero passes unchanged; only negative levels become 1.
int ItemLevel(int level) {
    return level < 0 ? 1 : level;
}

int RollRange(int range) {
    return plat::Random(std::max(range, 0));
}

int PickWeaponType() {
    // Widened to 64 bits so adding 6 cannot overflow. At level 1 the limit is 7, which admits base
    // damage up to 15.
    const std::int64_t allowed = std::int64_t{ItemPlayerLevel()} + 6;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int t = plat::Random(kWeaponTypes) + 1;
        if (WeaponBaseDamage(t) / 4 + 4 <= allowed) return t;
    }
    // Returned without testing its damage, so the search always ends with a type.
    return 1;
}

void GenerateArmor(int slot, int quality) {
    GenerateArmorInto(Slot(slot), quality);
}

void GenerateArmorInto(TItemRec& work, int quality) {
    TGeneration g{work, TGenKind::Armor, ItemPlayerLevel(), ItemLevel(quality), 0, {}};
    TItemRec& item = g.Item;
    StartItem(item, kKindArmor);
    item.WeaponType = 0;
    // Level 10 and quality 5 draw 0 to 24 and add 4, giving armour from 4 to 28.
    const int v = plat::AddWrap(RollRange(plat::AddWrap(plat::MulWrap(2, g.L), g.Q)), g.L / 3 + 1);
    item.Armor = v;
    // Only a value above the rare limit makes the extra draw for a rare name. The name and picture
    // change, the armour value does not.
    SetLook(item, v > kRareArmorAbove ? kRareArmor[static_cast<std::size_t>(plat::Random(7))]
                                      : ByBand(kArmorBands, v));
    RollCommonPart(g);
    item.StrRequired = Requirement(DifficultyFactor(), v, 2.5L);
    // Armour 28 asks for level 6.
    item.LevelRequired = v / 5 + 1;
    FinishName(g);
}

void GenerateHelm(int slot, int quality) {
    GenerateHelmInto(Slot(slot), quality);
}

void GenerateHelmInto(TItemRec& work, int quality) {
    TGeneration g{work, TGenKind::Helm, ItemPlayerLevel(), ItemLevel(quality), 0, {}};
    TItemRec& item = g.Item;
    StartItem(item, kKindHelm);
    item.WeaponType = 0;
    // From 1 to the character's level; quality does not enter here and acts only through the
    // common part. Rare helms therefore need level 36 or more.
    const int v = plat::AddWrap(plat::Random(g.L), 1);
    item.Armor = v;
    SetLook(item, v > kRareHelmAbove ? kRareHelms[static_cast<std::size_t>(plat::Random(5))]
                                     : ByBand(kHelmBands, v));
    RollCommonPart(g);
    item.StrRequired = Requirement(DifficultyFactor(), v, 3.0L);
    item.LevelRequired = v / 2 + 1;
    FinishName(g);
}

void GenerateAmulet(int slot, int quality) {
    GenerateAmuletInto(Slot(slot), quality);
}

void GenerateAmuletInto(TItemRec& work, int quality) {
    TGeneration g{work, TGenKind::Amulet, ItemPlayerLevel(), ItemLevel(quality), 0, {}};
    TItemRec& item = g.Item;
    StartItem(item, kKindAmulet);
    item.WeaponType = 0;
    // Has to follow StartItem, which sets the frame to 0.
    item.Frame = plat::Random(6);
    SetLook(item, {"Amulet ", "artifacts"});
    RollCommonPart(g);
    item.StrRequired = 0;
    // Counted on the whole suffix, before the name is cut: long suffixes need high levels.
    item.LevelRequired = static_cast<int>(g.Suffix.size() / 2);
    FinishName(g);
}

void GenerateWeapon(int slot, int quality) {
    GenerateWeaponInto(Slot(slot), quality);
}

void GenerateWeaponInto(TItemRec& work, int quality) {
    TGeneration g{work, TGenKind::Weapon, ItemPlayerLevel(), ItemLevel(quality), 0, {}};
    TItemRec& item = g.Item;
    StartItem(item, kKindWeapon);
    // The type comes first because base damage, damage bonus, look and requirements all depend on
    // it.
    const int t = PickWeaponType();
    const int base = WeaponBaseDamage(t);
    item.WeaponType = t;
    // A base damage of 30 allows a bonus of 0 to 9.
    item.DamageBonus = plat::Random(base / 3);
    SetLook(item, kWeaponNames[static_cast<std::size_t>(t)]);
    RollCommonPart(g);
    // Each bonus point costs three strength: base 30, bonus 5 and level 10 ask for 30 + 1 + 15 +
    // 10 = 56. The sum is made in 64 bits and then wrapped to 32.
    item.StrRequired = plat::Wrap32(std::int64_t{base} + 1 + 3 * std::int64_t{item.DamageBonus} + g.L);
    const bool heavy = t == 4 || t == 6 || t == 7 || t == 8;
    // Base 30 with bonus 5 asks for level 5 + 3 = 8, or 12 for the heavy types.
    item.LevelRequired = (base + item.DamageBonus) / 6 + 3 + (heavy ? 4 : 0);
    FinishName(g);
}
