// The shipped pictures as the player sees them, in the real program on the content builder's
// game folder, measured on the frames it presents: the hover box's white text reads on every
// panel it opens over, the credits roll up a column of their picture that holds no title or
// frame, a corpse looks dead beside a living enemy of its kind, friend and foe are told apart
// at a glance, and the HUD's texts stay inside the view.
#include "character/CharacterScreen.h"
#include "character/HoverInfo.h"
#include "character/Inventory.h"
#include "character/ItemText.h"
#include "character/Items.h"
#include "character/Shop.h"
#include "character/SkillTree.h"
#include "character/Trader.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "game/Weather.h"
#include "platform/render/PowerFont.h"
#include "shell/Hud.h"
#include "shell/Screens.h"
#include "tests/shell/ShellFixture.h"
#include "world/Allies.h"
#include "world/Enemies.h"
#include "world/NPCs.h"
#include "world/Remains.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zen::test {
namespace {

struct TRgb8 {
    int R, G, B;
};

TRgb8 Channels(std::uint32_t c) {
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>((c >> 16) & 0xFF)};
}

// The relative luminance of a colour on the screen, 0 for black to 1 for white.
double Luminance(TRgb8 c) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.R) + 0.7152 * linear(c.G) + 0.0722 * linear(c.B);
}

// How far apart two luminances read: 1 for none, 21 for black on white.
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

template <class TFamily> void ClearFamily(TFamily& family) {
    for (TSprite& sprite : family) sprite.Active = false;
}

class Pictures : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        StartOnTheBuiltGame({"Data", "System"});
    }

    std::vector<std::uint32_t> Frame() const { return backend.LastPresented; }
    // The floor alone around the player: nothing else of the map, no weather, the world held
    // still by the pause menu (drawn at the centre, clear of the actors put above the player).
    std::vector<std::uint32_t> FloorAlone() {
        const auto clear = [](auto&... families) { ((ClearFamily(families)), ...); };
        clear(Enemies, NPCs, Allies, MapObjects, Corpses, BloodLabels, GroundItems, Effects, Casings, Meat,
              Bullets, Plasma);
        for (TRainDrop& drop : RainDrops) drop.Active = false;
        RainOn = false;
        AlphaEffects = false;
        PauseMenuOpen = true;
        MousePos = {400, 560};
        Tick();
        return Frame();
    }
    static TRgb8 At(const std::vector<std::uint32_t>& frame, int x, int y) {
        return Channels(frame[static_cast<std::size_t>(y * 800 + x)]);
    }
};

// ---- the hover box on the panels ----------------------------------------------------------

// What the panel under the cursor writes into the box, as it writes it; with Over, only the
// text that lies over those pixels of the panel is measured.
struct THoverCase {
    const char* Name;
    bool Trading;
    plat::TPoint Cursor;
    std::function<void()> Lines;
    std::function<bool(int x, int y)> Over = nullptr;
};

// The twenty cells of the skill tree, 36 × 30, by their top left corners.
std::vector<plat::TPoint> SkillTiles() {
    std::vector<plat::TPoint> tiles;
    for (const int y : {227, 269, 343, 428}) tiles.push_back({130, y});
    for (const int y : {237, 276, 320, 363, 408, 452, 490, 530}) tiles.push_back({52, y});
    for (const int y : {237, 276, 320, 363, 408, 452, 491, 530}) tiles.push_back({208, y});
    return tiles;
}

bool OnASkillTile(int x, int y) {
    static const std::vector<plat::TPoint> tiles = SkillTiles();
    return std::any_of(tiles.begin(), tiles.end(), [x, y](plat::TPoint t) {
        return x >= t.X && x < t.X + 36 && y >= t.Y && y < t.Y + 30;
    });
}

class HoverBox : public Pictures {
protected:
    void SetUp() override {
        Pictures::SetUp();
        ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
        Inventory[0] = Equipment[kSlotWeapon]; // the MP37 once more, in the backpack
        RestockShop();
    }

    // The frame of the screen with the cursor at pos.
    std::vector<std::uint32_t> Shown(const THoverCase& c, plat::TPoint pos) {
        GameMenuOpen = !c.Trading;
        TradeOpen = c.Trading;
        MousePos = pos;
        Tick();
        return Frame();
    }

