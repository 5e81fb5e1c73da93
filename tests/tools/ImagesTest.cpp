// The image archives of the built game folder, read back with the game's own reader.
#include "tools/mkdata/ArtCanvas.h"
#include "tools/mkdata/MkData.h"

#include "platform/archive/VTDb.h"
#include "platform/render/AGFImage.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TArchive {
    const char* File;
    const char* Password; // the values the game opens them with
    int RecordCount;      // the names the game searches
};
constexpr std::array<TArchive, 5> kArchives{{
    {},
    {"GraphMain.pak", "KRAV", 136},
    {"Models.pak", "KRAVM", 27},
    {"MapObjects.pak", "KRAVO", 79},
    {"Effects.pak", "", 15},
}};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The four archives opened once for the whole suite.
class ImagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int table = 1; table <= 4; ++table) {
            plat::TVTDb& db = Dbs()[std::size_t(table)];
            db.FileName = (fs::path(ZEN_GAME_DIR) / "Data" / kArchives[std::size_t(table)].File).string();
            db.Password = kArchives[std::size_t(table)].Password;
            db.OpenMode = plat::TVTDb::TOpenMode::opRead;
            db.Open();
        }
    }
    static std::array<plat::TVTDb, 5>& Dbs() {
        static std::array<plat::TVTDb, 5> dbs;
        return dbs;
    }
    static const plat::TVTDb& Db(int table) { return Dbs()[std::size_t(table)]; }

    // As the game finds a name: the first record equal without regard to A..Z case, within
    // the searched count.
    static bool Find(int table, const std::string& name, plat::TAGFImage& image) {
        const plat::TVTDb& db = Db(table);
        for (int i = 0; i < std::min(db.RecordCount(), kArchives[std::size_t(table)].RecordCount); ++i)
            if (Lower(db.RecordName(i)) == Lower(name))
                return image.LoadFromVTDb(db, db.RecordName(i), 0) == 0;
        return false;
    }
    static plat::TAGFImage Image(int table, const std::string& name) {
        plat::TAGFImage image;
        EXPECT_TRUE(Find(table, name, image)) << "table " << table << " has no image " << name;
        return image;
    }
};

TEST_F(ImagesTest, EveryArchiveOpensWithItsPasswordAndHoldsExactlyTheSearchedCount) {
    for (int table = 1; table <= 4; ++table) {
        SCOPED_TRACE(kArchives[std::size_t(table)].File);
        ASSERT_TRUE(Db(table).IsOpen());
        EXPECT_EQ(Db(table).RecordCount(), kArchives[std::size_t(table)].RecordCount);
    }
}

TEST_F(ImagesTest, EveryRecordIsADecodableImageWithAUniqueName) {
    for (int table = 1; table <= 4; ++table) {
        const plat::TVTDb& db = Db(table);
        std::set<std::string> names;
        for (int i = 0; i < db.RecordCount(); ++i) {
            SCOPED_TRACE(db.RecordName(i));
            EXPECT_EQ(db.RecordType(i), plat::kRecordTypeImage);
            EXPECT_LE(db.RecordName(i).size(), plat::kMaxRecordName);
            // A second record of the same name would never be found.
            EXPECT_TRUE(names.insert(Lower(db.RecordName(i))).second);
            std::vector<std::uint8_t> bytes;
            plat::TAGFImage image;
            ASSERT_TRUE(db.ReadRecord(db.RecordName(i), bytes));
            EXPECT_TRUE(plat::DecodeImageRecord(bytes, image));
            EXPECT_FALSE(image.Empty());
        }
    }
}

// Every name the game looks up, with the pattern count its use needs (at least MinCount, and
// exactly when MaxCount says so) and the pattern size where the game's layout fixes it.
struct Case {
    int Table;
    const char* Name;
    int MinCount, MaxCount; // MaxCount 0: any number above MinCount
    int Width = 0, Height = 0;
};

