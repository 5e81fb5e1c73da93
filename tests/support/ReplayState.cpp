/*
 * Boils the game's global state down to one 8-digit checksum per named part and can also list the
 * same fields with their values in words. A single table pairs each part's name with a function
 * that feeds its globals to a writer, and both GameStateSums and GameStateFields walk that table,
 * so the sums and the field list cover the same fields in the same order. The writer hashes what
 * it is given and, only when handed a list, also keeps the name and value. Each part gets a fresh
 * writer, so a difference in one part does not spill into the sums of the others. The globals are
 * read as they stand at the call, so two runs compare only when asked at the same tick.
 */
#include "tests/support/ReplayState.h"

#include "character/CharacterScreen.h"
#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/QuestItems.h"
#include "character/SaveGame.h"
#include "character/SkillTree.h"
#include "character/Skills.h"
#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "game/Dialogs.h"
#include "game/MapFile.h"
#include "game/MapLoader.h"
#include "game/PlayerControl.h"
#include "game/Script.h"
#include "game/Survival.h"
#include "game/Triggers.h"
#include "game/Weather.h"
#include "platform/system/Records.h"
#include "platform/system/Rtl.h"
#include "shell/Boxes.h"
#include "shell/GameFrame.h"
#include "shell/Hud.h"
#include "shell/Main.h"
#include "shell/Screens.h"
#include "world/MapObjects.h"
#include "world/Player.h"
#include "world/World.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <type_traits>

namespace zentest {
namespace {

// FNV-1a over the fields, each fed as its bytes of value; with a field list, each field is also
// kept under its name with its value in words, so a part that differs can say where.
class TPartWriter {
public:
    // With null the writer only hashes. Otherwise it appends to the caller's list, which it does
    // not own and which must outlive it.
    explicit TPartWriter(std::vector<TStateField>* fields = nullptr) : fields_(fields) {}

    // Only the value enters the hash; the name goes to the field list alone. Renaming a field
    // therefore leaves the sums as they were, while adding, removing or reordering fields changes
    // them, and recordings made before no longer match.
    template <class T> TPartWriter& operator()(const char* name, const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            // The length goes first so that neighbouring strings cannot run together: "ab" then
            // "c" feeds 2, ab, 1, c, while "a" then "bc" feeds 1, a, 2, bc.
            Int(static_cast<std::int64_t>(value.size()));
            Bytes(value.data(), value.size());
            Keep(name, [&] { return Quoted(value); });
        } else if constexpr (std::is_same_v<T, long double>) {
            // The ten bytes of an 80-bit real; the six after them are padding.
            plat::TRecordWriter writer;
            // This case has to come before the general floating-point one, which would narrow the
            // value to a double and lose its low bits.
            writer.WriteExtended(value);
            Bytes(writer.Bytes().data(), writer.Bytes().size());
            Keep(name, [&] {
                char text[64];
                std::snprintf(text, sizeof text, "%.21Lg", value);
                return std::string(text);
            });
        } else if constexpr (std::is_floating_point_v<T>) {
            // A float widens to double exactly, so nothing is lost. The bits are hashed, not the
            // number, so 0.0 and -0.0 give different sums.
            const double v = value;
            Bytes(&v, sizeof v);
            Keep(name, [&] {
                char text[64];
                // Seventeen significant digits are enough to tell any two different doubles apart
                // in the text.
                std::snprintf(text, sizeof text, "%.17g", v);
                return std::string(text);
            });
        } else if constexpr (std::is_same_v<T, plat::TPoint>) {
            Int(value.X);
            Int(value.Y);
            // Shown as one field, for example "(3, -4)", though it is hashed as two integers.
            Keep(name, [&] { return Listed({value.X, value.Y}); });
        } else if constexpr (std::is_same_v<T, plat::TRect>) {
            Int(value.Left);
            Int(value.Top);
            Int(value.Right);
            Int(value.Bottom);
            Keep(name, [&] { return Listed({value.Left, value.Top, value.Right, value.Bottom}); });
        } else {
            // A type with no case above, such as a pointer or a struct, stops the build here
            // instead of being left out of the sums or hashed by its address.
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "a field the sums cannot read");
            // Integers, bools and enums are widened to 64 bits, so the sum depends on the value
            // and not on the declared width: a bool true and an int 1 feed the same eight bytes.
            const auto v = static_cast<std::int64_t>(value);
            Int(v);
            Keep(name, [&] { return std::to_string(v); });
        }
        // Returning the writer lets calls be chained; each call needs the result of the one
        // before, so the fields are hashed from left to right.
        return *this;
    }