    // The white text's contrast against the box's fill added over what the panel shows under
    // it, over every pixel of the rows and columns the box writes its lines into: the median.
    double TextContrast(const THoverCase& c) {
        const std::vector<std::uint32_t> under = Shown(c, {790, 590});
        const std::vector<std::uint32_t> boxed = Shown(c, c.Cursor);
        EXPECT_NE(boxed, under) << "the box is drawn";
        HoverInfo->Clear();
        c.Lines();
        const int lines = HoverInfo->Count();
        const int width = HoverInfoWidth();
        std::vector<std::string> texts;
        for (int e = 0; e < lines; ++e) texts.push_back((*HoverInfo)[e]);
        HoverInfo->Clear();
        EXPECT_LT(6 * width + c.Cursor.X, 800) << "the box opens right of the cursor";
        EXPECT_LT(15 * lines + c.Cursor.Y, 600) << "and below it";
        std::vector<double> contrasts;
        for (int e = 0; e < lines; ++e) {
            const int textWidth = PowerFont->TextWidth(texts[static_cast<std::size_t>(e)]);
            const int left = c.Cursor.X + 3 * width - textWidth / 2;
            const int top = c.Cursor.Y + 4 + 15 * e;
            for (int y = top; y < std::min(top + PowerFont->TextHeight("Ag"), 600); ++y)
                for (int x = std::max(left, 0); x < std::min(left + textWidth, 800); ++x) {
                    if (c.Over && !c.Over(x, y)) continue;
                    const TRgb8 p = At(under, x, y);
                    const TRgb8 fill{std::min(p.R + 0x3A, 255), std::min(p.G + 0x3A, 255),
                                     std::min(p.B + 0x3A, 255)};
                    contrasts.push_back(Contrast(1.0, Luminance(fill)));
                }
        }
        EXPECT_GE(contrasts.size(), 200u) << "text over the panel to measure";
        return Median(contrasts);
    }
};

TEST_F(HoverBox, ItsWhiteTextReadsOnEveryPanel) {
    const std::string hints[] = {"========", "Left click to use", "Right click to drop"};
    const THoverCase cases[] = {
        {"the backpack",
         false,
         {410, 318},
         [&] {
             DescribeItem(Inventory[0], 0);
             for (const std::string& line : hints) HoverInfo->Add(line);
         }},
        {"the equipment", false, {511, 160}, [] { DescribeItem(Equipment[kSlotWeapon], 0); }},
        {"the skills", false, {148, 242}, [] { AddSkillHoverLines(1); }},
        // Rage's box opens over the middle and right columns: the text over their tiles.
        {"the skill tiles", false, {60, 290}, [] { AddSkillHoverLines(6); }, OnASkillTile},
        {"the trader's stock",
         true,
         {79, 221},
         [] {
             DescribeItem(ShopStock[0], 0);
             HoverInfo->Add("========");
             HoverInfo->Add("Left click to buy");
         }},
    };
    for (const THoverCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const double contrast = TextContrast(c);
        RecordProperty(std::string("contrast on ") + c.Name, std::to_string(contrast));
        EXPECT_GE(contrast, 4.5) << "white on the box reads as normal text must (4.5 to 1)";
    }
}

