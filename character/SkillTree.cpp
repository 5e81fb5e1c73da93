#include "character/SkillTree.h"

#include "character/HoverInfo.h"
#include "character/Inventory.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "platform/render/PowerDraw.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"

#include <algorithm>
#include <vector>

int QuickSkillA = 0;
int QuickSkillB = 0;
bool AllSkills = false;
std::array<bool, kSkillCount + 1> SkillLearnable{};

namespace {

constexpr int kCellWidth = 36;
constexpr int kCellHeight = 30;
constexpr int kPanelClickDelay = 10;
constexpr plat::TColor kLearnableColor = 0x000000;
constexpr plat::TColor kGreyColor = 0x808080;
constexpr plat::TColor kActiveFrameColor = 0x0000FF;
constexpr plat::TColor kHoverFill = 0x8D776B;
constexpr plat::TColor kHoverEdge = 0x408000;
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

// How the next level's price grows: by the level, by half the level, or not at all.
enum class TCostGrowth { Level, HalfLevel, Fixed };

struct TSkillInfo {
    const char* Code;
    const char* Name;
    bool Active;
    TCostGrowth Growth;
    int CostBase;
    plat::TPoint Cell;
    plat::TPoint CodeAt;
    plat::TPoint LevelAt;
};

// Skills 1..20 in number order; the left branch runs down x 52, the masteries down x 130 and
// the right branch down x 208.
constexpr TSkillInfo kSkills[kSkillCount + 1] = {
    {"", "", false, TCostGrowth::Fixed, 0, {}, {}, {}},
    {"WM", "Weapon Mastery", false, TCostGrowth::Level, 5, {130, 227}, {148, 227}, {157, 245}},
    {"GM", "Guns Mastery", false, TCostGrowth::Level, 5, {130, 269}, {148, 269}, {157, 287}},
    {"PM", "Plasma Mastery", false, TCostGrowth::Level, 5, {130, 343}, {148, 343}, {157, 361}},
    {"SS", "Stone Skin", false, TCostGrowth::Level, 5, {130, 428}, {148, 428}, {157, 445}},
    {"FR", "Fast Reload", false, TCostGrowth::HalfLevel, 6, {52, 237}, {70, 237}, {79, 255}},
    {"Ra", "Rage", true, TCostGrowth::Level, 6, {52, 276}, {70, 276}, {79, 294}},
    {"WP", "Weapon PowerUp", true, TCostGrowth::Level, 5, {52, 320}, {70, 320}, {79, 338}},
    {"PG", "Power Gaiser", true, TCostGrowth::Level, 6, {52, 363}, {70, 363}, {79, 381}},
    {"MC", "More Clips", false, TCostGrowth::HalfLevel, 6, {52, 408}, {70, 408}, {79, 426}},
    {"Bl", "Blocking", false, TCostGrowth::Level, 6, {52, 452}, {70, 452}, {79, 470}},
    {"MF", "Monsters Fallback", true, TCostGrowth::Level, 6, {52, 490}, {70, 491}, {79, 509}},
    {"FB", "Fire Bullets", true, TCostGrowth::Level, 6, {52, 530}, {70, 530}, {79, 548}},
    {"MP", "Mind Power", false, TCostGrowth::Fixed, 7, {208, 237}, {226, 237}, {235, 255}},
    {"MS", "Mind Storm", true, TCostGrowth::Level, 6, {208, 276}, {226, 276}, {235, 294}},
    {"FC", "Flaming Cursor", true, TCostGrowth::Level, 5, {208, 320}, {226, 320}, {235, 338}},
    {"PE", "Plasma Explosion", true, TCostGrowth::Level, 6, {208, 363}, {226, 363}, {235, 381}},
    {"ES", "Energy Shield", true, TCostGrowth::Level, 6, {208, 408}, {226, 408}, {235, 426}},
    {"RE", "Rail Eyes", true, TCostGrowth::Level, 6, {208, 452}, {226, 452}, {235, 470}},
    {"HR", "Health Regeneration", false, TCostGrowth::Fixed, 7, {208, 491}, {226, 491}, {235, 509}},
    {"Ar", "Armageddon", true, TCostGrowth::Level, 6, {208, 530}, {226, 530}, {235, 548}},
};

bool ValidSkill(int skill) {
    return skill >= 1 && skill <= kSkillCount;
}

std::int32_t Lv(int skill) {
    return SkillLevels[static_cast<std::size_t>(skill)];
}

// The rule of each skill, as the tree reads the levels; every rule also needs free points,
// which UpdateSkillAvailability tests before any of them.
bool RuleHolds(int skill) {
    const std::int32_t l = PlayerLevel;
    const std::int32_t wm = Lv(1), fr = Lv(5), ra = Lv(6), wp = Lv(7), pg = Lv(8), mc = Lv(9), mf = Lv(11),
                       fb = Lv(12), mp = Lv(13), ms = Lv(14), fc = Lv(15), pe = Lv(16), es = Lv(17),
                       re = Lv(18), hr = Lv(19), ar = Lv(20);
    const std::int32_t bl = BlockingLevel();
    switch (skill) {
    case 1:
    case 2:
    case 3:
    case 4:
        return l > 1;
    case 5:
        return wm > 0 && mp == 0;
    case 6:
        return fr > 0 && l > 4;
    case 7:
        return (ra > 0 || ms > 0) && l > 6 && fc == 0;
    case 8:
        return wp > 0 && l > 8;
    case 9:
        return (pg > 0 || pe > 0) && l > 10 && es == 0;
    case 10:
        return mc > 0 && l > 10 && bl < kBlockingCap;
    case 11:
        return (bl > 0 || hr > 0) && l > 12 && ar == 0;
    case 12:
        return mf > 0 && l > 14 && fb < kFireBulletsCap;
    case 13:
        return wm > 0 && fr == 0;
    case 14:
        return mp > 0 && l > 4 && ms < kMindStormCap;
    case 15:
        return (ra > 0 || ms > 0) && l > 6 && wp == 0;
    case 16:
        return fc > 0 && l > 8;
    case 17:
        return (pg > 0 || pe > 0) && l > 10 && mc == 0;
    case 18:
        return es > 0 && l > 10;
    case 19:
        return re > 0 && l > 12;
    case 20:
        return (bl > 0 || hr > 0) && l > 14 && mf == 0;
    default:
        return false;
    }
}

// The level the panel shows and the hover text explains.
std::int32_t ShownLevel(int skill) {
    return skill == kSkillBlocking ? BlockingLevel() : Lv(skill);
}

// k × n + b in the game's 32-bit integers.
std::int32_t Lin(std::int32_t k, std::int32_t n, std::int32_t b) {
    return plat::AddWrap(plat::MulWrap(k, n), b);
}

std::int32_t RoundHalf(long double perLevel, std::int32_t n, long double base) {
    return static_cast<std::int32_t>(plat::Round(perLevel * n + base));
}

std::string Num(std::int64_t v) {
    return plat::IntToStr(v);
}

// Each skill's value lines for level n; the units follow the number without a blank.
std::vector<std::string> ValueLines(int skill, std::int32_t n) {
    switch (skill) {
    case 1:
        return {"Accuracy +" + Num(Lin(5, n, 5)) + "%", "Bullet Speed +" + Num(RoundHalf(0.5L, n, 0.5L))};
    case 2:
    case 3:
        return {"Shot Speed +" + Num(RoundHalf(0.2L, n, 0.2L)), "Reload Speed +" + Num(Lin(1, n, 1))};
    case 4:
        return {"Armor +" + Num(Lin(5, n, 5)) + "%"};
    case 5:
        return {"Reload Speed +" + Num(Lin(2, n, 2))};
    case 6:
        return {"All stats +" + Num(Lin(4, n, 4)), "Duration " + Num(Lin(4, n, 10)) + "sec.",
                "Energy Cost " + Num(Lin(5, n, 15))};
    case 7:
        return {"Damage +" + Num(Lin(20, n, 10)) + "%", "Duration " + Num(Lin(4, n, 10)) + "sec.",
                "Energy Cost " + Num(Lin(5, n, 15))};
    case 8:
        return {"Speed +" + Num(Lin(1, n, 1)), "Energy Cost " + Num(n / 2 + 1)};
    case 9:
        return {"Clips +" + Num(Lin(5, n, 5)) + "%"};
    case 10:
        return {"Chanse to hit -" + Num(Lin(5, n, 5)) + "%"};
    case 11:
        return {"Range " + Num(Lin(30, n, 50)),
                n <= 10 ? "Chance to flee " + Num(Lin(5, n, 50)) + "%" : "Chance to flee 100%",
                "Energy Cost " + Num(Lin(10, n, 10))};
    case 12:
        return {"Damage " + Num(Lin(5, n, 30)),
                n <= 11 ? "Energy Cost " + Num(Lin(-3, n, 36)) : "Energy Cost 3"};
    case 13:
        return {"Energy increase +" + Num(RoundHalf(0.5L, n, 1)),
                n <= 26 ? "Regeneration speed +" + Num(Lin(2, n, 0)) : "Regeneration speed +52"};
    case 14:
        return {"Range " + Num(Lin(30, n, 50)), "Damage " + Num(Lin(50, n, 100)),
                n <= 10 ? "Chance to hit " + Num(Lin(5, n, 50)) + "%" : "Chance to hit 100%",
                "Energy Cost " + Num(Lin(15, n, 15))};
    case 15:
        return {"Damage " + Num(Lin(20, n, 50)), "Cast Rate +" + Num(Lin(5, n, 0)),
                "Energy Cost " + Num(Lin(3, n, 3))};
    case 16:
        return {"Damage " + Num(Lin(50, n, 100)), "Energy Cost " + Num(Lin(25, n, 25))};
    case 17:
        return {"Duration " + Num(Lin(10, n, 15)) + "sec.", "Energy Cost " + Num(Lin(50, n, 75))};
    case 18:
        return {"Damage " + Num(Lin(100, n, 50)), "Energy Cost " + Num(Lin(25, n, 50))};
    case 19:
        return {"Health increase +" + Num(RoundHalf(0.5L, n, 1)),
                n <= 39 ? "Regeneration speed +" + Num(n) : "Regeneration speed +40"};
    case 20:
        return {"Damage " + Num(Lin(150, n, 200)), "Energy Cost " + Num(Lin(50, n, 150))};
    default:
        return {};
    }
}

const char* Description(int skill) {
    static constexpr const char* kDescriptions[kSkillCount + 1] = {
        "",
        "Passive skill, increases accuracy and bullet speed",
        "Passive skill, increases shot speed and reload speed of guns",
        "Passive skill, increases shot speed and reload speed of plasma guns",
        "Passive skill, increases character armor",
        "Passive skill, increases reload speed",
        "Temporary increases all character stats",
        "Temporary increases weapon damage",
        "Increases bullet speed",
        "Passive skill, increases weapon clips count",
        "Passive skill, decreases enemy chanse to hit you",
        "Causes monsters to flee",
        "Your bullets become extra powerfull",
        "Passive skill, increases energy regeneration speed",
        "Enemies around player take serious damage",
        "Fires up enemyes under the cursor",
        "Creates a powerfull plasma explosion under the cursor",
        "Taken damage minuses from energy",
        "Player shoots by his eyes",
        "Passive skill, increases health regeneration speed",
        "They are all dead already!",
    };
    return kDescriptions[skill];
}

plat::TRect CellOf(int skill) {
    const TSkillInfo& s = kSkills[skill];
    return plat::Bounds(s.Cell.X, s.Cell.Y, kCellWidth, kCellHeight);
}

void DrawSkillTexts(int skill) {
    const TSkillInfo& s = kSkills[skill];
    const plat::TColor colour =
        SkillLearnable[static_cast<std::size_t>(skill)] ? kLearnableColor : kGreyColor;
    DrawText(Num(ShownLevel(skill)), s.LevelAt.X, s.LevelAt.Y, colour, kSmallFont, true);
    DrawText(s.Code, s.CodeAt.X, s.CodeAt.Y, colour, kBigFont, true);
    if (s.Active && ActiveSkill == skill && PowerDraw)
        PowerDraw->WireRect(plat::Bounds(s.Cell.X - 1, s.CodeAt.Y - 1, kCellWidth + 2, kCellHeight + 2),
                            kActiveFrameColor, kEffectCopy);
}

bool PanelClick(int button) {
    return MouseButtonDown(button) && UIClickDelay > kPanelClickDelay;
}

// A skill of level 0 cannot be chosen, so casting never meets a skill that was not learned.
void SelectOnRightClick(int skill) {
    if (!kSkills[skill].Active || !PanelClick(kRightButton) || Lv(skill) <= 0) return;
    UIClickDelay = 0;
    AssignQuickSkill(skill);
    ActiveSkill = skill;
    PlaySound("click");
}

void LearnOnLeftClick(int skill) {
    if (!PanelClick(kLeftButton) || FreePoints < SkillCost(skill)) return;
    if (!SkillLearnable[static_cast<std::size_t>(skill)]) return;
    if (skill == kSkillBlocking && BlockingLevel() >= kBlockingCap) return;
    UIClickDelay = 0;
    FreePoints = plat::SubWrap(FreePoints, SkillCost(skill));
    SkillLevels[static_cast<std::size_t>(skill)] = plat::AddWrap(Lv(skill), 1);
    PlaySound("click");
}

void HoveredCell(int skill) {
    const plat::TRect cell = CellOf(skill);
    if (PowerDraw) {
        PowerDraw->FillRect(cell, kHoverFill, kEffectAdd);
        PowerDraw->WireRect(cell, kHoverEdge, kEffectAdd);
    }
    AddSkillHoverLines(skill);
    DrawHoverInfo(MousePos);
    SelectOnRightClick(skill);
    LearnOnLeftClick(skill);
}

} // namespace