    // A record summed as its bytes, shown as what names it and the checksum of the rest.
    void Record(const char* name, const plat::TBytes& bytes, const std::string& shown) {
        // The text in `shown` is not hashed; whatever should count in the sum must be in the
        // bytes.
        Bytes(bytes.data(), bytes.size());
        Keep(name, [&] {
            // A separate writer starts from the initial value, so the checksum shown depends on
            // this record alone and not on the fields hashed before it in the part.
            TPartWriter alone;
            alone.Bytes(bytes.data(), bytes.size());
            return shown + " #" + alone.Hex();
        });
    }

    // The fields that follow belong to one slot of a family or one row of a table.
    class TScope {
    public:
        // Sets the prefix for names kept while the scope lives: family "Enemies" with index 5
        // turns "X" into "Enemies[5].X". The prefix is replaced, not extended, so inside a nested
        // scope only the inner one shows. The index is not hashed; a caller that needs it in the
        // sum must feed it as a field.
        TScope(TPartWriter& writer, const char* family, std::size_t index) : writer_(writer) {
            saved_ = writer.prefix_;
            // Without a field list no names are kept, so the plain sums skip building the text.
            if (!writer.fields_) return;
            writer.prefix_ = family;
            writer.prefix_ += '[';
            writer.prefix_ += std::to_string(index);
            writer.prefix_ += "].";
        }
        // The same for a single record: "Player" turns "X" into "Player.X".
        TScope(TPartWriter& writer, const char* record) : writer_(writer) {
            saved_ = writer.prefix_;
            if (!writer.fields_) return;
            writer.prefix_ = record;
            writer.prefix_ += '.';
        }
        // A copy would put the old prefix back when it died, while the original scope was still in
        // use.
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;
        ~TScope() { writer_.prefix_ = saved_; }

    private:
        TPartWriter& writer_;
        std::string saved_;
    };

    // Folds the 64-bit hash to 32 bits by xoring its halves: 0x0000000100000003 gives 1 ^ 3,
    // printed as "00000002". The text is always eight digits, which with the terminator fills the
    // nine chars.
    std::string Hex() const {
        char text[9];
        std::snprintf(text, sizeof text, "%08x",
                      static_cast<unsigned>((value_ ^ (value_ >> 32)) & 0xFFFFFFFFu));
        return text;
    }

    // Feeds raw bytes with no length before them; a size of zero leaves the hash alone and does
    // not touch the pointer.
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            // The xor before the multiplication is what makes this the 1a variant. The product
            // wraps modulo 2^64, which unsigned arithmetic defines.
            value_ *= 1099511628211ull;
        }
    }

private:
    // The eight bytes go in the machine's own order, so sums compare only between machines of the
    // same byte order.
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }

    // The words are made only when they are asked for: the plain sums run every second.
    template <class F> void Keep(const char* name, F shown) {
        if (fields_) fields_->push_back({prefix_ + name, shown()});
    }
    static std::string Listed(std::initializer_list<std::int64_t> values) {
        std::string text = "(";
        for (std::int64_t v : values) {
            // The text is longer than the opening bracket only once a value has been added, so the
            // first one gets no comma.
            if (text.size() > 1) text += ", ";
            text += std::to_string(v);
        }
        return text += ')';
    }
    static std::string Quoted(const std::string& text) {
        constexpr std::size_t kShown = 60;
        // Only the shown text is cut: a string of 61 characters shows its first 60 and "...",
        // while the sum takes it whole.
        return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
    }

    // The standard FNV-1a 64-bit starting value. A part that feeds nothing keeps it and folds to
    // "4fd0bfc1".
    std::uint64_t value_ = 14695981039346656037ull;
    std::vector<TStateField>* fields_;
    // Empty outside a scope, and kept up to date only when there is a field list.
    std::string prefix_;
};