constexpr Case kLookedUp[] = {
    // menus, boxes, HUD and windows
    {1, "MenuBack", 1, 0, 160, 150},
    {1, "MainMenu", 1, 0},
    {1, "MenuButtonBlend", 1, 0, 120, 27},
    {1, "gtselect", 1, 0},
    {1, "HighLight", 2, 2, 15, 15},
    {1, "gload", 1, 0},
    {1, "strelki", 2, 2},
    {1, "MessageBlend", 1, 0, 54, 26},
    {1, "Options", 1, 0},
    {1, "OptionsButtonBlend", 1, 0, 213, 33},
    {1, "ConSelect", 1, 0},
    {1, "Authors", 1, 0},
    {1, "Cursor", 11, 11},
    {1, "Prompt", 1, 0},
    {1, "ErrorMessage", 1, 0},
    {1, "Gamecur", 1, 0, 16, 16},
    {1, "status", 1, 0},
    {1, "status2", 1, 0},
    {1, "skillselect", 1, 0},
    {1, "DialogWindow", 1, 0},
    {1, "BarneyFace", 1, 0},
    {1, "RaiderFace", 1, 0},
    {1, "SoldierFace", 1, 0},
    {1, "PlayerFace", 1, 0},
    {1, "gamemenu", 1, 0},
    {1, "trading", 1, 0},
    // world pictures
    {1, "blood", 1, 0},
    {1, "GunFire", 3, 0},
    {1, "Bullet", 1, 0},
    {1, "Plasma", 2, 2},
    {1, "BloodLabel", 4, 0},
    {1, "BloodLuga", 2, 0},
    {1, "MinBlood", 4, 0},
    {1, "Gilsa", 1, 0},
    {1, "Meat", 4, 4},
    {1, "groundarmor", 1, 0},
    {1, "groundhelm", 1, 0},
    {1, "groundamul", 1, 0},
    {1, "groundweapon", 1, 0},
    {1, "groundhealth", 1, 0},
    {1, "groundmana", 1, 0},
    {1, "gold", 1, 0},
    {1, "Bg0", 1, 0},
    {1, "Bg1", 1, 0},
    {1, "Bg2", 1, 0},
    {1, "Bg3", 1, 0},
    {1, "quest_0", 1, 0},
    {1, "quest_1", 1, 0},
    // item pictures with more than one pattern
    {1, "artifacts", 6, 0},
    // models
    {2, "Player", 3, 0},
    {2, "pldie", 1, 0},
    {2, "krall_dead", 4, 0},
    {2, "bulldie", 1, 0},
    {2, "skardg_die", 1, 0},
    {2, "lyagushdie", 1, 0},
    {2, "fly_dead", 5, 0},
    {2, "nightfly_dead", 1, 0},
    {2, "BugCorps", 1, 0},
    {2, "Bug", 1, 0},
    {2, "fly", 3, 0},
    {2, "nightfly", 8, 0},
    {2, "Krall", 1, 0},
    {2, "bull", 3, 0},
    {2, "skardg", 1, 0},
    {2, "lyagush", 13, 0},
    {2, "brut", 1, 0},
    {2, "slith", 1, 0},
    {2, "brut_fire", 1, 0},
    {2, "bullattack", 1, 0},
    {2, "skardg_attack", 1, 0},
    {2, "lyagushattack", 10, 0},
    {2, "Drone", 1, 0},
    {2, "Barn", 8, 0},
    {2, "raider", 8, 0},
    {2, "Swat", 3, 3},
    {2, "Turrel", 2, 2},
    // effects
    {4, "explo", 1, 0},
    {4, "explo_big", 1, 0},
    {4, "MBurn", 1, 0},
    {4, "electro", 1, 0},
    {4, "Portal", 1, 0},
    {4, "iskry", 1, 0},
    {4, "fire", 1, 0, 64, 64},
    {4, "flame", 18, 0, 64, 64},
    {4, "shield", 1, 0, 64, 64},
    {4, "plasmsexplo", 20, 0, 64, 64},
    {4, "light", 1, 1},
    {4, "lightbig", 1, 1, 256, 256},
    {4, "lightsmall", 1, 1},
    {4, "smoke", 16, 16},
    {4, "clouds", 1, 0},
};