std::string SkillCode(int skill) {
    return ValidSkill(skill) ? kSkills[skill].Code : "";
}

std::string SkillName(int skill) {
    return ValidSkill(skill) ? kSkills[skill].Name : "";
}

bool SkillIsActive(int skill) {
    return ValidSkill(skill) && kSkills[skill].Active;
}

std::int32_t SkillCost(int skill) {
    if (!ValidSkill(skill)) return 0;
    const TSkillInfo& s = kSkills[skill];
    switch (s.Growth) {
    case TCostGrowth::Level:
        return plat::AddWrap(Lv(skill), s.CostBase);
    case TCostGrowth::HalfLevel:
        return plat::AddWrap(Lv(skill) / 2, s.CostBase);
    case TCostGrowth::Fixed:
        break;
    }
    return s.CostBase;
}

std::int32_t BlockingLevel() {
    return std::min(Lv(kSkillBlocking), kBlockingCap);
}

// The flags are those of the tick's start: a level learned now opens its followers next tick.
void UpdateSkillAvailability() {
    SkillLearnable.fill(false);
    if (FreePoints <= 0) return;
    if (AllSkills) {
        std::fill(SkillLearnable.begin() + 1, SkillLearnable.end(), true);
        return;
    }
    for (int skill = 1; skill <= kSkillCount; ++skill)
        SkillLearnable[static_cast<std::size_t>(skill)] = RuleHolds(skill);
}