// The skill codes the game writes on the tiles stay readable: black while a skill can be
// learned, grey while it cannot, each against the field behind it (the lightest quarter of
// its place on the tile, where the letters leave it).
TEST_F(HoverBox, TheSkillCodesReadOnTheirTiles) {
    struct Case {
        const char* Name;
        std::int32_t Points;
        plat::TColor Code;
        double AtLeast;
    };
    const Case cases[] = {{"learnable, black", 20, 0x000000, 4.5}, {"locked, grey", 0, 0x808080, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreePoints = c.Points;
        AllSkills = true;
        const std::vector<std::uint32_t> shown = Shown({c.Name, false, {790, 590}, [] {}}, {790, 590});
        double worst = 21;
        for (const plat::TPoint tile : SkillTiles()) {
            std::vector<double> place; // the middle of the code's line across the tile's top
            for (int y = tile.Y + 2; y < tile.Y + 13; ++y)
                for (int x = tile.X + 10; x < tile.X + 26; ++x) place.push_back(Luminance(At(shown, x, y)));
            std::sort(place.begin(), place.end());
            const double field = place[place.size() * 3 / 4];
            worst = std::min(worst, Contrast(Luminance(Channels(c.Code)), field));
        }
        RecordProperty(std::string("worst code contrast, ") + c.Name, std::to_string(worst));
        EXPECT_GE(worst, c.AtLeast);
    }
}

// ---- the credits --------------------------------------------------------------------------

TEST_F(Pictures, TheCreditsRollUpAColumnOfTheirPictureThatHoldsNoTitleOrFrame) {
    // The roll's lines, centred on x 400: the widest one sweeps the column from top to bottom.
    const char* lines[] = {
        "Zentharo",   "PROGRAMMING & IDEA",    "Tolv Game Works",
        "PUBLISHING", "Northbank Interactive", "(c) 2005 Northbank Interactive, Tolv Game Works"};
    int widest = 0;
    for (const char* line : lines) widest = std::max(widest, PowerFontBold->TextWidth(line));
    const int left = 400 - widest / 2 - 6, right = 400 + widest / 2 + 6;
    SetScreen(kScreenCredits);
    ClickDelay = 0;
    Tick(); // offset 0: every line still below the view, the picture alone
    ASSERT_EQ(CreditsOffset, 0);
    const std::vector<std::uint32_t> picture = Frame();
    // A title or a frame shows as pixels far off the tone of their row; the backdrop is smooth.
    int marked = 0;
    std::vector<double> column;
    for (int y = 0; y < 600; ++y) {
        std::vector<double> row;
        for (int x = left; x < right; ++x) row.push_back(255 * Luminance(At(picture, x, y)));
        const double tone = Median(row);
        for (const double v : row) marked += std::abs(v - tone) > 24 ? 1 : 0;
        column.push_back(tone / 255);
    }
    RecordProperty("column", std::to_string(left) + ".." + std::to_string(right));
    RecordProperty("marked pixels", std::to_string(marked));
    EXPECT_EQ(marked, 0) << "pixels of a title or frame in the column x " << left << ".." << right;
    const double heading = Luminance(Channels(0x8D776B));
    EXPECT_GE(Contrast(heading, Median(column)), 3.0) << "the dimmest line still reads on the column";
}

// ---- corpses ------------------------------------------------------------------------------

// The pixels a sprite changes against the floor, inside a window of the view.
struct TPatch {
    int Covered = 0;          // pixels the sprite changes
    int Blood = 0;            // of them, blood red
    double BodyLuminance = 0; // mean of the others
    double Elongation = 0;    // of the others: the long axis over the short one
};

bool IsBlood(TRgb8 c) {
    return c.R >= 40 && c.R > 2 * c.G && c.R > 2 * c.B;
}

TPatch Measure(const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& floor, int x0,
               int x1) {
    TPatch patch;
    double sum = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    int body = 0;
    for (int y = 0; y < 205; ++y)
        for (int x = x0; x < x1; ++x) {
            const TRgb8 a = Channels(shown[static_cast<std::size_t>(y * 800 + x)]);
            const TRgb8 b = Channels(floor[static_cast<std::size_t>(y * 800 + x)]);
            if (std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)}) <= 16) continue;
            ++patch.Covered;
            if (IsBlood(a)) {
                ++patch.Blood;
                continue;
            }
            ++body;
            sum += Luminance(a);
            sx += x;
            sy += y;
            sxx += double(x) * x;
            syy += double(y) * y;
            sxy += double(x) * y;
        }
    if (body == 0) return patch;
    patch.BodyLuminance = sum / body;
    const double mx = sx / body, my = sy / body;
    const double cxx = sxx / body - mx * mx, cyy = syy / body - my * my, cxy = sxy / body - mx * my;
    const double spread = std::sqrt((cxx - cyy) * (cxx - cyy) / 4 + cxy * cxy);
    const double major = (cxx + cyy) / 2 + spread, minor = (cxx + cyy) / 2 - spread;
    patch.Elongation = std::sqrt(major / std::max(minor, 1e-9));
    return patch;
}

