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

namespace zentest {
namespace {

// FNV-1a over the fields, each fed as its bytes of value.
class THash {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 1099511628211ull;
        }
    }
    THash& operator<<(std::int64_t v) {
        Bytes(&v, sizeof v);
        return *this;
    }
    THash& operator<<(double v) {
        Bytes(&v, sizeof v);
        return *this;
    }
    // The ten bytes of an 80-bit real; the six after them are padding.
    THash& operator<<(long double v) {
        plat::TRecordWriter writer;
        writer.WriteExtended(v);
        Bytes(writer.Bytes().data(), writer.Bytes().size());
        return *this;
    }
    THash& operator<<(const std::string& text) {
        *this << static_cast<std::int64_t>(text.size());
        Bytes(text.data(), text.size());
        return *this;
    }
    THash& operator<<(const plat::TPoint& p) { return *this << std::int64_t{p.X} << std::int64_t{p.Y}; }
    THash& operator<<(const plat::TRect& r) {
        return *this << std::int64_t{r.Left} << std::int64_t{r.Top} << std::int64_t{r.Right}
                     << std::int64_t{r.Bottom};
    }
    std::string Hex() const {
        char text[9];
        std::snprintf(text, sizeof text, "%08x",
                      static_cast<unsigned>((value_ ^ (value_ >> 32)) & 0xFFFFFFFFu));
        return text;
    }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

template <class T> std::int64_t I(T v) {
    return static_cast<std::int64_t>(v);
}

// Every field but the image, whose address differs from run to run; the pattern and its size
// say which picture is drawn.
void Sprite(THash& h, const TSprite& s) {
    h << I(s.Active) << I(s.Flag) << I(s.Flag2) << s.X << s.Y << I(s.Angle) << I(s.Extra) << I(s.Pattern)
      << I(s.LastPattern) << I(s.Speed) << I(s.Life) << I(s.Damage) << I(s.FrameDelay) << I(s.DelayCounter)
      << I(s.PatternWidth) << I(s.PatternHeight) << I(s.Level) << I(s.LastX) << I(s.LastY) << s.Rect;
}

// A family hashes its live slots with their numbers: a freed slot keeps leftovers no one reads.
template <std::size_t N> void Family(THash& h, const std::array<TSprite, N>& family) {
    for (std::size_t i = 1; i < N; ++i) {
        if (!family[i].Active) continue;
        h << I(i);
        Sprite(h, family[i]);
    }
}

void Item(THash& h, const TItemRec& item) {
    plat::TRecordWriter writer;
    WriteItemRec(writer, item);
    h.Bytes(writer.Bytes().data(), writer.Bytes().size());
}

std::string WithoutRoot(std::string text, const std::string& root) {
    if (root.empty()) return text;
    for (std::size_t at = text.find(root); at != std::string::npos; at = text.find(root, at))
        text.replace(at, root.size(), "<game>/");
    return text;
}

void ScreenPart(THash& h) {
    h << I(TheMainForm().CurrentScreen) << I(CampaignMode) << I(SurvivalMode) << I(CustomMode)
      << I(ContinueMode) << I(SurvivalRunning) << SelectedName << I(ClickDelay) << I(UIClickDelay)
      << I(NameEntryOpen) << TypedText << I(PauseMenuOpen) << I(GameMenuOpen) << I(TradeOpen) << I(DevInfo)
      << MousePos << Zoom << CampaignName;
}

void DialogPart(THash& h) {
    h << I(MessageBoxOpen) << MessageTitle << MessageText << I(DialogOpen) << DialogNext << DialogFace
      << I(QuestDone) << I(QuestStage) << QuestTitle << QuestText << I(TradingEnabled);
    for (const std::string& line : DialogLines) h << line;
}

void PlayerPart(THash& h) {
    Sprite(h, Player);
    Sprite(h, GunFire);
    h << I(HitCooldown) << I(WeaponType) << I(Energy) << I(Armor) << I(ScrollDX) << I(ScrollDY)
      << I(WorldOffsetX) << I(WorldOffsetY) << I(SecondFloor) << I(Immortal) << I(Ammo) << I(Stamina)
      << I(ActiveSkill) << I(Running) << I(FireTicks) << I(ReloadTicks) << I(StaminaTicks) << I(Reloading)
      << I(EnergyRegenTicks) << I(HealthRegenTicks);
}

void CharacterPart(THash& h) {
    h << PlayerName << I(Difficulty) << I(Strength) << I(Dexterity) << I(Accuracy) << I(Vitality)
      << I(Intelligence) << I(Credits) << I(PlayerXPIncrease) << I(FreePoints) << I(Experience)
      << I(PlayerLevel) << I(NextLevelExp) << I(QuickSkillA) << I(QuickSkillB) << I(AllSkills);
    for (std::int32_t level : SkillLevels) h << I(level);
    h << I(RageOn) << I(RageTimer) << I(RageBonus) << I(WeaponPowerUpOn) << I(WeaponPowerUpTimer)
      << I(MonstersFallbackOn) << I(MonstersFallbackTimer) << I(EnergyShieldOn) << I(EnergyShieldTimer)
      << I(MindStormOn) << I(MindStormTimer) << I(RailEyesTicks) << I(FlamingCursorCharge);
}

void ItemsPart(THash& h) {
    for (const TItemRec& item : Inventory) Item(h, item);
    for (const TItemRec& item : Equipment) Item(h, item);
    for (const TQuestItemPath& path : QuestItemPaths) h << path.str();
    h << I(NextAmuletSlot);
}

void ShopPart(THash& h) {
    for (const TItemRec& item : ShopStock) Item(h, item);
}

void GroundItemsPart(THash& h) {
    Family(h, GroundItems);
    for (int i = 1; i <= kGroundItemSlots; ++i) {
        if (!GroundItems[static_cast<std::size_t>(i)].Active) continue;
        Item(h, GroundItemRecs[static_cast<std::size_t>(i)]);
        h << GroundQuestItemPaths[static_cast<std::size_t>(i)].str();
    }
    h << I(GroundItemRing);
}

void EnemiesPart(THash& h) {
    Family(h, Enemies);
    for (int i = 1; i <= kMaxEnemies; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (!Enemies[slot].Active) continue;
        h << EnemyKind[slot].str() << I(EnemyState[slot]) << I(EnemyHomeTimer[slot])
          << I(EnemyTurnTimer[slot]) << I(EnemyFled[slot]);
    }
}

template <std::size_t N, std::size_t K>
void KindFamily(THash& h, const std::array<TSprite, N>& family, const std::array<std::string, K>& kinds) {
    Family(h, family);
    for (std::size_t i = 1; i < N && i < K; ++i)
        if (family[i].Active) h << kinds[i];
}

void MapPart(THash& h) {
    TMapFile map;
    map.Header.Background = MapBackground;
    map.Header.Author = MapAuthor;
    map.Header.Name = MapName;
    map.MapObjectDefs = MapObjectDefs;
    map.Triggers = Triggers;
    map.SpawnPoints = SpawnPoints;
    map.Walls = Walls;
    const plat::TBytes bytes = WriteMapFile(map);
    h << CurrentMap;
    h.Bytes(bytes.data(), bytes.size());
    h << I(FloorTilesX) << I(FloorTilesY);
    Sprite(h, Floor);
}

void TimersPart(THash& h) {
    for (const TScriptTimer& timer : ScriptTimers)
        h << I(timer.Active) << timer.Command << I(timer.Seconds) << I(timer.Ticks);
    for (bool reported : TriggerConditionReported) h << I(reported);
    h << I(OnZeroEnemies) << OnZeroEnemiesCmd << I(RespawnPeriod) << I(RespawnKind) << I(EnemyLevel)
      << I(ScriptLevelChanges);
}

void WeatherPart(THash& h) {
    for (const TRainDrop& drop : RainDrops)
        if (drop.Active)
            h << I(drop.X1) << I(drop.Y1) << I(drop.X2) << I(drop.Y2) << I(drop.Life) << I(drop.Scale)
              << I(drop.Age);
    h << I(RainOn) << I(RainIntensity) << I(RainMoveCount) << I(RainSpawnTicks) << I(FogOn) << I(FogDensity)
      << I(DayNightOn) << I(LightPhase) << I(Darkness) << I(Darkening) << I(DayNightTicks);
}

void SurvivalPart(THash& h) {
    for (const TRecordEntry& row : RecordsTable) h << row.Name << I(row.Seconds);
    h << I(RecordNameEntry) << I(NewRecordPos) << I(SurvivalTicks) << I(WaveSeconds) << I(SurvivedSeconds);
}

void ConsolePart(THash& h, const std::string& root) {
    if (!Console) return;
    for (const std::string& line : Console->Lines.Lines()) h << WithoutRoot(line, root);
    h << Console->Input << I(Console->Opened) << I(Console->Height);
}

} // namespace

