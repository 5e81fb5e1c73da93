#include "game/Triggers.h"

#include "engine/Utils.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/Script.h"
#include "platform/system/Int32.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"
#include "world/Effects.h"
#include "world/Enemies.h"
#include "world/World.h"

#include <cstdint>

std::array<TScriptTimer, kMaxScriptTimers + 1> ScriptTimers;
bool OnZeroEnemies = false;
std::string OnZeroEnemiesCmd;
int RespawnPeriod = 0;
int RespawnKind = 0;
int EnemyLevel = 0;
std::array<bool, kMaxTriggers + 1> TriggerConditionReported{};

namespace {

constexpr int kTicksPerSecond = 33;
constexpr int kCentreX = 400;
constexpr int kCentreY = 300;

enum class TCondition { None, Holds, Blocks, Invalid };

// "ifquest(" then the number up to the ")" that a "{" follows directly. The number text is
// gathered one character past the position being tested, so it holds everything between the
// "(" and the ")" of that pair.
TCondition ReadCondition(const std::string& line) {
    const std::size_t open = line.find('(');
    if (open == std::string::npos || line.compare(0, open, "ifquest") != 0) return TCondition::None;
    std::string number;
    for (std::size_t i = open; i + 1 < line.size(); ++i) {
        if (line[i + 1] == ')' && i + 2 < line.size() && line[i + 2] == '{') {
            try {
                return plat::StrToInt(number) == QuestStage ? TCondition::Holds : TCondition::Blocks;
            } catch (const std::exception&) {
                return TCondition::Invalid;
            }
        }
        number += line[i + 1];
    }
    return TCondition::None;
}

// Summed in 64 bits: an area reaching past the edge of the integers still holds the centre
// rather than wrapping round to nowhere.
bool CentreInside(const TTriggerRec& trigger) {
    const std::int64_t x = trigger.X;
    const std::int64_t y = trigger.Y;
    return x <= kCentreX && kCentreX <= x + trigger.Width && y <= kCentreY && kCentreY <= y + trigger.Height;
}

// A condition that is not a number keeps its trigger armed for good; the map's author hears
// of it once, not on every tick the player stands there.
bool TriggerBlocked(int trigger) {
    const std::string& first = Triggers[static_cast<std::size_t>(trigger)].Script[1];
    const TCondition condition = ReadCondition(plat::LowerCase(first));
    if (condition == TCondition::Invalid && !TriggerConditionReported[static_cast<std::size_t>(trigger)]) {
        TriggerConditionReported[static_cast<std::size_t>(trigger)] = true;
        ShowMessageBox("Script error!", "\"" + first + "\"");
    }
    return condition == TCondition::Blocks || condition == TCondition::Invalid;
}

// In 64 bits, so that a timer set for longer than the integers hold waits instead of firing
// at once.
bool TimerDue(const TScriptTimer& timer) {
    return std::int64_t{timer.Seconds} * kTicksPerSecond < timer.Ticks;
}

// Friendly characters and allies are not respawned.
const TSpawnKind* EnemySpawnKind(const TSpawnRec& spawn) {
    if (spawn.Active != 1) return nullptr;
    const TSpawnKind* kind = SpawnKindOf(spawn.SpawnType);
    return kind && kind->Maker == TSpawnMaker::Enemy ? kind : nullptr;
}

} // namespace

bool TriggerConditionBlocks(const std::string& line) {
    const TCondition condition = ReadCondition(line);
    return condition == TCondition::Blocks || condition == TCondition::Invalid;
}

void CheckTriggers() {
    const TScriptMark mark = ScriptMark();
    for (int i = 1; i <= kMaxTriggers; ++i) {
        TTriggerRec& trigger = Triggers[static_cast<std::size_t>(i)];
        if (trigger.Active != 1 || !CentreInside(trigger) || TriggerBlocked(i)) continue;
        // Once the tick's scripts have spent their budget, the trigger stays armed for the next.
        if (ScriptTickSpent()) return;
        trigger.Active = 0;
        RunTriggerScript(i);
        // A trigger that loaded a map or left the game leaves the rest to the next tick.
        if (LevelChangedSince(mark)) return;
    }
}

// The lines are copied first: a loadmap( among them rewrites Triggers with the next map's.
void RunTriggerScript(int trigger) {
    if (trigger < 1 || trigger > kMaxTriggers) return;
    const TMapScript lines = Triggers[static_cast<std::size_t>(trigger)].Script;
    const TScriptMark mark = ScriptMark();
    for (int i = 1; i <= kMapScriptLines; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (line.empty() || LevelChangedSince(mark)) return;
        RunScriptLine(line);
    }
}

void ProcessScriptTimers() {
    const TScriptMark mark = ScriptMark();
    for (int i = 1; i <= kMaxScriptTimers; ++i) {
        TScriptTimer& timer = ScriptTimers[static_cast<std::size_t>(i)];
        if (!timer.Active) continue;
        // A timer due once the tick's scripts have spent their budget fires in a later tick.
        if (TimerDue(timer) && !ScriptTickSpent()) {
            timer.Active = false;
            const std::string command = timer.Command;
            RunScriptLine(command);
            if (LevelChangedSince(mark)) return;
        }
        timer.Ticks = plat::AddWrap(timer.Ticks, 1);
    }
}

void CheckZeroEnemies() {
    for (int i = 1; i <= kMaxEnemies; ++i)
        if (Enemies[static_cast<std::size_t>(i)].Active) return;
    if (ScriptTickSpent()) return;
    OnZeroEnemies = false;
    const std::string command = OnZeroEnemiesCmd;
    RunScriptLine(command);
}

void RespawnEnemies() {
    for (int i = 1; i <= kMaxSpawnPoints; ++i) {
        const TSpawnRec& spawn = SpawnPoints[static_cast<std::size_t>(i)];
        const TSpawnKind* kind = EnemySpawnKind(spawn);
        if (!kind) continue;
        // Spawn points keep map positions; the world has moved by the offset since the load.
        const int x = plat::SubWrap(spawn.X, WorldOffsetX);
        const int y = plat::SubWrap(spawn.Y, WorldOffsetY);
        AddEffect("portal", x, y);
        AddEnemy(x, y, RandomMultiple(360, 10), RespawnKind, kind->Kind, EnemyLevel);
    }
}

int RespawnPointCount() {
    int count = 0;
    for (int i = 1; i <= kMaxSpawnPoints; ++i)
        if (EnemySpawnKind(SpawnPoints[static_cast<std::size_t>(i)])) ++count;
    return count;
}

void ResetTriggers() {
    TriggersLevelReset();
}

void CancelPendingScripts() {
    ScriptTimers.fill(TScriptTimer());
    OnZeroEnemies = false;
    OnZeroEnemiesCmd.clear();
}

void TriggersLevelReset() {
    CancelPendingScripts();
    RespawnPeriod = 0;
    RespawnKind = 0;
    EnemyLevel = 0;
    TriggerConditionReported.fill(false);
}