// Every field but the image, whose address differs from run to run; the pattern and its size
// say which picture is drawn.
void Sprite(TPartWriter& w, const TSprite& s) {
    // The list is kept by hand: a field added to TSprite stays out of the sums until it is named
    // here.
    w("Active", s.Active)("Flag", s.Flag)("Flag2", s.Flag2)("X", s.X)("Y", s.Y)("Angle", s.Angle)(
        "Extra", s.Extra)("Pattern", s.Pattern)("LastPattern", s.LastPattern)("Speed", s.Speed)(
        "Life", s.Life)("Damage", s.Damage)("FrameDelay", s.FrameDelay)("DelayCounter", s.DelayCounter)(
        "PatternWidth", s.PatternWidth)("PatternHeight", s.PatternHeight)("Level", s.Level)("LastX", s.LastX)(
        "LastY", s.LastY)("Rect", s.Rect);
}

// Used for lone sprites, which are summed whether active or not; Active is itself one of the
// fields.
void Sprite(TPartWriter& w, const char* name, const TSprite& s) {
    TPartWriter::TScope scope(w, name);
    Sprite(w, s);
}

// A family sums its live slots with their numbers: a freed slot keeps leftovers no one reads.
template <std::size_t N> void Family(TPartWriter& w, const char* name, const std::array<TSprite, N>& family) {
    // Slots count from 1; entry 0 is not summed.
    for (std::size_t i = 1; i < N; ++i) {
        if (!family[i].Active) continue;
        TPartWriter::TScope scope(w, name, i);
        // The slot number is hashed as a field because the scope's prefix is not: the same sprite
        // in slot 4 instead of slot 3 must give another sum.
        w("slot", i);
        Sprite(w, family[i]);
    }
}

// The item is hashed in the form WriteItemRec gives it, so a change to that form changes the sums
// too. In the field list it is a single entry, the quoted name and a checksum, which tells that an
// item differs but not in which field.
void Item(TPartWriter& w, const char* name, const TItemRec& item) {
    plat::TRecordWriter writer;
    WriteItemRec(writer, item);
    w.Record(name, writer.Bytes(), "\"" + item.Name + "\"");
}

// Here entry 0 counts and no slot is skipped, so an item's place shows in the sum through the
// order alone.
template <std::size_t N> void Items(TPartWriter& w, const char* name, const std::array<TItemRec, N>& items) {
    for (std::size_t i = 0; i < N; ++i) {
        TPartWriter::TScope scope(w, name, i);
        Item(w, "item", items[i]);
    }
}

// Makes lines that quote a path the same wherever the run's folder lies. With root "/tmp/run/",
// the line "/tmp/run/maps/a" becomes "<game>/maps/a"; the root is expected to end in a slash,
// since the replacement does.
std::string WithoutRoot(std::string text, const std::string& root) {
    // An empty root would be found at every position and the loop below would never end.
    if (root.empty()) return text;
    for (std::size_t at = text.find(root); at != std::string::npos; at = text.find(root, at))
        text.replace(at, root.size(), "<game>/");
    return text;
}

void ScreenPart(TPartWriter& w) {
    w("CurrentScreen", TheMainForm().CurrentScreen)("CampaignMode", CampaignMode)(
        "SurvivalMode", SurvivalMode)("CustomMode", CustomMode)("ContinueMode", ContinueMode)(
        "SurvivalRunning", SurvivalRunning)("SelectedName", SelectedName)("ClickDelay", ClickDelay)(
        "UIClickDelay", UIClickDelay)("NameEntryOpen", NameEntryOpen)("TypedText", TypedText)(
        "PauseMenuOpen", PauseMenuOpen)("GameMenuOpen", GameMenuOpen)("TradeOpen", TradeOpen)(
        "DevInfo", DevInfo)("MousePos", MousePos)("Zoom", Zoom)("CampaignName", CampaignName);
}

void DialogPart(TPartWriter& w) {
    w("MessageBoxOpen", MessageBoxOpen)("MessageTitle", MessageTitle)("MessageText", MessageText)(
        "DialogOpen", DialogOpen)("DialogNext", DialogNext)("DialogFace", DialogFace)("QuestDone", QuestDone)(
        "QuestStage", QuestStage)("QuestTitle", QuestTitle)("QuestText", QuestText)("TradingEnabled",
                                                                                    TradingEnabled);
    for (std::size_t i = 0; i < DialogLines.size(); ++i) {
        TPartWriter::TScope scope(w, "DialogLines", i);
        w("line", DialogLines[i]);
    }
}