std::map<std::string, std::string> GameStateSums(const std::string& root) {
    using TPart = std::function<void(THash&)>;
    const std::pair<const char*, TPart> parts[] = {
        {"screen", ScreenPart},
        {"dialogs", DialogPart},
        {"player", PlayerPart},
        {"character", CharacterPart},
        {"items", ItemsPart},
        {"shop", ShopPart},
        {"ground-items", GroundItemsPart},
        {"enemies", EnemiesPart},
        {"npcs", [](THash& h) { KindFamily(h, NPCs, NPCKind); }},
        {"allies", [](THash& h) { KindFamily(h, Allies, AllyKind); }},
        {"bullets",
         [](THash& h) {
             KindFamily(h, Bullets, BulletOwner);
             h << I(BulletRing);
         }},
        {"plasma",
         [](THash& h) {
             KindFamily(h, Plasma, PlasmaOwner);
             h << I(PlasmaRing);
         }},
        {"effects",
         [](THash& h) {
             KindFamily(h, Effects, EffectKind);
             h << I(EffectRing);
         }},
        {"corpses",
         [](THash& h) {
             Family(h, Corpses);
             h << I(CorpseRing);
         }},
        {"casings",
         [](THash& h) {
             Family(h, Casings);
             h << I(CasingRing);
         }},
        {"meat",
         [](THash& h) {
             Family(h, Meat);
             h << I(MeatRing);
         }},
        {"blood",
         [](THash& h) {
             Family(h, BloodLabels);
             h << I(BloodLabelRing);
         }},
        {"map-objects",
         [](THash& h) {
             Family(h, MapObjects);
             h << I(MapObjectCount);
         }},
        {"map", MapPart},
        {"timers", TimersPart},
        {"weather", WeatherPart},
        {"survival", SurvivalPart},
        {"console", [&root](THash& h) { ConsolePart(h, root); }},
        {"random", [](THash& h) { h << I(plat::RandSeed); }},
    };
    std::map<std::string, std::string> sums;
    for (const auto& [name, part] : parts) {
        THash h;
        part(h);
        sums[name] = h.Hex();
    }
    return sums;
}

std::string FrameSum(const std::vector<std::uint32_t>& pixels) {
    THash h;
    h.Bytes(pixels.data(), pixels.size() * sizeof(std::uint32_t));
    return h.Hex();
}

} // namespace zentest