TEST_F(Pictures, ACorpseLooksDeadBesideALivingEnemyOfItsKind) {
    ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
    const std::vector<std::uint32_t> floor = FloorAlone();
    for (const char* kind : {"krall", "bull", "skardg", "lyagush", "fly", "nightfly", "bug"}) {
        SCOPED_TRACE(kind);
        AddEnemy(560, 60, 0, 0, kind, 1);
        AddCorpse(kind, 140, 60, 0, 1);
        for (int t = 0; t < 120; ++t) MoveCorpses(); // the death animation comes to rest
        Tick();
        const std::vector<std::uint32_t> shown = Frame();
        ClearFamily(Enemies);
        ClearFamily(Corpses);
        const TPatch dead = Measure(shown, floor, 0, 400);
        const TPatch live = Measure(shown, floor, 400, 800);
        ASSERT_GT(live.Covered, 100);
        ASSERT_GT(dead.Covered, 100);
        const double darker = dead.BodyLuminance / live.BodyLuminance;
        const double blood = double(dead.Blood) / dead.Covered;
        const double shape = std::abs(dead.Elongation - live.Elongation) / live.Elongation;
        RecordProperty(std::string(kind) + " body luminance dead/live", std::to_string(darker));
        RecordProperty(std::string(kind) + " blood share", std::to_string(blood));
        RecordProperty(std::string(kind) + " elongation change", std::to_string(shape));
        RecordProperty(std::string(kind) + " elongation dead, live",
                       std::to_string(dead.Elongation) + ", " + std::to_string(live.Elongation));
        EXPECT_LE(darker, 0.7) << "the body is darker than the living one";
        EXPECT_GE(blood, 0.2) << "blood under it";
        EXPECT_GE(shape, 0.15) << "a fallen pose, not the living one turned";
    }
}

// ---- friend and foe -----------------------------------------------------------------------

struct THsv {
    double H, S, V; // hue in degrees, saturation and value 0..1
};

THsv Hsv(TRgb8 c) {
    const int hi = std::max({c.R, c.G, c.B}), lo = std::min({c.R, c.G, c.B});
    const double span = hi - lo;
    double h = 0;
    if (span > 0) {
        if (hi == c.R) {
            h = 60 * std::fmod((c.G - c.B) / span + 6, 6.0);
        } else if (hi == c.G) {
            h = 60 * ((c.B - c.R) / span + 2);
        } else {
            h = 60 * ((c.R - c.G) / span + 4);
        }
    }
    return {h, hi > 0 ? span / hi : 0, hi / 255.0};
}

// The teal band every friend wears.
bool IsFriendBand(TRgb8 c) {
    const THsv v = Hsv(c);
    return v.H >= 160 && v.H <= 200 && v.S >= 0.5 && v.V >= 0.55;
}

// The gold ring the people who talk stand in.
bool IsTalkGold(TRgb8 c) {
    const THsv v = Hsv(c);
    return v.H >= 38 && v.H <= 58 && v.S >= 0.55 && v.V >= 0.7;
}

// Bright red or orange: eyes, stripes, glows that warn.
bool IsThreatRed(TRgb8 c) {
    const THsv v = Hsv(c);
    return (v.H <= 25 || v.H >= 330) && v.S >= 0.55 && v.V >= 0.5;
}

// How an actor alone on the floor looks: the pixels it changes and their colours.
struct TLook {
    int Covered = 0;
    double Band = 0, Gold = 0, Threat = 0; // shares of the covered pixels
    double Luminance = 0;                  // mean of the covered pixels
};

TLook LookOf(const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& floor) {
    TLook look;
    int band = 0, gold = 0, threat = 0;
    double sum = 0;
    for (int y = 0; y < 205; ++y)
        for (int x = 0; x < 800; ++x) {
            const TRgb8 a = Channels(shown[static_cast<std::size_t>(y * 800 + x)]);
            const TRgb8 b = Channels(floor[static_cast<std::size_t>(y * 800 + x)]);
            if (std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)}) <= 16) continue;
            ++look.Covered;
            band += IsFriendBand(a) ? 1 : 0;
            gold += IsTalkGold(a) ? 1 : 0;
            threat += IsThreatRed(a) ? 1 : 0;
            sum += Luminance(a);
        }
    if (look.Covered == 0) return look;
    look.Band = double(band) / look.Covered;
    look.Gold = double(gold) / look.Covered;
    look.Threat = double(threat) / look.Covered;
    look.Luminance = sum / look.Covered;
    return look;
}