void PlayerPart(TPartWriter& w) {
    // GunFire and Player are hashed even when inactive, unlike the slots of a family.
    Sprite(w, "Player", Player);
    Sprite(w, "GunFire", GunFire);
    w("HitCooldown", HitCooldown)("WeaponType", WeaponType)("Energy", Energy)("Armor", Armor)(
        "ScrollDX", ScrollDX)("ScrollDY", ScrollDY)("WorldOffsetX", WorldOffsetX)(
        "WorldOffsetY", WorldOffsetY)("SecondFloor", SecondFloor)("Immortal", Immortal)("Ammo", Ammo)(
        "Stamina", Stamina)("ActiveSkill", ActiveSkill)("Running", Running)("FireTicks", FireTicks)(
        "ReloadTicks", ReloadTicks)("StaminaTicks", StaminaTicks)("Reloading", Reloading)(
        "EnergyRegenTicks", EnergyRegenTicks)("HealthRegenTicks", HealthRegenTicks);
}

void CharacterPart(TPartWriter& w) {
    w("PlayerName", PlayerName)("Difficulty", Difficulty)("Strength", Strength)("Dexterity", Dexterity)(
        "Accuracy", Accuracy)("Vitality", Vitality)("Intelligence", Intelligence)("Credits", Credits)(
        "PlayerXPIncrease", PlayerXPIncrease)("FreePoints", FreePoints)("Experience", Experience)(
        "PlayerLevel", PlayerLevel)("NextLevelExp", NextLevelExp)("QuickSkillA", QuickSkillA)(
        "QuickSkillB", QuickSkillB)("AllSkills", AllSkills);
    for (std::size_t i = 0; i < SkillLevels.size(); ++i) {
        TPartWriter::TScope scope(w, "SkillLevels", i);
        w("level", SkillLevels[i]);
    }
    // The timers are summed even while their switches are off, so a leftover count that differs
    // between runs shows as a difference.
    w("RageOn", RageOn)("RageTimer", RageTimer)("RageBonus", RageBonus)("WeaponPowerUpOn", WeaponPowerUpOn)(
        "WeaponPowerUpTimer", WeaponPowerUpTimer)("MonstersFallbackOn", MonstersFallbackOn)(
        "MonstersFallbackTimer", MonstersFallbackTimer)("EnergyShieldOn", EnergyShieldOn)(
        "EnergyShieldTimer", EnergyShieldTimer)("MindStormOn", MindStormOn)("MindStormTimer", MindStormTimer)(
        "RailEyesTicks", RailEyesTicks)("FlamingCursorCharge", FlamingCursorCharge);
}

void ItemsPart(TPartWriter& w) {
    Items(w, "Inventory", Inventory);
    Items(w, "Equipment", Equipment);
    for (std::size_t i = 0; i < QuestItemPaths.size(); ++i) {
        TPartWriter::TScope scope(w, "QuestItemPaths", i);
        // The path is turned into a std::string because the writer has no case for its own type.
        w("path", QuestItemPaths[i].str());
    }
    w("NextAmuletSlot", NextAmuletSlot);
}

void GroundItemsPart(TPartWriter& w) {
    Family(w, "GroundItems", GroundItems);
    // The bound is inclusive because slots run from 1 to kGroundItemSlots, so the arrays need one
    // entry more than that.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(kGroundItemSlots); ++i) {
        // The sprite decides whether the slot is live; the record and quest path at the same index
        // belong to it and are skipped with it.
        if (!GroundItems[i].Active) continue;
        TPartWriter::TScope scope(w, "GroundItemRecs", i);
        Item(w, "item", GroundItemRecs[i]);
        w("quest path", GroundQuestItemPaths[i].str());
    }
    w("GroundItemRing", GroundItemRing);
}

void EnemiesPart(TPartWriter& w) {
    Family(w, "Enemies", Enemies);
    for (std::size_t slot = 1; slot <= static_cast<std::size_t>(kMaxEnemies); ++slot) {
        if (!Enemies[slot].Active) continue;
        // The scope repeats the name Family used, so in the field list "Enemies[5].EnemyKind"
        // belongs with "Enemies[5].X". The slot number is not fed again: Family has already hashed
        // it for these same live slots in the same order.
        TPartWriter::TScope scope(w, "Enemies", slot);
        w("EnemyKind", EnemyKind[slot].str())("EnemyState", EnemyState[slot])(
            "EnemyHomeTimer", EnemyHomeTimer[slot])("EnemyTurnTimer", EnemyTurnTimer[slot])("EnemyFled",
                                                                                            EnemyFled[slot]);
    }
}

