/*
 * Turns a row of a fixed table into a complete item record whose numbers depend on a level. Each
 * row pairs target fields with small linear terms, and the constexpr helpers build those terms at
 * compile time. MakeUniqueItem picks a ground slot and a random row and hands both to
 * WriteUniqueItem, which evaluates the row's terms one by one, stores each result through Set and
 * then replaces the whole target record. The numbers of F tie the table to Set: the plain fields
 * are positions in a pointer list there, and the skill fields are offsets into SkillBonus.
 */
#include "character/Uniques.h"

#include "character/ItemGen.h"
#include "character/RoleSystem.h"
#include "engine/ImageList.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"

#include <algorithm>
#include <array>

namespace {

// The fields a row can set. Skills follow at kSkillField + their number.
enum class F : int {
    // Zero is also the default of TSet::Field, so the entries a row leaves out carry None and are
    // skipped when the row is written.
    None,
    // From here to StrReq the values run 1 to 19 without a gap and serve as indexes into the
    // pointer list in Set. Inserting, removing or moving a name here without the same change there
    // would send table values to the wrong fields.
    Armor,
    WeaponType,
    Damage,
    Str,
    Dex,
    Acc,
    Int,
    Vit,
    Health,
    Energy,
    Stamina,
    Poison,
    Reload,
    Shoot,
    Bullet,
    Ammo,
    Exp,
    Credits,
    // The last plain field, number 19. A new one after it needs a matching pointer at the end of
    // the list in Set, and the plain numbers must stay at or below kSkillField, or Set would take
    // them for skills.
    StrReq,
    // The skills restart at 101 and run without a gap to SkillAr at 120. Their order is the order
    // of the SkillBonus indexes: SkillWM goes to index 1, SkillGM to 2 and SkillAr to 20.
    SkillWM = 101,
    SkillGM,
    SkillPM,
    SkillSS,
    SkillFR,
    SkillRa,
    SkillWP,
    SkillPG,
    SkillMC,
    SkillBl,
    SkillMF,
    SkillFB,
    SkillMP,
    SkillMS,
    SkillFC,
    SkillPE,
    SkillES,
    SkillRE,
    SkillHR,
    SkillAr,
};
// The border between the two groups: Set treats numbers above it as skills and subtracts it to get
// the index. Changing it means renumbering SkillWM as well, since 101 is written out there.
constexpr int kSkillField = 100;

// Mul × (L div Div) + Add: every value of the table has this shape.
struct TTerm {
    // 0 makes the value independent of the level, and -1 makes it fall as the level rises.
    int Mul;
    // Divides the level before Mul is applied. It must not be 0 in a term that gets evaluated, so
    // even the constant terms from Fix carry a 1.
    int Div;
    // Added last and with its own sign. It is the whole value while the level is still smaller
    // than Div.
    int Add;
};
// A value that ignores the level: the zero factor removes the level part, while the divisor 1
// keeps the division in Evaluate valid. Fix(50) gives 50 at level 1 and at level 40.
constexpr TTerm Fix(int add) {
    return {0, 1, add};
}
// One point more for each level. Lv(80) gives 100 at level 20.
constexpr TTerm Lv(int add) {
    return {1, 1, add};
}
// One point more for every div levels, in steps, because the division drops the remainder.
// LvDiv(5, 2) gives 2 at level 4, 3 at levels 5 to 9 and 4 at level 10.
constexpr TTerm LvDiv(int div, int add) {
    return {1, div, add};
}
// Several points for each level. LvTimes(2, 100) gives 140 at level 20.
constexpr TTerm LvTimes(int mul, int add) {
    return {mul, 1, add};
}
// One point less for every div levels. Only the level part is negated; add keeps the sign it is
// written with, so a penalty needs a negative add. MinusLvDiv(2, -40) gives -10 - 40 = -50 at
// level 20.
constexpr TTerm MinusLvDiv(int div, int add) {
    return {-1, div, add};
}

// One assignment of a row: the field to write and the term that gives its value.
struct TSet {
    F Field = F::None;
    // The default term has a Div of 0, so evaluating an unused entry would divide by zero. The
    // test for F::None in WriteUniqueItem must therefore come before Evaluate.
    TTerm Term{};
};

// One item of the table. It stays a plain aggregate so that the nested braces of kUniques can fill
// it at compile time. The members must keep this order, since the rows name none of them.
struct TUniqueRow {
    // One of the kUnique codes from the header. It selects the kind text, decides whether the
    // weapon type is clamped, and is the value handed back to the caller.
    int Kind;
    // Copied into the record as written, including the leading blank that every name in the table
    // has.
    const char* Name;
    // The name under which the image is looked up. It need not be unique: rows 11 and 13 both use
    // u_11.
    const char* Picture;
    // A fixed number per row. Unlike the values in Sets it does not change with the level the item
    // is made for.
    int LevelRequired;
    // Twenty entries is the limit, and row 45 with its twenty skills uses them all; a longer row
    // does not compile until the size is raised. Entries are applied from first to last, so a
    // field listed twice would keep the later value.
    std::array<TSet, 20> Sets; // unlisted fields are 0
};

// These four are equal to the codes in the header, so a row's Kind can be compared with them and
// returned without a conversion.
constexpr int kArmorRow = kUniqueArmor;
constexpr int kWeaponRow = kUniqueWeapon;
constexpr int kHelmRow = kUniqueHelm;
constexpr int kAmuletRow = kUniqueAmulet;

// Rows 48 and 49 came last and sit with the helms and the weapons.
constexpr std::array<TUniqueRow, kUniqueItemCount> kUniques{{
    {kArmorRow,
     " Harbinger armor",
     "u_1",
     18,
     {{{F::Armor, Lv(80)},
       {F::Str, LvDiv(3, 5)},
       {F::Dex, LvDiv(3, 5)},
       {F::Acc, LvDiv(3, 5)},
       {F::Vit, LvDiv(3, 5)},
       {F::Health, Fix(50)},
       {F::StrReq, Lv(82)}}}}, // 0
    {kArmorRow,
     " Kevlar 3004 of strong",
     "groundarmor",
     20,
     {{{F::Armor, Lv(100)}, {F::Vit, Lv(25)}, {F::Stamina, LvTimes(2, 100)}, {F::StrReq, Fix(75)}}}}, // 1
    {kArmorRow,
     " Rob of the archimage",
     "u_2",
     17,
     {{{F::Armor, Lv(20)},
       {F::Int, LvTimes(2, 35)},
       {F::Health, Lv(50)},
       {F::Energy, LvTimes(3, 200)},
       {F::SkillMP, LvDiv(4, 5)},
       {F::SkillMS, LvDiv(4, 2)},
       {F::StrReq, Lv(30)}}}}, // 2
    {kArmorRow,
     " Light army armor",
     "u_3",
     12,
     {{{F::Armor, Lv(40)},
       {F::Reload, LvDiv(2, 30)},
       {F::Shoot, LvDiv(5, 3)},
       {F::Bullet, LvDiv(3, 15)},
       {F::StrReq, LvTimes(5, 18)}}}}, // 3
    {kArmorRow,
     " Light ninja armor",
     "u_4",
     22,
     {{{F::Armor, LvDiv(2, 15)},
       {F::Dex, Lv(45)},
       {F::Acc, Lv(45)},
       {F::SkillBl, LvDiv(4, 12)},
       {F::StrReq, Lv(25)}}}}, // 4
    {kArmorRow,
     " Cursed armor",
     "u_5",
     8,
     {{{F::Armor, Lv(45)}, {F::Energy, LvDiv(2, 50)}, {F::SkillMF, Fix(10)}, {F::StrReq, Lv(30)}}}}, // 5
    {kArmorRow,
     " Black stone suit",
     "u_6",
     14,
     {{{F::Armor, Lv(40)}, {F::Str, LvDiv(3, 15)}, {F::SkillSS, LvDiv(4, 6)}, {F::StrReq, Lv(55)}}}}, // 6
    {kArmorRow,
     " Marksman robe",
     "u_7",
     8,
     {{{F::Armor, Lv(25)},
       {F::Dex, LvDiv(3, 20)},
       {F::Acc, LvDiv(2, 35)},
       {F::Health, LvDiv(2, 15)},
       {F::Stamina, Lv(15)},
       {F::SkillWM, Fix(3)},
       {F::StrReq, Lv(34)}}}}, // 7
    {kArmorRow,
     " Iron of masteries",
     "u_8",
     9,
     {{{F::Armor, Lv(30)},
       {F::SkillWM, LvDiv(4, 3)},
       {F::SkillGM, LvDiv(4, 4)},
       {F::SkillPM, LvDiv(4, 4)},
       {F::StrReq, Lv(22)}}}}, // 8
    {kArmorRow,
     " Ancient deadly armor",
     "u_9",
     24,
     {{{F::Armor, Lv(60)},
       {F::Health, Lv(100)},
       {F::Energy, Lv(100)},
       {F::Exp, Lv(250)},
       {F::StrReq, Lv(110)}}}}, // 9
    {kArmorRow,
     " Ice armor",
     "u_10",
     30,
     {{{F::Armor, Lv(85)},
       {F::Str, LvDiv(2, 10)},
       {F::Dex, LvDiv(2, 10)},
       {F::Acc, LvDiv(2, 10)},
       {F::Int, LvDiv(2, 10)},
       {F::Vit, LvDiv(2, 10)},
       {F::Health, Lv(50)},
       {F::Exp, Lv(50)},
       {F::Energy, LvTimes(2, 150)},
       {F::Stamina, LvTimes(2, 60)},
       {F::StrReq, Lv(180)}}}}, // 10
    {kArmorRow,
     " Immortal kings plates",
     "u_11",
     35,
     {{{F::Armor, Lv(150)},
       {F::Vit, Lv(20)},
       {F::Poison, Fix(50)},
       {F::Ammo, Fix(50)},
       {F::StrReq, Lv(165)}}}}, // 11
    {kArmorRow,
     " Starship troopers suit",
     "u_12",
     30,
     {{{F::Armor, Lv(120)},
       {F::Reload, LvDiv(2, 15)},
       {F::Shoot, Fix(2)},
       {F::Bullet, Fix(15)},
       {F::Ammo, Fix(20)},
       {F::Exp, Lv(50)},
       {F::SkillFB, Fix(4)},
       {F::StrReq, Lv(180)}}}}, // 12
    {kArmorRow,
     " Armor of salfishness",
     "u_11",
     26,
     {{{F::Armor, Fix(60)},
       {F::Exp, LvTimes(2, 250)},
       {F::Credits, LvTimes(2, 500)},
       {F::StrReq, Fix(130)}}}}, // 13
    {kArmorRow,
     " Mayka nastoyashego pacana",
     "u_13",
     40,
     {{{F::Armor, Fix(250)}, {F::SkillSS, Fix(10)}, {F::SkillBl, Fix(5)}, {F::StrReq, Fix(200)}}}}, // 14
    {kHelmRow,
     " Brotherhood of steel",
     "groundhelm",
     34,
     {{{F::Armor, LvDiv(2, 40)},
       {F::Str, LvDiv(3, 10)},
       {F::Dex, LvDiv(3, 10)},
       {F::Acc, LvDiv(3, 10)},
       {F::Int, LvDiv(3, 10)},
       {F::Vit, LvDiv(3, 10)},
       {F::Health, Lv(40)},
       {F::Energy, LvTimes(2, 100)},
       {F::Stamina, LvDiv(2, 25)},
       {F::Reload, Fix(17)},
       {F::Shoot, Fix(2)},
       {F::Bullet, Fix(8)},
       {F::Ammo, Fix(5)},
       {F::Exp, Fix(50)},
       {F::Credits, Fix(100)},
       {F::StrReq, Lv(115)}}}}, // 15
    {kHelmRow,
     " Poisonic snake",
     "u_14",
     28,
     {{{F::Armor, LvDiv(2, 35)}, {F::Poison, LvDiv(2, 30)}, {F::StrReq, LvDiv(2, 80)}}}}, // 16
    {kHelmRow,
     " US army ceppy",
     "u_15",
     18,
     {{{F::Armor, LvDiv(2, 22)},
       {F::Vit, LvDiv(3, 20)},
       {F::Reload, LvDiv(2, 20)},
       {F::Shoot, Fix(2)},
       {F::Bullet, Fix(10)},
       {F::Ammo, Fix(4)},
       {F::StrReq, LvDiv(2, 65)}}}}, // 17
    {kHelmRow,
     " Helm of kuzbass miners",
     "u_16",
     26,
     {{{F::Armor, LvDiv(2, 60)},
       {F::Vit, LvDiv(2, 30)},
       {F::Exp, LvDiv(3, 25)},
       {F::SkillSS, LvDiv(5, 7)},
       {F::StrReq, LvDiv(2, 86)}}}}, // 18
    {kHelmRow,
     " War mage helm of honor",
     "u_17",
     17,
     {{{F::Armor, LvDiv(2, 15)},
       {F::Int, LvDiv(2, 25)},
       {F::Energy, LvTimes(2, 150)},
       {F::SkillMP, LvDiv(5, 5)},
       {F::StrReq, LvDiv(2, 55)}}}}, // 19
    {kHelmRow,
     " Tarrible horn mask of aztecs",
     "u_18",
     17,
     {{{F::Armor, LvDiv(2, 25)},
       {F::SkillMS, LvDiv(5, 5)},
       {F::SkillPE, LvDiv(5, 4)},
       {F::SkillRE, LvDiv(5, 3)},
       {F::SkillHR, LvDiv(5, 2)},
       {F::SkillAr, LvDiv(5, 1)},
       {F::StrReq, LvDiv(2, 40)}}}}, // 20
    {kHelmRow,
     " Mask of white tougth",
     "u_19",
     17,
     {{{F::Armor, LvDiv(2, 20)},
       {F::Dex, LvDiv(3, 25)},
       {F::Acc, LvDiv(3, 25)},
       {F::Exp, Lv(150)},
       {F::Credits, LvTimes(2, 300)},
       {F::StrReq, LvDiv(2, 45)}}}}, // 21
    {kHelmRow,
     " Ancient maya artifical helm",
     "u_20",
     27,
     {{{F::Armor, LvDiv(2, 45)},
       {F::Str, Lv(40)},
       {F::Health, Fix(20)},
       {F::Stamina, Lv(60)},
       {F::Poison, Fix(15)},
       {F::Exp, LvDiv(5, 15)},
       {F::SkillMS, LvDiv(5, 4)},
       {F::StrReq, LvDiv(2, 78)}}}}, // 22
    {kHelmRow,
     " Kings Arthur crown",
     "u_21",
     23,
     {{{F::Armor, LvDiv(2, 30)},
       {F::Acc, LvDiv(2, 40)},
       {F::Vit, LvDiv(4, 15)},
       {F::Credits, LvTimes(3, 500)},
       {F::SkillRa, LvDiv(5, 5)},
       {F::StrReq, LvDiv(2, 80)}}}}, // 23
    {kHelmRow,
     " Cursed necromancer helm",
     "u_14",
     15,
     {{{F::Armor, LvDiv(2, 25)},
       {F::Health, LvDiv(3, 35)},
       {F::Energy, LvDiv(2, 60)},
       {F::Stamina, Lv(40)},
       {F::Poison, Fix(15)},
       {F::Reload, Fix(15)},
       {F::Ammo, Fix(5)},
       {F::Credits, Fix(100)},
       {F::SkillMF, LvDiv(5, 4)},
       {F::StrReq, LvDiv(2, 40)}}}}, // 24
    {kWeaponRow,
     " From Diablo II with love",
     "u_22",
     35,
     {{{F::WeaponType, Fix(5)},
       {F::Damage, LvDiv(2, 50)},
       {F::Str, LvDiv(2, 25)},
       {F::Dex, LvDiv(2, 25)},
       {F::Acc, LvDiv(2, 25)},
       {F::Int, LvDiv(2, 25)},
       {F::Vit, LvDiv(2, 25)},
       {F::Health, Fix(40)},
       {F::Energy, Fix(80)},
       {F::Stamina, Fix(20)},
       {F::Reload, Fix(20)},
       {F::Shoot, Fix(2)},
       {F::Ammo, Fix(2)},
       {F::Bullet, Fix(10)},
       {F::Exp, Fix(50)},
       {F::SkillGM, Fix(4)},
       {F::StrReq, LvDiv(2, 185)}}}}, // 25
    {kWeaponRow,
     " Mr. PG shotgun",
     "u_23",
     18,
     {{{F::WeaponType, Fix(4)},
       {F::Damage, LvDiv(4, 20)},
       {F::Acc, LvDiv(3, 40)},
       {F::Reload, LvDiv(5, 50)},
       {F::StrReq, Fix(80)}}}}, // 26
    {kWeaponRow,
     " Plasma devil",
     "groundweapon",
     28,
     {{{F::WeaponType, LvDiv(6, 14)},
       {F::Reload, Fix(80)},
       {F::Shoot, Fix(7)},
       {F::Ammo, Fix(16)},
       {F::SkillPM, Fix(5)},
       {F::StrReq, LvDiv(2, 175)}}}}, // 27
    {kWeaponRow,
     " Snake tung",
     "u_24",
     34,
     {{{F::WeaponType, Fix(2)},
       {F::Damage, Fix(80)},
       {F::Acc, LvDiv(4, 50)},
       {F::Poison, Fix(70)},
       {F::StrReq, LvDiv(4, 170)}}}}, // 28
    {kWeaponRow,
     " Death hand",
     "u_25",
     26,
     {{{F::WeaponType, Fix(5)},
       {F::Damage, Fix(120)},
       {F::Acc, LvDiv(4, 30)},
       {F::SkillWM, LvDiv(5, 8)},
       {F::StrReq, LvDiv(4, 80)}}}}, // 29
    {kWeaponRow,
     " XL70E3",
     "u_26",
     32,
     {{{F::WeaponType, Fix(5)},
       {F::Reload, LvDiv(5, 50)},
       {F::Shoot, LvDiv(6, 20)},
       {F::Bullet, LvDiv(7, 8)},
       {F::Ammo, LvDiv(5, 30)},
       {F::Exp, LvDiv(6, 15)},
       {F::SkillWM, LvDiv(5, 3)},
       {F::StrReq, LvDiv(4, 190)}}}}, // 30
    {kWeaponRow,
     " Gauss gun",
     "u_27",
     20,
     {{{F::WeaponType, Fix(13)},
       {F::Damage, Fix(40)},
       {F::Acc, LvDiv(4, 25)},
       {F::Reload, Fix(40)},
       {F::Shoot, MinusLvDiv(4, -33)},
       {F::Bullet, Fix(25)},
       {F::Ammo, Fix(5)},
       {F::StrReq, LvDiv(4, 85)}}}}, // 31
    {kWeaponRow,
     " Tommy",
     "u_28",
     17,
     {{{F::WeaponType, Fix(7)},
       {F::Dex, LvDiv(4, 30)},
       {F::Int, LvDiv(5, 40)},
       {F::Vit, LvDiv(4, 35)},
       {F::Health, LvDiv(4, 40)},
       {F::Energy, LvDiv(2, 100)},
       {F::Stamina, Lv(30)},
       {F::Poison, Fix(8)},
       {F::Credits, Lv(50)},
       {F::StrReq, LvDiv(4, 65)}}}}, // 32
    {kWeaponRow,
     " Men in black small gun",
     "u_29",
     19,
     {{{F::WeaponType, Fix(15)},
       {F::Damage, Fix(15)},
       {F::Acc, Fix(15)},
       {F::Health, Fix(20)},
       {F::Exp, Fix(40)},
       {F::StrReq, Fix(85)}}}}, // 33
    {kWeaponRow,
     " Space mutants gun",
     "u_30",
     21,
     {{{F::WeaponType, Fix(16)},
       {F::Int, Fix(20)},
       {F::Energy, Fix(100)},
       {F::SkillMP, Fix(2)},
       {F::SkillMS, Fix(2)},
       {F::SkillFC, Fix(2)},
       {F::SkillPE, Fix(2)},
       {F::SkillES, Fix(2)},
       {F::SkillRE, Fix(2)},
       {F::SkillHR, Fix(2)},
       {F::SkillAr, Fix(2)},
       {F::StrReq, Fix(70)}}}}, // 34
    {kWeaponRow,
     " Benelli shotgun",
     "u_31",
     14,
     {{{F::WeaponType, Fix(6)},
       {F::Damage, Fix(25)},
       {F::Reload, Fix(-40)},
       {F::Shoot, Fix(-3)},
       {F::StrReq, Fix(55)}}}},                                                 // 35
    {kAmuletRow, " Poisoned staff", "a_1", 40, {{{F::Poison, LvDiv(2, 100)}}}}, // 36
    {kAmuletRow,
     " Shield of the undead",
     "a_2",
     20,
     {{{F::Armor, LvDiv(2, 30)},
       {F::Str, LvDiv(2, 15)},
       {F::Vit, LvDiv(2, 15)},
       {F::Dex, Fix(15)},
       {F::Acc, Fix(15)},
       {F::Int, Fix(15)},
       {F::Health, Fix(-50)},
       {F::StrReq, Fix(86)}}}}, // 37
    {kAmuletRow,
     " Zombie head",
     "a_4",
     15,
     {{{F::Str, LvDiv(2, 10)},
       {F::Dex, LvDiv(2, 10)},
       {F::Int, LvDiv(2, 10)},
       {F::Vit, LvDiv(2, 10)},
       {F::Acc, LvDiv(2, 15)},
       {F::Health, Fix(50)},
       {F::Energy, Fix(25)},
       {F::SkillPG, LvDiv(5, 2)}}}}, // 38
    {kAmuletRow,
     " Orc deadly head",
     "a_3",
     18,
     {{{F::Energy, Lv(150)}, {F::Credits, Lv(150)}, {F::SkillRa, LvDiv(5, 4)}}}}, // 39
    {kAmuletRow,
     " Staff of the evil mage",
     "a_5",
     29,
     {{{F::Int, LvDiv(2, 40)},
       {F::Energy, LvTimes(2, 250)},
       {F::Exp, Lv(25)},
       {F::SkillMP, LvDiv(4, 4)},
       {F::SkillAr, LvDiv(5, 2)}}}}, // 40
    {kAmuletRow,
     " Radioactive fruit",
     "a_6",
     23,
     {{{F::Str, Fix(-20)},
       {F::Dex, Fix(-20)},
       {F::Acc, Fix(-20)},
       {F::Int, Fix(-20)},
       {F::Vit, Fix(-20)},
       {F::Health, Fix(-40)},
       {F::Energy, Fix(-80)},
       {F::Stamina, Fix(-50)},
       {F::Shoot, Fix(-2)},
       {F::Exp, Lv(350)},
       {F::Credits, LvTimes(2, 500)}}}}, // 41
    {kAmuletRow,
     " Cursed amulet of devil",
     "a_7",
     19,
     {{{F::Poison, LvDiv(4, 10)},
       {F::Exp, LvDiv(2, 40)},
       {F::Credits, Lv(100)},
       {F::SkillMF, LvDiv(5, 5)}}}}, // 42
    {kAmuletRow,
     " Holy amulet of sunshine",
     "a_8",
     30,
     {{{F::Str, LvDiv(2, 25)},
       {F::Dex, LvDiv(2, 25)},
       {F::Acc, LvDiv(2, 25)},
       {F::Int, LvDiv(2, 25)},
       {F::Vit, LvDiv(2, 25)},
       {F::Reload, Lv(45)},
       {F::Shoot, Fix(4)},
       {F::Bullet, Fix(12)},
       {F::Ammo, Fix(20)},
       {F::Exp, Fix(15)},
       {F::SkillGM, LvDiv(5, 3)},
       {F::SkillPM, LvDiv(5, 3)}}}}, // 43
    {kAmuletRow,
     " Ancient rune of horror",
     "a_9",
     13,
     {{{F::Energy, Lv(100)}, {F::SkillMF, LvDiv(5, 10)}}}}, // 44
    {kAmuletRow,
     " Undestructable rune of mastery",
     "a_10",
     27,
     {{{F::SkillWM, LvDiv(5, 2)}, {F::SkillGM, LvDiv(5, 2)}, {F::SkillPM, LvDiv(5, 2)},
       {F::SkillSS, LvDiv(5, 2)}, {F::SkillFR, LvDiv(5, 2)}, {F::SkillRa, LvDiv(5, 2)},
       {F::SkillWP, LvDiv(5, 2)}, {F::SkillPG, LvDiv(5, 2)}, {F::SkillMC, LvDiv(5, 2)},
       {F::SkillBl, LvDiv(5, 2)}, {F::SkillMF, LvDiv(5, 2)}, {F::SkillFB, LvDiv(5, 2)},
       {F::SkillMP, LvDiv(5, 2)}, {F::SkillMS, LvDiv(5, 2)}, {F::SkillFC, LvDiv(5, 2)},
       {F::SkillPE, LvDiv(5, 2)}, {F::SkillES, LvDiv(5, 2)}, {F::SkillRE, LvDiv(5, 2)},
       {F::SkillHR, LvDiv(5, 2)}, {F::SkillAr, LvDiv(5, 2)}}}}, // 45
    {kAmuletRow,
     " Ancient shield",
     "a_11",
     25,
     {{{F::Armor, LvDiv(2, 60)},
       {F::Str, LvDiv(2, 30)},
       {F::Reload, LvDiv(2, 25)},
       {F::Shoot, Fix(2)},
       {F::Bullet, Fix(15)},
       {F::Ammo, Fix(4)},
       {F::SkillFB, LvDiv(5, 2)},
       {F::StrReq, LvDiv(2, 200)}}}}, // 46
    {kAmuletRow,
     " Drugs",
     "a_12",
     31,
     {{{F::Str, LvDiv(2, 50)},
       {F::Dex, LvDiv(2, 60)},
       {F::Acc, LvDiv(2, 40)},
       {F::Int, MinusLvDiv(2, -40)},
       {F::Vit, Fix(35)},
       {F::Health, MinusLvDiv(1, -120)},
       {F::Stamina, Fix(70)}}}}, // 47
    {kHelmRow,
     " Helm of the fool",
     "u_17",
     12,
     {{{F::Armor, LvDiv(2, 15)},
       {F::Str, LvDiv(2, 55)},
       {F::Int, MinusLvDiv(2, -25)},
       {F::Vit, LvDiv(2, 30)},
       {F::Stamina, Lv(30)},
       {F::StrReq, LvDiv(2, 40)}}}}, // 48
    {kWeaponRow,
     " Shaytan truba",
     "bazooka",
     17,
     {{{F::WeaponType, Fix(5)},
       {F::Damage, LvDiv(2, 80)},
       {F::Shoot, MinusLvDiv(2, -30)},
       {F::Ammo, Fix(-9)},
       {F::StrReq, LvDiv(2, 160)}}}}, // 49
}};

// Maps a kind code to the text kept in the record. The amulet has no case of its own and takes the
// default branch, so a fifth kind added to the table would be labelled an amulet until it gets a
// case here.
constexpr const char* KindText(int kind) {
    switch (kind) {
    case kUniqueArmor:
        return kKindArmor;
    case kUniqueWeapon:
        return kKindWeapon;
    case kUniqueHelm:
        return kKindHelm;
    default:
        return kKindAmulet;
    }
}

// Gives a term's value at a level that WriteUniqueItem has already passed through ItemLevel.
std::int32_t Evaluate(const TTerm& t, int level) {
    // The order matters: the division comes first and drops the remainder, then the factor and the
    // addend follow. LvDiv(3, 5) at level 20 is 20 / 3 = 6, plus 5, so 11. The product is formed
    // in 64 bits, so a huge level cannot overflow an int in the multiplication; Wrap32 then brings
    // the sum back to 32 bits.
    return plat::Wrap32(std::int64_t{t.Mul} * (level / t.Div) + t.Add);
}

// Stores one value in the member that the field number stands for, overwriting what was there.
// Skills are split off first because their numbers lie far beyond the end of the pointer list.
void Set(TItemRec& item, F field, std::int32_t v) {
    const int f = static_cast<int>(field);
    if (f > kSkillField) {
        // SkillMF is 111, for example, so its value goes to SkillBonus[11]. Index 0 is never
        // written here, as the smallest skill number is 101.
        item.SkillBonus[static_cast<std::size_t>(f - kSkillField)] = v;
        return;
    }
    TItemBonuses& b = item.Bonus;
    // The position in this list is the F number: Armor is 1, Health is 9 and StrReq is 19. The
    // list has to follow the enum entry by entry, and the compiler does not check that it does.
    // The pointers refer to the record passed in, so the list is built anew on each call.
    std::int32_t* const fields[] = {nullptr,        &item.Armor,    &item.WeaponType,  &item.DamageBonus,
                                    &item.StrBonus, &item.DexBonus, &item.AccBonus,    &item.IntBonus,
                                    &item.VitBonus, &b.Health,      &b.Energy,         &b.Stamina,
                                    &b.Poison,      &b.ReloadSpeed, &b.ShootSpeed,     &b.BulletSpeed,
                                    &b.Ammo,        &b.ExpPercent,  &b.CreditsPercent, &item.StrRequired};
    // The null entry belongs to None, which writes nothing.
    if (fields[f]) *fields[f] = v;
}

} // namespace