TEST_F(ImagesTest, EveryLookedUpNameHasThePatternsItsUseNeeds) {
    for (const Case& c : kLookedUp) {
        SCOPED_TRACE(std::to_string(c.Table) + " " + c.Name);
        const plat::TAGFImage image = Image(c.Table, c.Name);
        EXPECT_GE(image.PatternCount(), c.MinCount);
        if (c.MaxCount) {
            EXPECT_LE(image.PatternCount(), c.MaxCount);
        }
        if (c.Width) {
            EXPECT_EQ(image.PatternWidth(), c.Width);
        }
        if (c.Height) {
            EXPECT_EQ(image.PatternHeight(), c.Height);
        }
    }
}

// The 78 item pictures, drawn centred in 84 × 75 cells (helms in 56 × 55), by names that fit
// the item record's 15 characters.
std::vector<std::string> ItemPictures() {
    std::vector<std::string> names = {"HEALTH_25", "health_75", "health_100", "mana_75",
                                      "mana_50",   "artifacts", "bazooka"};
    for (const int a : {6, 12, 20, 30, 40, 50, 60}) names.push_back("armor_" + std::to_string(a));
    for (int h = 5; h <= 25; h += 5) names.push_back("helm_" + std::to_string(h));
    for (int g = 1; g <= 9; ++g) names.push_back("gun_" + std::to_string(g));
    for (int e = 1; e <= 7; ++e) names.push_back("energy_" + std::to_string(e));
    for (int u = 1; u <= 31; ++u) names.push_back("u_" + std::to_string(u));
    for (int a = 1; a <= 12; ++a) names.push_back("a_" + std::to_string(a));
    return names;
}

bool IsHelmPicture(const std::string& name) {
    if (name.rfind("helm_", 0) == 0) return true;
    if (name.rfind("u_", 0) != 0) return false;
    const int n = std::atoi(name.c_str() + 2);
    return n >= 14 && n <= 21;
}

TEST_F(ImagesTest, ItemPicturesFitTheirCells) {
    const std::vector<std::string> names = ItemPictures();
    ASSERT_EQ(names.size(), 78u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_LE(name.size(), 15u);
        const plat::TAGFImage image = Image(1, name);
        EXPECT_LE(image.PatternWidth(), IsHelmPicture(name) ? 56 : 84);
        EXPECT_LE(image.PatternHeight(), IsHelmPicture(name) ? 55 : 75);
    }
    // The ground pictures of the helm, armour and weapon also serve unique items.
    EXPECT_LE(Image(1, "groundhelm").PatternWidth(), 56);
    EXPECT_LE(Image(1, "groundhelm").PatternHeight(), 55);
}

TEST_F(ImagesTest, FullScreenPicturesCoverTheScreenInTheirGrid) {
    struct Grid {
        const char* Name;
        int Columns, Width, MinHeight;
    };
    const Grid grids[] = {{"MenuBack", 5, 800, 600},
                          {"Authors", 4, 800, 600},
                          {"gamemenu", 4, 800, 600},
                          {"DialogWindow", 2, 368, 224}};
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.Name);
        const plat::TAGFImage image = Image(1, g.Name);
        const int rows = (image.PatternCount() + g.Columns - 1) / g.Columns;
        EXPECT_EQ(image.PatternCount() % g.Columns, 0);
        EXPECT_EQ(image.PatternWidth() * g.Columns, g.Width);
        EXPECT_GE(image.PatternHeight() * rows, g.MinHeight);
    }
    // The trader's half lies over the character screen and must leave the backpack (from x
    // 368) and the equipment (from x 367) in view.
    const plat::TAGFImage trading = Image(1, "trading");
    EXPECT_LE(trading.PatternWidth() * 3, 367);
}