template <std::size_t N, std::size_t K>
void KindFamily(TPartWriter& w, const char* name, const std::array<TSprite, N>& family, const char* kindName,
                const std::array<std::string, K>& kinds) {
    Family(w, name, family);
    // The two arrays may differ in length, so the loop stops at the shorter. A live slot past the
    // end of `kinds` is still summed by Family, only without its kind.
    for (std::size_t i = 1; i < N && i < K; ++i) {
        if (!family[i].Active) continue;
        TPartWriter::TScope scope(w, name, i);
        w(kindName, kinds[i]);
    }
}

void MapPart(TPartWriter& w) {
    // Rebuilds a map file in memory from the globals and hashes what WriteMapFile makes of it, so
    // walls, triggers, spawn points and object definitions need no field lists here. The price is
    // detail: they all show as one "map file" entry with its size in bytes and a checksum. The
    // globals are copied each time the part is summed.
    TMapFile map;
    map.Header.Background = MapBackground;
    map.Header.Author = MapAuthor;
    map.Header.Name = MapName;
    map.MapObjectDefs = MapObjectDefs;
    map.Triggers = Triggers;
    map.SpawnPoints = SpawnPoints;
    map.Walls = Walls;
    const plat::TBytes bytes = WriteMapFile(map);
    w("CurrentMap", CurrentMap);
    w.Record("map file", bytes, std::to_string(bytes.size()) + " bytes");
    w("FloorTilesX", FloorTilesX)("FloorTilesY", FloorTilesY);
    Sprite(w, "Floor", Floor);
}

void TimersPart(TPartWriter& w) {
    for (std::size_t i = 0; i < ScriptTimers.size(); ++i) {
        const TScriptTimer& timer = ScriptTimers[i];
        TPartWriter::TScope scope(w, "ScriptTimers", i);
        // Inactive timers are summed as well, so what an old timer left in its Command or Ticks
        // counts.
        w("Active", timer.Active)("Command", timer.Command)("Seconds", timer.Seconds)("Ticks", timer.Ticks);
    }
    for (std::size_t i = 0; i < TriggerConditionReported.size(); ++i) {
        TPartWriter::TScope scope(w, "TriggerConditionReported", i);
        w("reported", TriggerConditionReported[i]);
    }
    w("OnZeroEnemies", OnZeroEnemies)("OnZeroEnemiesCmd", OnZeroEnemiesCmd)("RespawnPeriod", RespawnPeriod)(
        "RespawnKind", RespawnKind)("EnemyLevel", EnemyLevel)("ScriptLevelChanges", ScriptLevelChanges);
}

void WeatherPart(TPartWriter& w) {
    for (std::size_t i = 0; i < RainDrops.size(); ++i) {
        const TRainDrop& drop = RainDrops[i];
        // Drops that are not active are skipped as free sprite slots are, but this array is used
        // from entry 0.
        if (!drop.Active) continue;
        TPartWriter::TScope scope(w, "RainDrops", i);
        w("X1", drop.X1)("Y1", drop.Y1)("X2", drop.X2)("Y2", drop.Y2)("Life", drop.Life)("Scale", drop.Scale)(
            "Age", drop.Age);
    }
    w("RainOn", RainOn)("RainIntensity", RainIntensity)("RainMoveCount", RainMoveCount)(
        "RainSpawnTicks", RainSpawnTicks)("FogOn", FogOn)("FogDensity", FogDensity)("DayNightOn", DayNightOn)(
        "LightPhase", LightPhase)("Darkness", Darkness)("Darkening", Darkening)("DayNightTicks",
                                                                                DayNightTicks);
}

void SurvivalPart(TPartWriter& w) {
    for (std::size_t i = 0; i < RecordsTable.size(); ++i) {
        TPartWriter::TScope scope(w, "RecordsTable", i);
        w("Name", RecordsTable[i].Name)("Seconds", RecordsTable[i].Seconds);
    }
    w("RecordNameEntry", RecordNameEntry)("NewRecordPos", NewRecordPos)("SurvivalTicks", SurvivalTicks)(
        "WaveSeconds", WaveSeconds)("SurvivedSeconds", SurvivedSeconds);
}

void ConsolePart(TPartWriter& w, const std::string& root) {
    // With no console the part feeds nothing, so its sum is the one of an empty part and its field
    // list stays empty; the part's name is still present in both results.
    if (!Console) return;
    const std::vector<std::string>& lines = Console->Lines.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TPartWriter::TScope scope(w, "Console.Lines", i);
        // The root is taken out before hashing, not just for show, or the same play from another
        // folder would give another sum.
        w("line", WithoutRoot(lines[i], root));
    }
    w("Console.Input", Console->Input)("Console.Opened", Console->Opened)("Console.Height", Console->Height);
}