// Builds the record from one row and one level, with no random part, so the same row and level
// give the same numbers.
int WriteUniqueItem(TItemRec& item, int row, int level) {
    // A row outside the table is moved to the nearest end instead of being refused: -1 gives row 0
    // and 50 gives row 49.
    const TUniqueRow& u = kUniques[static_cast<std::size_t>(std::clamp(row, 0, kUniqueItemCount - 1))];
    // The level is adjusted once here, and every term of the row then uses the same result.
    // Callers pass the raw level.
    const int L = ItemLevel(level);
    // The new item is put together in a separate record, so nothing left from the previous item
    // can show through in a field the row does not list.
    TItemRec fresh;
    fresh.Kind = KindText(u.Kind);
    fresh.Name = u.Name;
    fresh.Picture = u.Picture;
    fresh.LevelRequired = u.LevelRequired;
    // Unused entries are skipped before their term is touched. In row 27 at level 20 the weapon
    // type becomes 20 / 6 + 14 = 17 here; it is the one row whose weapon type moves with the
    // level, which is why the limit below is applied after this loop.
    for (const TSet& set : u.Sets)
        if (set.Field != F::None) Set(fresh, set.Field, Evaluate(set.Term, L));
    // A script's level far below 1 must not leave the weapon tables.
    if (u.Kind == kUniqueWeapon) fresh.WeaponType = std::clamp(fresh.WeaponType, 1, kWeaponTypes);
    fresh.Frame = 0;
    // The image is looked up while the item is made and kept beside the picture name, so code that
    // changes Picture later has to renew Image too.
    fresh.Image = FindImage(kTableMain, u.Picture);
    // Replaces the whole record in one step, after all values are final. Until this line the
    // caller's item is unchanged.
    item = fresh;
    return u.Kind;
}

// Chooses the place and the row, and leaves the writing and the level adjustment to
// WriteUniqueItem. The caller learns only the kind; which of the items was drawn has to be read
// from the slot.
int MakeUniqueItem(int slot, int level) {
    // Ground slots count from 1, so a slot of 0 or less becomes 1 and one beyond the last becomes
    // the last. Whatever lies in that slot is overwritten without a test whether it is free.
    TItemRec& item = GroundItemRecs[static_cast<std::size_t>(std::clamp(slot, 1, kGroundItemSlots))];
    item.SkillBonus.fill(0);
    // The new seed applies to the shared generator, so numbers that other code draws afterwards
    // follow from it too.
    plat::Randomize();
    // Random(n) gives 0 to n - 1, which matches the row numbers exactly. Each row has the same
    // chance, whatever its kind and whatever the level.
    return WriteUniqueItem(item, plat::Random(kUniqueItemCount), level);
}