void AssignQuickSkill(int skill) {
    if (QuickSkillB == 0) {
        QuickSkillB = skill;
    } else if (QuickSkillA == 0) {
        QuickSkillA = skill;
    } else if (ActiveSkill == QuickSkillA) {
        QuickSkillB = skill;
    } else {
        QuickSkillA = skill;
    }
}

void AddSkillHoverLines(int skill) {
    if (!ValidSkill(skill) || !HoverInfo) return;
    HoverInfo->Add(kSkills[skill].Name);
    HoverInfo->Add(Description(skill));
    HoverInfo->Add("-------------");
    if (kSkills[skill].Active) {
        HoverInfo->Add("Click right mouse button to activate this skill");
        HoverInfo->Add("-------------");
    }
    const std::int32_t n = ShownLevel(skill);
    for (std::string& line : ValueLines(skill, n)) HoverInfo->Add(std::move(line));
    if (skill != kSkillBlocking || n < kBlockingCap)
        HoverInfo->Add(Num(SkillCost(skill)) + " points requers");
}

void DrawSkillsPanel() {
    UpdateSkillAvailability();
    for (int skill = 1; skill <= kSkillCount; ++skill) DrawSkillTexts(skill);
    for (int skill = 1; skill <= kSkillCount; ++skill)
        if (plat::PointInRect(MousePos, CellOf(skill))) HoveredCell(skill);
}

void ResetSkillTree() {
    QuickSkillA = QuickSkillB = 0;
    AllSkills = false;
    SkillLearnable.fill(false);
}