// Each part by name, with the globals it covers; the order of the fields is the order summed.
template <class Visit> void ForEachPart(const std::string& root, Visit visit) {
    using TPart = std::function<void(TPartWriter&)>;
    // The names are the keys of the resulting maps and so end up in recorded checkpoints; a
    // renamed part no longer lines up with older recordings. They must be unique: a second part of
    // the same name would overwrite the first one's sum, and its fields would be appended to the
    // first one's list. The order of the rows does not affect the sums, since each part is hashed
    // on its own.
    const std::pair<const char*, TPart> parts[] = {
        {"screen", ScreenPart},
        {"dialogs", DialogPart},
        {"player", PlayerPart},
        {"character", CharacterPart},
        {"items", ItemsPart},
        {"shop", [](TPartWriter& w) { Items(w, "ShopStock", ShopStock); }},
        {"ground-items", GroundItemsPart},
        {"enemies", EnemiesPart},
        {"npcs", [](TPartWriter& w) { KindFamily(w, "NPCs", NPCs, "NPCKind", NPCKind); }},
        {"allies", [](TPartWriter& w) { KindFamily(w, "Allies", Allies, "AllyKind", AllyKind); }},
        {"bullets",
         [](TPartWriter& w) {
             KindFamily(w, "Bullets", Bullets, "BulletOwner", BulletOwner);
             w("BulletRing", BulletRing);
         }},
        {"plasma",
         [](TPartWriter& w) {
             KindFamily(w, "Plasma", Plasma, "PlasmaOwner", PlasmaOwner);
             w("PlasmaRing", PlasmaRing);
         }},
        {"effects",
         [](TPartWriter& w) {
             KindFamily(w, "Effects", Effects, "EffectKind", EffectKind);
             w("EffectRing", EffectRing);
         }},
        {"corpses",
         [](TPartWriter& w) {
             Family(w, "Corpses", Corpses);
             w("CorpseRing", CorpseRing);
         }},
        {"casings",
         [](TPartWriter& w) {
             Family(w, "Casings", Casings);
             w("CasingRing", CasingRing);
         }},
        {"meat",
         [](TPartWriter& w) {
             Family(w, "Meat", Meat);
             w("MeatRing", MeatRing);
         }},
        {"blood",
         [](TPartWriter& w) {
             Family(w, "BloodLabels", BloodLabels);
             w("BloodLabelRing", BloodLabelRing);
         }},
        {"map-objects",
         [](TPartWriter& w) {
             Family(w, "MapObjects", MapObjects);
             w("MapObjectCount", MapObjectCount);
         }},
        {"map", MapPart},
        {"timers", TimersPart},
        {"weather", WeatherPart},
        {"survival", SurvivalPart},
        {"console", [&root](TPartWriter& w) { ConsolePart(w, root); }},
        {"random", [](TPartWriter& w) { w("RandSeed", plat::RandSeed); }},
    };
    for (const auto& [name, part] : parts) visit(name, part);
}

} // namespace

std::map<std::string, std::string> GameStateSums(const std::string& root) {
    std::map<std::string, std::string> sums;
    ForEachPart(root, [&](const char* name, const auto& part) {
        // No field list is given, so no value is put into words; this is the form cheap enough for
        // the regular checkpoints.
        TPartWriter w;
        part(w);
        sums[name] = w.Hex();
    });
    return sums;
}

TStateFields GameStateFields(const std::string& root) {
    TStateFields fields;
    ForEachPart(root, [&](const char* name, const auto& part) {
        // The writer lives only for its own part, so its pointer into `fields` is not used again
        // once the next part's entry is added.
        TPartWriter w(&fields[name]);
        part(w);
    });
    return fields;
}

// Hashes the pixels as raw 32-bit values, high byte included. Neither the frame's width nor its
// pixel count is fed, so the sum speaks for the pixels in their order and not for the shape of the
// picture.
std::string FrameSum(const std::vector<std::uint32_t>& pixels) {
    TPartWriter w;
    w.Bytes(pixels.data(), pixels.size() * sizeof(std::uint32_t));
    return w.Hex();
}

} // namespace zentest