TEST_F(ImagesTest, PicturesDrawnInPlaceOfAnotherKeepItsLayout) {
    const plat::TAGFImage player = Image(2, "Player"), flash = Image(1, "GunFire");
    // The flash is drawn with the player's pattern number about the same pivot.
    EXPECT_EQ(flash.PatternWidth(), player.PatternWidth());
    EXPECT_EQ(flash.PatternHeight(), player.PatternHeight());
    EXPECT_GE(flash.PatternCount(), player.PatternCount() - 1);
    // The pivot (51, 90) lies inside the player's picture, whose muzzle sits 63 px above it.
    EXPECT_GT(player.PatternWidth(), 51 + 25);
    EXPECT_GT(player.PatternHeight(), 90);
    // The bull's attack is drawn 40 left and 25 up, its corpse 70 left: centred, they are
    // that much larger.
    const plat::TAGFImage bull = Image(2, "bull");
    EXPECT_EQ(Image(2, "bullattack").PatternWidth(), bull.PatternWidth() + 80);
    EXPECT_EQ(Image(2, "bullattack").PatternHeight(), bull.PatternHeight() + 50);
    EXPECT_EQ(Image(2, "bulldie").PatternWidth(), bull.PatternWidth() + 140);
    // The brut's box insets need more than 50 px each way; its left muzzle lies 69 px out.
    EXPECT_GT(Image(2, "brut").PatternWidth(), 50);
    EXPECT_GT(Image(2, "brut").PatternHeight(), 50);
    EXPECT_GE(Image(2, "brut_fire").PatternHeight(), 138);
    // The soldier turns about (34, 83) with its muzzle 72 px ahead of that point.
    EXPECT_GE(Image(2, "Swat").PatternWidth(), 68);
    EXPECT_GE(Image(2, "Swat").PatternHeight(), 84);
}

// The game fires from fixed points of these pictures; a gun must be drawn there, pointing up.
TEST_F(ImagesTest, GunsEndWhereTheShotsLeave) {
    struct Muzzle {
        int Table;
        const char* Name;
        int Pattern; // a firing pose
        int X, Y;    // a point just behind the muzzle, in the picture
    };
    const Muzzle muzzles[] = {
        {2, "Player", 0, 51 + 25, 90 - 60},    // 24 right and 63 up of the pivot (51, 90)
        {1, "GunFire", 0, 51 + 25, 90 - 63},   // the flash at that muzzle
        {2, "Swat", 2, 34, 83 - 68},           // 72 ahead of the turning point (34, 83)
        {2, "Turrel", 1, 68 - 7, 4},           // 68 ahead of the centre
        {2, "brut_fire", 0, 72 + 26, 72 - 60}, // 69 px at 22° right of the heading
        {2, "brut_fire", 0, 72 - 18, 72 - 28}, // 36 px at 31° left
        {2, "slith", 0, 64, 64 - 58},          // 69 straight ahead
    };
    for (const Muzzle& m : muzzles) {
        SCOPED_TRACE(m.Name);
        const plat::TAGFImage image = Image(m.Table, m.Name);
        const plat::TColor* t = image.PatternTexels(m.Pattern);
        EXPECT_GT(plat::AlphaOf(t[std::size_t(m.Y * image.PatternWidth() + m.X)]), 128);
    }
}

TEST_F(ImagesTest, MapObjectsAreNamedByTheirNumbers) {
    const plat::TVTDb& db = Db(3);
    for (int i = 0; i < db.RecordCount(); ++i) EXPECT_EQ(db.RecordName(i), std::to_string(i));
}

std::size_t CountAlpha(const plat::TAGFImage& image, bool opaque) {
    return std::size_t(std::count_if(image.Texels().begin(), image.Texels().end(), [opaque](plat::TColor t) {
        return opaque ? plat::AlphaOf(t) == 255 : plat::AlphaOf(t) == 0;
    }));
}