class FriendAndFoe : public Pictures {
protected:
    void SetUp() override {
        Pictures::SetUp();
        ASSERT_NO_FATAL_FAILURE(EnterFirstCampaignMap(Root()));
        floor = FloorAlone();
    }

    // One actor, put on the floor above the player by `add`, as the view shows it.
    TLook Look(const char* name, const std::function<void()>& add) {
        add();
        Tick();
        const std::vector<std::uint32_t> shown = Frame();
        ClearFamily(Enemies);
        ClearFamily(NPCs);
        ClearFamily(Allies);
        const TLook look = LookOf(shown, floor);
        EXPECT_GT(look.Covered, 100) << name << " is drawn";
        RecordProperty(std::string(name) + " band, gold, threat, luminance",
                       std::to_string(look.Band) + ", " + std::to_string(look.Gold) + ", " +
                           std::to_string(look.Threat) + ", " + std::to_string(look.Luminance));
        return look;
    }

    std::vector<std::uint32_t> floor;
};

TEST_F(FriendAndFoe, EveryFriendWearsTheBandAndEveryEnemyLooksHostile) {
    struct Case {
        const char* Name;
        std::function<void()> Add;
        bool Talks;
    };
    const Case friends[] = {
        {"barney", [] { AddNPC(330, 40, "barney"); }, true},
        {"raider", [] { AddNPC(330, 40, "raider"); }, true},
        {"drone", [] { AddNPC(330, 40, "drone"); }, false},
        {"swat", [] { AddAlly(330, 40, "swat"); }, false},
        {"turrel", [] { AddAlly(330, 40, "turrel"); }, false},
    };
    for (const Case& c : friends) {
        SCOPED_TRACE(c.Name);
        const TLook look = Look(c.Name, c.Add);
        EXPECT_GE(look.Band, 0.03) << "the friends' band shows";
        if (c.Talks) {
            EXPECT_GE(look.Gold, 0.03) << "and the gold ring of those who talk";
        }
    }
    // At the levels a new player meets, the game draws them untinted.
    for (const char* kind :
         {"bug", "fly", "nightfly", "krall", "bull", "skardg", "lyagush", "brut", "slith"}) {
        SCOPED_TRACE(kind);
        const TLook look = Look(kind, [kind] { AddEnemy(330, 40, 0, 0, kind, 1); });
        EXPECT_LE(look.Band, 0.002) << "no enemy wears the friends' band";
        EXPECT_LE(look.Gold, 0.002) << "nor stands in the gold ring";
        EXPECT_LE(look.Luminance, 0.1) << "an enemy is dark, never pale as a stone or a flower";
        EXPECT_GE(look.Threat, 0.02) << "with red that warns";
    }
}

// ---- the HUD ------------------------------------------------------------------------------

// Each text the HUD writes, as the renderer lays out its ink, stays inside the view.
TEST_F(Pictures, TheHudsTextsStayInsideTheView) {
    struct Case {
        const char* Text;
        int X;
        bool Big;
    };
    const Case cases[] = {{"Ammo", 148, false},      {"Stamina", 18, false}, {"100", 15, true},
                          {"100", 41, true},         {"100", 106, true},     {"30", 148, true},
                          {"Experience", 221, true}, {"LEVEL UP", 750, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Drawn alone on black where nothing can cut it, centred as the HUD centres it on its X.
        BeginFrame(0);
        DrawText(c.Text, 400, 300, 0x0FFFFFFF, c.Big ? kBigFont : kSmallFont, true);
        EndFrame();
        const std::vector<std::uint32_t> alone = Frame();
        int first = 800, last = -1;
        for (int y = 290; y < 330; ++y)
            for (int x = 0; x < 800; ++x)
                if (Luminance(At(alone, x, y)) > 0.01) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        ASSERT_GE(last, first) << "the text has ink";
        RecordProperty(std::string(c.Text) + " centred on " + std::to_string(c.X) + ", ink at x",
                       std::to_string(first - 400 + c.X) + ".." + std::to_string(last - 400 + c.X));
        EXPECT_GE(first - 400 + c.X, 0) << "its first ink column, drawn at x " << c.X;
        EXPECT_LE(last - 400 + c.X, 799);
    }
}

} // namespace
} // namespace zen::test
