/*
 * Checks the unique items that WriteUniqueItem and MakeUniqueItem produce, chiefly against the
 * designers' own table. ReadTable turns the file into rows, ExpectedItem builds a TItemRec from
 * one row at a given level with SetGroups and Evaluate working out the formulas, and the first
 * test compares that record with the one the game code wrote. The other tests use numbers set down
 * by hand or compare two calls of the game code, so a mistake in the small parser cannot hide in
 * them. A table file that cannot be opened yields no rows and shows up as a wrong row count.
 */
#include "character/Uniques.h"

#include "character/Items.h"
#include "tests/character/ItemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace zen::test {
namespace {

// The designers' table, read as they wrote it, formulas and all.
constexpr const char* kTableFile = ZEN_TEST_SUPPORT_DIR "/../character/UniqueItemsTable.txt";
// Spelled as UTF-8 bytes, because the file is read as plain bytes and tokens are compared byte for
// byte.
constexpr const char* kTimes = "\xC3\x97";    // ×
constexpr const char* kNone = "\xE2\x80\x94"; // —

// Empty parts between two separators are kept, but nothing follows a final separator: "a||b|"
// gives "a", "" and "b", and an empty text gives no parts. ReadTable relies on this for the bar
// that closes a row.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Backticks go first so that a quote behind one becomes the front character. The text inside the
// quotes is not trimmed again, which keeps the leading blank that item names carry.
std::string Unquote(std::string s) {
    s = Trim(s);
    s.erase(std::remove(s.begin(), s.end(), '`'), s.end());
    if (s.size() >= 2 && s.front() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// Tells where the names end and the value begins. An empty token is no formula, since token[0]
// then reads the terminating null, and a lone "-" is none either because a digit must follow the
// sign.
bool StartsFormula(const std::string& token) {
    return token == "L" || std::isdigit(static_cast<unsigned char>(token[0])) ||
           (token.size() > 1 && token[0] == '-' && std::isdigit(static_cast<unsigned char>(token[1])));
}

// "2 × L + 100", "L div 3 + 5", "-25 - L div 2", "L div 6 + 14, at most 16" at level L:
// sums of products and quotients, left to right.
int Evaluate(std::string formula, int level) {
    int cap = 1 << 30;
    // The cap is cut off before the rest is split, or its words would be taken for operators. At
    // level 37, "L div 6 + 14, at most 16" gives 6 + 14 = 20 and is then held at 16.
    if (const auto at = formula.find(", at most "); at != std::string::npos) {
        cap = std::stoi(formula.substr(at + 10));
        formula = formula.substr(0, at);
    }
    std::vector<std::string> tokens;
    for (const std::string& t : Split(Trim(formula), ' '))
        if (!t.empty()) tokens.push_back(t);
    std::size_t i = 0;
    const auto factor = [&] { return tokens[i] == "L" ? level : std::stoi(tokens[i]); };
    // Expects i on the term's first factor and leaves it just past the last one, on the next plus
    // or minus or at the end. Products and quotients are used up here, so they bind tighter than
    // sums; div is integer division that drops the fraction.
    const auto term = [&] {
        int v = factor();
        while (i + 1 < tokens.size() && (tokens[i + 1] == kTimes || tokens[i + 1] == "div")) {
            const bool times = tokens[i + 1] == kTimes;
            i += 2;
            v = times ? v * factor() : v / factor();
        }
        ++i;
        return v;
    };
    int value = term();
    while (i < tokens.size()) {
        const bool plus = tokens[i++] == "+";
        const int t = term();
        value = plus ? value + t : value - t;
    }
    return std::min(value, cap);
}

// The position of a code is its index in SkillBonus, so the order must not change. Index 0 is a
// filler that Field skips.
constexpr std::array<const char*, 21> kCodes = {"",   "WM", "GM", "PM", "SS", "FR", "Ra",
                                                "WP", "PG", "MC", "Bl", "MF", "FB", "MP",
                                                "MS", "FC", "PE", "ES", "RE", "HR", "Ar"};

// Returns a reference into the given item, so the caller can assign through it. A name that is in
// neither list throws, which makes a misspelt table entry fail the test instead of being dropped.
std::int32_t& Field(TItemRec& item, const std::string& name) {
    TItemBonuses& b = item.Bonus;
    const std::pair<const char*, std::int32_t*> fields[] = {{"Str", &item.StrBonus},
                                                            {"Dex", &item.DexBonus},
                                                            {"Acc", &item.AccBonus},
                                                            {"Int", &item.IntBonus},
                                                            {"Vit", &item.VitBonus},
                                                            {"Health", &b.Health},
                                                            {"Energy", &b.Energy},
                                                            {"Stamina", &b.Stamina},
                                                            {"Poison", &b.Poison},
                                                            {"ReloadSpeed", &b.ReloadSpeed},
                                                            {"ShootSpeed", &b.ShootSpeed},
                                                            {"BulletSpeed", &b.BulletSpeed},
                                                            {"Ammo", &b.Ammo},
                                                            {"ExpPercent", &b.ExpPercent},
                                                            {"CreditsPercent", &b.CreditsPercent}};
    for (auto [n, f] : fields)
        if (name == n) return *f;
    for (std::size_t k = 1; k < kCodes.size(); ++k)
        if (name == kCodes[k]) return item.SkillBonus[k];
    throw std::runtime_error("no field " + name);
}

// "Str, Dex, Acc L div 3 + 5; Health 50": every name takes the value after it.
void SetGroups(TItemRec& item, const std::string& cell, int level) {
    // A column missing from a table arrives as an empty text instead of the dash; Split then gives
    // no groups and the item stays as it was.
    if (Trim(cell) == kNone) return;
    for (const std::string& group : Split(cell, ';')) {
        std::vector<std::string> tokens;
        for (const std::string& t : Split(Trim(group), ' ')) tokens.push_back(t);
        // Every group needs a value, since this search stops at nothing else. For "Str, Dex, Acc L
        // div 3 + 5" start becomes 3, and at level 10 each of the three names gets 3 + 5 = 8.
        std::size_t start = 0;
        while (!StartsFormula(tokens[start])) ++start;
        std::string formula;
        for (std::size_t t = start; t < tokens.size(); ++t) formula += tokens[t] + " ";
        for (std::size_t t = 0; t < start; ++t) {
            std::string name = tokens[t];
            // Just the names lose their comma; one inside the formula has to stay for Evaluate to
            // find ", at most ".
            if (name.back() == ',') name.pop_back();
            Field(item, name) = Evaluate(formula, level);
        }
    }
}

struct TTableRow {
    int Row;
    int Kind;
    std::vector<std::pair<std::string, std::string>> Cells; // header, text
    // An unknown header gives an empty text, the sign ExpectedItem uses for a column that this
    // kind of item lacks. The text is static because a reference to it is returned.
    const std::string& Cell(const std::string& header) const {
        for (const auto& [h, text] : Cells)
            if (h == header) return text;
        static const std::string none;
        return none;
    }
};

std::vector<TTableRow> ReadTable() {
    std::ifstream in(kTableFile);
    std::vector<TTableRow> rows;
    std::vector<std::string> headers;
    // In the order in which the tables stand in the file, one kind for each header line met.
    const int kinds[] = {kUniqueArmor, kUniqueHelm, kUniqueWeapon, kUniqueAmulet};
    int table = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| Row", 0) == 0) {
            ++table;
            headers.clear();
            // Dropping the first bar keeps Split from producing an empty first column, so headers
            // and cells share the same index.
            for (const std::string& h : Split(line.substr(1), '|')) headers.push_back(Unquote(h));
            continue;
        }
        // Data rows are known by the digit after "| "; prose and the dashes under a header fall
        // through here.
        if (line.size() < 3 || line[0] != '|' || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        const std::vector<std::string> cells = Split(line.substr(1), '|');
        TTableRow row{std::stoi(cells[0]), kinds[table], {}};
        for (std::size_t c = 0; c < headers.size(); ++c) row.Cells.emplace_back(headers[c], cells[c]);
        rows.push_back(row);
    }
    return rows;
}

TItemRec ExpectedItem(const TTableRow& row, int level) {
    TItemRec e;
    // Indexed by the kind constant, so this order follows the constants and not the tables in the
    // file.
    const char* kinds[] = {"", "armor", "weapon", "helm", "amul"};
    e.Kind = kinds[row.Kind];
    e.Name = Unquote(row.Cell("Name"));
    e.Picture = Unquote(row.Cell("Picture"));
    // Armor, WeaponType and DamageBonus are not in every table, and where one is missing the field
    // keeps its default. The two requirements below are evaluated unchecked, so each table must
    // have them.
    if (!row.Cell("Armor").empty()) e.Armor = Evaluate(row.Cell("Armor"), level);
    if (!row.Cell("WeaponType").empty()) e.WeaponType = Evaluate(row.Cell("WeaponType"), level);
    if (!row.Cell("DamageBonus").empty()) e.DamageBonus = Evaluate(row.Cell("DamageBonus"), level);
    SetGroups(e, row.Cell("Attribute bonuses"), level);
    SetGroups(e, row.Cell("Bonus fields"), level);
    SetGroups(e, row.Cell("Skill bonuses"), level);
    e.StrRequired = Evaluate(row.Cell("StrRequired"), level);
    e.LevelRequired = Evaluate(row.Cell("LevelRequired"), level);
    return e;
}

using UniquesTest = ItemFixture;

TEST_F(UniquesTest, EveryRowIsTheTablesRowAtEveryLevel) {
    const std::vector<TTableRow> table = ReadTable();
    ASSERT_EQ(table.size(), 50u);
    // With exactly 50 rows read, 50 marked numbers mean that 0 to 49 each occur once, with no
    // duplicate hiding a gap.
    std::vector<bool> seen(50, false);
    for (const TTableRow& row : table) {
        SCOPED_TRACE("row " + std::to_string(row.Row));
        seen[static_cast<std::size_t>(row.Row)] = true;
        // Level 0 is evaluated as it stands, unlike a negative one. The pairs around 6 and 12
        // catch a rounding step taken too early or too late.
        for (int level : {0, 1, 5, 6, 10, 12, 37, 99}) {
            SCOPED_TRACE("level " + std::to_string(level));
            TItemRec made;
            made.Frame = 9; // leftovers of the record's last item go
            made.SkillBonus.fill(3);
            EXPECT_EQ(WriteUniqueItem(made, row.Row, level), row.Kind);
            const TItemRec want = ExpectedItem(row, level);
            EXPECT_EQ(ItemBytes(made), ItemBytes(want)) << std::string(want.Name);
            // ExpectedItem sets no image, so the image is checked apart.
            EXPECT_EQ(made.Image, Picture(want.Picture));
            EXPECT_EQ(std::string(made.Name)[0], ' ');
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 50);
}

TEST_F(UniquesTest, TheRowsAsTheDesignersDescribeThem) {
    TItemRec item;
    ASSERT_EQ(WriteUniqueItem(item, 0, 10), kUniqueArmor);
    EXPECT_EQ(std::string(item.Name), " Harbinger armor");
    EXPECT_EQ(item.Armor, 90);
    for (int v : {item.StrBonus, item.DexBonus, item.AccBonus, item.VitBonus}) EXPECT_EQ(v, 8);
    EXPECT_EQ(item.Bonus.Health, 50);
    EXPECT_EQ(item.StrRequired, 92);
    EXPECT_EQ(item.LevelRequired, 18);

    // The same record is written again without clearing it, so these values also depend on the
    // earlier row's bonuses being gone.
    WriteUniqueItem(item, 47, 10);
    EXPECT_EQ(item.Bonus.Health, -130);
    EXPECT_EQ(item.IntBonus, -45);

    WriteUniqueItem(item, 45, 10);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(item.SkillBonus[static_cast<std::size_t>(k)], 4) << k;

    // Row 41's penalties do not grow with the level, so both levels must give the same numbers.
    for (int level : {1, 50}) {
        WriteUniqueItem(item, 41, level);
        for (int v : {item.StrBonus, item.DexBonus, item.AccBonus, item.IntBonus, item.VitBonus})
            EXPECT_EQ(v, -20);
        EXPECT_EQ(item.Bonus.Health, -40);
        EXPECT_EQ(item.Bonus.Energy, -80);
        EXPECT_EQ(item.Bonus.Stamina, -50);
        EXPECT_EQ(item.Bonus.ShootSpeed, -2);
    }
}

TEST_F(UniquesTest, PlasmaDevilsTypeFollowsTheLevelWithinTheWeapons) {
    struct Case {
        int Level;
        int Type;
    };
    // The type follows L div 6 + 14, kept within 14 to 16: level 5 gives 14, 6 gives 15 and 18
    // gives 17, cut to 16. Taken literally, -84 would give -14 + 14 = 0, but levels below zero
    // count as 1.
    const Case cases[] = {{-1000, 14}, {-84, 14}, {0, 14},  {5, 14},         {6, 15},
                          {11, 15},    {12, 16},  {18, 16}, {2147483647, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        TItemRec item;
        EXPECT_EQ(WriteUniqueItem(item, 27, c.Level), kUniqueWeapon);
        EXPECT_EQ(item.WeaponType, c.Type);
    }
}

TEST_F(UniquesTest, MakeUniqueItemReseedsAndDrawsTheRow) {
    for (std::uint32_t seed : {1u, 77u, 123456u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        plat::RandSeed = seed;
        const int row = plat::Random(50);
        // Noted right after the single draw, before the expected item is written, as the state
        // MakeUniqueItem has to end in.
        const std::uint32_t after = plat::RandSeed;
        TItemRec want;
        const int kind = WriteUniqueItem(want, row, 20);

        GroundItemRecs[7].SkillBonus.fill(5);
        GroundItemRecs[7].Frame = 11;
        // Sets the clock that the re-seed reads. Without a re-seed the call would draw on from the
        // state left above, and the seed check at the end would fail.
        Clock(seed);
        EXPECT_EQ(MakeUniqueItem(7, 20), kind);
        EXPECT_EQ(ItemBytes(GroundItemRecs[7]), ItemBytes(want));
        EXPECT_EQ(plat::RandSeed, after) << "one draw after the re-seed";
    }
}

// Level 1 and not 0 is the substitute: "2 × L + 100" would give 102 for the one and 100 for the
// other.
TEST_F(UniquesTest, ALevelBelowZeroIsLevelOne) {
    for (int row = 0; row < kUniqueItemCount; ++row) {
        TItemRec atOne, below;
        WriteUniqueItem(atOne, row, 1);
        WriteUniqueItem(below, row, -90);
        EXPECT_EQ(ItemBytes(below), ItemBytes(atOne)) << row;
    }
}

} // namespace
} // namespace zen::test