TEST_F(ImagesTest, SpritesHaveRealAlphaAndLightsAreOpaqueGlowsOnBlack) {
    for (int table : {2, 3}) // actors and scenery: their shadows and rotations need alpha
        for (int i = 0; i < Db(table).RecordCount(); ++i) {
            const plat::TAGFImage image = Image(table, Db(table).RecordName(i));
            SCOPED_TRACE(Db(table).RecordName(i));
            EXPECT_GT(CountAlpha(image, false), 0u) << "see-through around the shape";
            const auto visible = std::count_if(image.Texels().begin(), image.Texels().end(),
                                               [](plat::TColor t) { return plat::AlphaOf(t) > 64; });
            EXPECT_GT(visible, 0) << "and something to see";
        }
    for (const char* name : {"light", "lightbig", "lightsmall"}) {
        SCOPED_TRACE(name);
        const plat::TAGFImage light = Image(4, name);
        const int w = light.PatternWidth(), h = light.PatternHeight();
        const plat::TColor* t = light.PatternTexels(0);
        EXPECT_EQ(t[0] & 0xFFFFFFu, 0u) << "a corner adds nothing";
        EXPECT_GT(plat::RedOf(t[std::size_t(h / 2 * w + w / 2)]), 200) << "the centre is bright";
        EXPECT_EQ(CountAlpha(light, true), light.Texels().size());
    }
}

// Mean colour step between two columns (x1 may wrap to 0) of a pattern.
double ColumnStep(const plat::TAGFImage& image, int x0, int x1) {
    const plat::TColor* t = image.PatternTexels(0);
    const int w = image.PatternWidth(), h = image.PatternHeight();
    double sum = 0;
    for (int y = 0; y < h; ++y) {
        const plat::TColor a = t[std::size_t(y * w + x0)], b = t[std::size_t(y * w + x1)];
        sum += std::abs(int(plat::RedOf(a)) - int(plat::RedOf(b))) +
               std::abs(int(plat::GreenOf(a)) - int(plat::GreenOf(b))) +
               std::abs(int(plat::BlueOf(a)) - int(plat::BlueOf(b)));
    }
    return sum / h;
}

double RowStep(const plat::TAGFImage& image, int y0, int y1) {
    const plat::TColor* t = image.PatternTexels(0);
    const int w = image.PatternWidth();
    double sum = 0;
    for (int x = 0; x < w; ++x) {
        const plat::TColor a = t[std::size_t(y0 * w + x)], b = t[std::size_t(y1 * w + x)];
        sum += std::abs(int(plat::RedOf(a)) - int(plat::RedOf(b))) +
               std::abs(int(plat::GreenOf(a)) - int(plat::GreenOf(b))) +
               std::abs(int(plat::BlueOf(a)) - int(plat::BlueOf(b)));
    }
    return sum / w;
}

// Tiled pictures: the step across the wrap is no larger than a typical step inside.
TEST_F(ImagesTest, FloorsAndCloudsAreOpaqueAndTileWithoutSeams) {
    std::vector<std::pair<int, std::string>> tiled = {{4, "clouds"}};
    for (int n = 0; n < 8; ++n) tiled.emplace_back(1, "Bg" + std::to_string(n));
    for (const auto& [table, name] : tiled) {
        SCOPED_TRACE(name);
        const plat::TAGFImage image = Image(table, name);
        const int w = image.PatternWidth(), h = image.PatternHeight();
        EXPECT_EQ(CountAlpha(image, true), image.Texels().size());
        double inside = 0;
        for (int x = 0; x + 1 < w; ++x) inside = std::max(inside, ColumnStep(image, x, x + 1));
        EXPECT_LE(ColumnStep(image, w - 1, 0), inside * 1.05 + 1);
        inside = 0;
        for (int y = 0; y + 1 < h; ++y) inside = std::max(inside, RowStep(image, y, y + 1));
        EXPECT_LE(RowStep(image, h - 1, 0), inside * 1.05 + 1);
    }
    // Clouds are multiplied over the scene: nothing in them may blacken it.
    const plat::TAGFImage clouds = Image(4, "clouds");
    for (const plat::TColor t : clouds.Texels()) ASSERT_GT(plat::GreenOf(t), 100);
}

// Cairo keeps premultiplied colour in native-endian ARGB; the game wants straight alpha with
// red in the lowest byte.
TEST(ArtCanvasTest, PaintedPatternsBecomeStraightAlphaTexelsRedLowest) {
    const plat::TAGFImage image = mkdata::art::PaintPatterns(3, 1, 2, [](cairo_t* cr, int p) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, 0, 0, 1, 1);
        cairo_set_source_rgba(cr, p ? 0 : 1, 0, p ? 1 : 0, 1); // opaque red, then opaque blue
        cairo_fill(cr);
        cairo_rectangle(cr, 1, 0, 1, 1);
        cairo_set_source_rgba(cr, 0, 1, 0, 0.5); // half-covered green
        cairo_fill(cr);
    });
    ASSERT_EQ(image.PatternCount(), 2);
    const plat::TColor* first = image.PatternTexels(0);
    EXPECT_EQ(first[0], 0xFF0000FFu);
    EXPECT_EQ(plat::GreenOf(first[1]), 255) << "unpremultiplied";
    EXPECT_NEAR(plat::AlphaOf(first[1]), 128, 1);
    EXPECT_EQ(first[1] & 0x00FF00FFu, 0u);
    EXPECT_EQ(first[2], 0u) << "untouched is fully transparent";
    EXPECT_EQ(image.PatternTexels(1)[0], 0xFFFF0000u);
}

TEST(ArtCanvasTest, SlicedPicturesAreCutInReadingOrder) {
    // Four quarters painted in four grey levels must come out as patterns 0..3, row by row.
    const plat::TAGFImage image = mkdata::art::PaintSliced(2, 2, 2, 2, [](cairo_t* cr) {
        for (int q = 0; q < 4; ++q) {
            cairo_rectangle(cr, (q % 2) * 2, (q / 2) * 2, 2, 2);
            cairo_set_source_rgb(cr, q / 4.0, q / 4.0, q / 4.0);
            cairo_fill(cr);
        }
    });
    ASSERT_EQ(image.PatternCount(), 4);
    for (int q = 0; q < 4; ++q)
        for (int t = 0; t < 4; ++t) EXPECT_NEAR(plat::RedOf(image.PatternTexels(q)[t]), q * 255 / 4, 1) << q;
}

TEST(ContentBuildTest, TwoBuildsGiveIdenticalArchivesAndFonts) {
    const zentest::TScratchFolder root;
    const fs::path first = root.Folder() / "a", second = root.Folder() / "b";
    for (const fs::path& dir : {first, second}) {
        const mkdata::TBuildContext context{dir, ZEN_CONTENT_DIR};
        mkdata::BuildImageArchives(context);
        mkdata::BuildFonts(context);
    }
    for (const char* file : {"Data/GraphMain.pak", "Data/Models.pak", "Data/MapObjects.pak",
                             "Data/Effects.pak", "System/Techno7.fnt", "System/Techno14.fnt"}) {
        SCOPED_TRACE(file);
        const auto a = zentest::ReadAll(first / file), b = zentest::ReadAll(second / file);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == b);
        // and the build tree's copy, made by the build step, is the same too
        EXPECT_TRUE(a == zentest::ReadAll(fs::path(ZEN_GAME_DIR) / file));
    }
}

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | std::uint8_t(bytes[at + i]);
    return v;
}

TEST(ContentBuildTest, ContactSheetIsAPngTallEnoughForEveryRecord) {
    const zentest::TScratchFolder scratch;
    const fs::path png = scratch.Folder() / "sheet.png";
    mkdata::WriteContactSheet({ZEN_GAME_DIR, ZEN_CONTENT_DIR}, png);
    const auto bytes = zentest::ReadAll(png);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    // 257 labelled cells of at least 40 px, at most about fifteen to a row
    EXPECT_GE(BigEndian32(bytes, 20), 257u / 15u * 40u);
}

TEST(ContentBuildTest, ContactSheetRefusesAGameFolderWithoutArchives) {
    const zentest::TScratchFolder scratch;
    const fs::path empty = scratch.Folder() / "empty";
    EXPECT_THROW(mkdata::WriteContactSheet({empty, ZEN_CONTENT_DIR}, empty / "sheet.png"),
                 std::runtime_error);
}

} // namespace
