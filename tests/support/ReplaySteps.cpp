#include "tests/support/ReplaySteps.h"

#include "tests/support/ReplayStepsPath.h"

#include "character/GameConst.h"
#include "character/Inventory.h"
#include "character/Items.h"
#include "character/Trader.h"
#include "console/Console.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "game/Dialogs.h"
#include "game/MapLoader.h"
#include "game/Survival.h"
#include "platform/input/PowerInput.h"
#include "platform/system/Rtl.h"
#include "platform/system/Strings.h"
#include "shell/Boxes.h"
#include "shell/Main.h"
#include "shell/Options.h"
#include "shell/Screens.h"
#include "world/GroundItems.h"
#include "world/NPCs.h"
#include "world/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace zentest {
namespace {

constexpr int kDefaultWaitLimit = 2000;
constexpr int kKeyLimit = 40; // ticks a typed key may take to show its character

struct TControl {
    bool Button = false;
    int Index = 0; // scan code or mouse button
};

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int ScanCodeOf(std::string name) {
    std::replace(name.begin(), name.end(), '_', ' ');
    if (SameName(name, "grave")) name = "`";
    for (int code = 0; code < 256; ++code)
        if (SameName(plat::TPowerInput::KeyName(code), name)) return code;
    throw std::runtime_error("no key named " + name);
}

TControl ControlOf(const std::string& name) {
    if (name == "lmb") return {true, 0};
    if (name == "rmb") return {true, 1};
    if (name == "mmb") return {true, 2};
    return {false, ScanCodeOf(name)};
}

// The Windows key code a window's key-down carries for the keys the game listens to there.
int VirtualKeyOf(int scanCode) {
    const std::string name = plat::TPowerInput::KeyName(scanCode);
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return name[0];
    const std::pair<const char*, int> keys[] = {{"Escape", 27},   {"Space", 32}, {"Enter", 13},
                                                {"Backspace", 8}, {"Tab", 9},    {"F1", 112}};
    for (const auto& [key, code] : keys)
        if (name == key) return code;
    return 0;
}

// The key and shift that type a character.
std::pair<int, bool> KeyForCharacter(char c) {
    if (c == ' ') return {ScanCodeOf("Space"), false};
    if (std::isalpha(static_cast<unsigned char>(c)))
        return {ScanCodeOf(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))))),
                std::isupper(static_cast<unsigned char>(c)) != 0};
    const std::pair<char, const char*> shifted[] = {{'_', "-"}, {'+', "="}, {':', ";"}, {'?', "/"},
                                                    {'!', "1"}, {'(', "9"}, {')', "0"}};
    for (const auto& [typed, key] : shifted)
        if (c == typed) return {ScanCodeOf(key), true};
    return {ScanCodeOf(std::string(1, c)), false};
}

int ScreenNamed(const std::string& name) {
    const std::pair<const char*, int> screens[] = {
        {"menu", kScreenMainMenu},         {"game", kScreenGame},
        {"credits", kScreenCredits},       {"newgame", kScreenNewGame},
        {"fileselect", kScreenFileSelect}, {"options", kScreenOptions}};
    for (const auto& [screen, number] : screens)
        if (name == screen) return number;
    throw std::runtime_error("no screen named " + name);
}

class TStepRunner {
public:
    TStepRunner(TReplaySession& session, TReplay& replay) : recorder_(session, replay) {}

    void Run(const std::string& steps) {
        std::istringstream lines(steps);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            try {
                RunStep(line);
            } catch (const std::exception& e) {
                throw std::runtime_error("step " + std::to_string(number) + " (" + line + "): " + e.what());
            }
        }
        recorder_.Finish();
    }

private:
    void Tick() {
        TTickInput input = held_;
        input.MouseDX = dx_;
        input.MouseDY = dy_;
        input.Events = std::move(events_);
        events_.clear();
        dx_ = dy_ = 0;
        if (!recorder_.Step(input)) ended_ = true;
    }
    void Ticks(int count) {
        for (int i = 0; i < count && !ended_; ++i) Tick();
    }

    void Set(const TControl& control, bool down) {
        if (control.Button)
            held_.Buttons[static_cast<std::size_t>(control.Index)] = down;
        else
            held_.Keys[static_cast<std::size_t>(control.Index)] = down;
    }
    void Press(const TControl& control, int ticks) {
        if (!control.Button) {
            if (const int vk = VirtualKeyOf(control.Index)) {
                plat::TBackendEvent event;
                event.Kind = plat::TEventKind::KeyDown;
                event.VirtualKey = vk;
                events_.push_back(event);
            }
        }
        Set(control, true);
        Ticks(ticks);
        Set(control, false);
        Tick();
    }

    // Holds the key until `done` says its work shows, then releases it for a tick.
    void PressUntil(int scanCode, bool shift, const std::function<bool()>& done) {
        const int shiftCode = ScanCodeOf("Left Shift");
        held_.Keys[static_cast<std::size_t>(shiftCode)] = shift;
        held_.Keys[static_cast<std::size_t>(scanCode)] = true;
        int guard = 0;
        for (; !done() && guard < kKeyLimit; ++guard) Tick();
        held_.Keys[static_cast<std::size_t>(scanCode)] = false;
        held_.Keys[static_cast<std::size_t>(shiftCode)] = false;
        if (guard == kKeyLimit) throw std::runtime_error("the key did nothing");
        Tick();
    }

    // Whole cursor steps toward the rest of the way, a half step or less left standing.
    static int StepsToward(int rest, int gain) {
        const int steps = (std::abs(rest) + (gain - 1) / 2) / gain;
        return rest < 0 ? -steps : steps;
    }

    // The game moves its cursor by the motion over the sensitivity, once or more a tick: the
    // steps per tick are learnt as the cursor goes.
    void MouseTo(int x, int y) {
        int gainX = 1, gainY = 1;
        for (int guard = 0; guard < 200; ++guard) {
            const int restX = x - MousePos.X, restY = y - MousePos.Y;
            // As near as the cursor's steps come: a step more would go as far past.
            const int callsX = StepsToward(restX, gainX), callsY = StepsToward(restY, gainY);
            if (callsX == 0 && callsY == 0) return;
            dx_ = static_cast<int>(std::lround(static_cast<double>(callsX) * static_cast<double>(MouseSens)));
            dy_ = static_cast<int>(std::lround(static_cast<double>(callsY) * static_cast<double>(MouseSens)));
            const plat::TPoint from = MousePos;
            const int perCallX = static_cast<int>(plat::Round(dx_ / MouseSens));
            const int perCallY = static_cast<int>(plat::Round(dy_ / MouseSens));
            Tick();
            if (perCallX != 0 && MousePos.X != from.X) gainX = std::max(1, (MousePos.X - from.X) / perCallX);
            if (perCallY != 0 && MousePos.Y != from.Y) gainY = std::max(1, (MousePos.Y - from.Y) / perCallY);
        }
        throw std::runtime_error("the cursor never came to the point: it rests at " +
                                 std::to_string(MousePos.X) + "," + std::to_string(MousePos.Y));
    }

    // The centre of the nearest live member of a family on the view, or false.
    template <std::size_t N>
    static bool Nearest(const std::array<TSprite, N>& family, plat::TPoint& at,
                        const std::function<bool(std::size_t)>& wanted = nullptr, bool offView = false) {
        long best = -1;
        for (std::size_t i = 1; i < N; ++i) {
            const TSprite& s = family[i];
            if (!s.Active || (wanted && !wanted(i))) continue;
            const plat::TPoint centre{(s.Rect.Left + s.Rect.Right) / 2, (s.Rect.Top + s.Rect.Bottom) / 2};
            const bool onView = centre.X >= 0 && centre.X < 800 && centre.Y >= 0 && centre.Y < 600;
            if (!onView && !offView) continue;
            const long d = std::labs(centre.X - 400L) + std::labs(centre.Y - 300L);
            if (best < 0 || d < best) {
                best = d;
                at = centre;
            }
        }
        return best >= 0;
    }

    // One tick's motion toward a point: the game screen moves the cursor twice a tick.
    void SteerToward(plat::TPoint at) {
        const auto motion = [](int rest) {
            return static_cast<int>(
                std::lround(static_cast<double>(rest / 2) * static_cast<double>(MouseSens)));
        };
        dx_ = motion(at.X - MousePos.X);
        dy_ = motion(at.Y - MousePos.Y);
    }

    // The same, left alone a few pixels from the point: the walks and the hunt aim no finer,
    // and a cursor that rests keeps their replays short.
    void SteerNear(plat::TPoint at) {
        if (std::abs(at.X - MousePos.X) > kAimSlack || std::abs(at.Y - MousePos.Y) > kAimSlack)
            SteerToward(at);
    }
    static constexpr int kAimSlack = 5;

    // The left button held for the ticks, the cursor following the nearest enemy on the view.
    void ShootEnemies(int ticks) {
        held_.Buttons[0] = true;
        for (int i = 0; i < ticks && !ended_; ++i) {
            plat::TPoint at{};
            if (Nearest(Enemies, at)) SteerToward(at);
            Tick();
        }
        held_.Buttons[0] = false;
        Tick();
    }

    // Forward toward the cursor on the NPC until the cursor rests on it.
    void WalkToNpc(const std::string& kind) {
        const int forward = ScanCodeOf(KeyForward);
        const auto ofKind = [&kind](std::size_t i) { return NPCKind[i] == kind; };
        const int left = ScanCodeOf(KeyLeft);
        plat::TPoint lastAt{};
        int stuckTicks = 0;
        int sideTicks = 0;
        for (int guard = 0; guard < 1500 && !ended_; ++guard) {
            // A trigger's message on the way is read and closed with its OK.
            if (MessageBoxOpen) {
                held_.Keys[static_cast<std::size_t>(forward)] = false;
                held_.Keys[static_cast<std::size_t>(left)] = false;
                MouseTo(402, 318);
                Press(ControlOf("lmb"), 1);
                continue;
            }
            plat::TPoint at{};
            // A character that wandered off the view is walked after all the same.
            if (!Nearest(NPCs, at, ofKind) && !Nearest(NPCs, at, ofKind, true))
                throw std::runtime_error("no " + kind + " on the map");
            // The box answers the cursor a little below its centre.
            at.Y += 8;
            const bool near = std::abs(at.X - 400) + std::abs(at.Y - 300) < 130;
            held_.Keys[static_cast<std::size_t>(forward)] = !near;
            // Held up by scenery, the player steps aside for a while and goes on.
            stuckTicks = at.X == lastAt.X && at.Y == lastAt.Y && !near ? stuckTicks + 1 : 0;
            lastAt = at;
            if (stuckTicks > 20) sideTicks = 25;
            held_.Keys[static_cast<std::size_t>(left)] = sideTicks > 0;
            if (sideTicks > 0) --sideTicks;
            SteerToward(at);
            if (near && HoveredNpc != 0 && std::abs(at.X - MousePos.X) + std::abs(at.Y - MousePos.Y) < 8) {
                held_.Keys[static_cast<std::size_t>(forward)] = false;
                held_.Keys[static_cast<std::size_t>(left)] = false;
                Tick();
                return;
            }
            Tick();
        }
        held_.Keys[static_cast<std::size_t>(forward)] = false;
        held_.Keys[static_cast<std::size_t>(left)] = false;
        plat::TPoint at{};
        Nearest(NPCs, at, ofKind);
        throw std::runtime_error("never reached the " + kind + ": it stands at " + std::to_string(at.X) +
                                 "," + std::to_string(at.Y) + ", the cursor at " +
                                 std::to_string(MousePos.X) + "," + std::to_string(MousePos.Y) +
                                 ", hovered " + std::to_string(HoveredNpc));
    }

    // To a map point round what stands in the way: the way planned on the grid, the cursor
    // put ahead along it and forward held, planned again whenever the player stops. The walk
    // ends there, at a box or dialog that opens on the way, when another map loads, when `stop`
    // holds, or after `limit` ticks. False when it gave up short of the goal; a walk given a
    // limit of its own (the hunt's short legs) is never taken as given up.
    bool WalkTo(plat::TPoint goal, const std::function<bool()>& stop = nullptr, int limit = kWalkLimit) {
        const std::string map = CurrentMap;
        const auto interrupted = [&] { return CurrentMap != map || MessageBoxOpen || DialogOpen || ended_; };
        std::vector<plat::TPoint> way = PlanWalk(goal, true);
        std::size_t next = 0;
        int still = 0;
        int plans = 1;
        bool stopped = false;
        for (int ticks = 0; ticks < limit && !interrupted(); ++ticks) {
            if (stop && stop()) {
                stopped = true;
                break;
            }
            const plat::TPoint at = PlayerMapPoint();
            while (next < way.size() && Distance(at, way[next]) <= (next + 1 == way.size() ? kArrive : kPass))
                ++next;
            if (next == way.size()) break;
            SteerNear(Ahead(at, way[next]));
            SetForward(true);
            Tick();
            still = PlayerMapPoint() == at ? still + 1 : 0;
            if (still < kStillTicks) continue;
            // Held up by something the plan did not see, or left in: people are passed by
            // every other plan, as they move away.
            if (++plans > kPlanLimit) break;
            way = PlanWalk(goal, plans % 2 == 1);
            next = 0;
            still = 0;
        }
        SetForward(false);
        Tick();
        return stopped || limit != kWalkLimit || interrupted() || Distance(PlayerMapPoint(), goal) <= kArrive;
    }
    void WalkStep(plat::TPoint goal) {
        if (!WalkTo(goal))
            throw std::runtime_error("the walk came to " + Describe(PlayerMapPoint()) + ", not " +
                                     Describe(goal));
    }

    // The map point of an enemy's centre, and its slot, the nearest to the player; false when
    // none is left.
    static bool NearestEnemy(plat::TPoint& at, std::size_t& slot) {
        long best = -1;
        const plat::TPoint player = PlayerMapPoint();
        for (std::size_t i = 1; i < Enemies.size(); ++i) {
            const TSprite& enemy = Enemies[i];
            if (!enemy.Active) continue;
            const plat::TPoint centre = MapPointOf(enemy.Rect);
            const long d = std::labs(centre.X - player.X) + std::labs(centre.Y - player.Y);
            if (best < 0 || d < best) {
                best = d;
                at = centre;
                slot = i;
            }
        }
        return best >= 0;
    }
    static plat::TPoint MapPointOf(const plat::TRect& r) {
        const auto unscale = [](int v, int centre) {
            return static_cast<int>(std::lround((v - centre) / static_cast<double>(Zoom))) + centre;
        };
        return {(unscale(r.Left, 400) + unscale(r.Right, 400)) / 2 + WorldOffsetX,
                (unscale(r.Top, 300) + unscale(r.Bottom, 300)) / 2 + WorldOffsetY};
    }
    static bool InRange(plat::TPoint at) { return Distance(at, PlayerMapPoint()) < kShotRange; }

    // Every enemy on the map: the nearest walked to round the scenery until it is in range,
    // then shot with the cursor on it; one that a shot cannot reach from here is walked at.
    // A box on the way is read and closed.
    void HuntEnemies() {
        const int backward = ScanCodeOf(KeyBackward);
        const auto holdFire = [this, backward](bool fire, bool back) {
            held_.Buttons[0] = fire;
            held_.Keys[static_cast<std::size_t>(backward)] = back;
        };
        int shotAt = 0;
        for (int round = 0; round < kHuntLimit && !ended_; ++round) {
            if (MessageBoxOpen) {
                holdFire(false, false);
                MouseTo(402, 318);
                Press(ControlOf("lmb"), 1);
                continue;
            }
            if (DialogOpen) throw std::runtime_error("a dialog opened in the hunt");
            plat::TPoint at{};
            std::size_t slot = 0;
            if (!NearestEnemy(at, slot)) {
                holdFire(false, false);
                Tick();
                return;
            }
            if (!InRange(at) || shotAt > kShotTicks) {
                holdFire(false, false);
                WalkTo(
                    at, [&] { return shotAt <= kShotTicks && NearestEnemy(at, slot) && InRange(at); }, 60);
                shotAt = 0;
                continue;
            }
            // The button stays down from round to round; one too near for the shots to meet is
            // backed away from as it is shot.
            const int life = Enemies[slot].Life;
            for (int t = 0; t < 10 && Enemies[slot].Active && !MessageBoxOpen && !ended_; ++t) {
                holdFire(true, Distance(MapPointOf(Enemies[slot].Rect), PlayerMapPoint()) < kTooNear);
                SteerToward(plat::TPoint{(Enemies[slot].Rect.Left + Enemies[slot].Rect.Right) / 2,
                                         (Enemies[slot].Rect.Top + Enemies[slot].Rect.Bottom) / 2});
                Tick();
            }
            shotAt = Enemies[slot].Active && Enemies[slot].Life == life ? shotAt + 10 : 0;
        }
        holdFire(false, false);
        plat::TPoint at{};
        std::size_t slot = 0;
        NearestEnemy(at, slot);
        const auto left =
            std::count_if(Enemies.begin() + 1, Enemies.end(), [](const TSprite& e) { return e.Active; });
        throw std::runtime_error(std::to_string(left) + " enemies are left after the hunt, the nearest a " +
                                 EnemyKind[slot].str() + " at " + Describe(at) + " with " +
                                 std::to_string(Enemies[slot].Life) + " life, the player at " +
                                 Describe(PlayerMapPoint()));
    }

    static constexpr int kWalkLimit = 4000; // ticks
    static constexpr int kArrive = 12;      // pixels from the goal that count as there
    static constexpr int kPass = 16;        // pixels from a waypoint that count as passed
    static constexpr int kStillTicks = 8;
    static constexpr int kPlanLimit = 30;
    static constexpr int kShotRange = 320;  // map pixels from the player an enemy is shot from
    static constexpr int kTooNear = 110;    // map pixels
    static constexpr int kShotTicks = 120;  // ticks of shots that miss before the player closes in
    static constexpr int kHuntLimit = 3000; // rounds of a walk or ten shots

    static int Distance(plat::TPoint a, plat::TPoint b) {
        return std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y));
    }
    static std::string Describe(plat::TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }
    // The screen point 100 pixels from the player toward the waypoint: far enough for the
    // heading to be fine, near enough to stay on the view.
    static plat::TPoint Ahead(plat::TPoint at, plat::TPoint to) {
        const double dx = to.X - at.X, dy = to.Y - at.Y;
        const double length = std::max(1.0, std::hypot(dx, dy));
        return {400 + static_cast<int>(std::lround(dx * 100 / length)),
                300 + static_cast<int>(std::lround(dy * 100 / length))};
    }
    void SetForward(bool down) { held_.Keys[static_cast<std::size_t>(ScanCodeOf(KeyForward))] = down; }

    // The map point just below an NPC's box, where the player stands to talk to him.
    static bool NpcStand(const std::string& kind, plat::TPoint& stand, std::size_t& npc) {
        for (std::size_t i = 1; i < NPCs.size(); ++i) {
            if (!NPCs[i].Active || NPCKind[i] != kind) continue;
            const plat::TRect& r = NPCs[i].Rect;
            const auto unscale = [](int v, int centre) {
                return static_cast<int>(std::lround((v - centre) / static_cast<double>(Zoom))) + centre;
            };
            stand = plat::TPoint{(unscale(r.Left, 400) + unscale(r.Right, 400)) / 2 + WorldOffsetX,
                                 unscale(r.Bottom, 300) + 40 + WorldOffsetY};
            npc = i;
            return true;
        }
        return false;
    }

    // Round the scenery to just below the NPC, then the cursor onto him until he is hovered.
    void GoToNpc(const std::string& kind) {
        for (int tries = 0; tries < 6 && !ended_; ++tries) {
            plat::TPoint stand{};
            std::size_t npc = 0;
            if (!NpcStand(kind, stand, npc)) throw std::runtime_error("no " + kind + " on the map");
            // Should he walk on, the walk starts again from where he is then.
            if (Distance(PlayerMapPoint(), stand) > kArrive && !WalkTo(stand)) continue;
            if (MessageBoxOpen || DialogOpen) throw std::runtime_error("a box opened on the way");
            for (int t = 0; t < 30 && !ended_; ++t) {
                const plat::TRect& r = NPCs[npc].Rect;
                const plat::TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 + 8};
                if (HoveredNpc == static_cast<int>(npc) &&
                    std::abs(at.X - MousePos.X) + std::abs(at.Y - MousePos.Y) < 8)
                    return;
                SteerToward(at);
                Tick();
            }
        }
        throw std::runtime_error("never came to the " + kind);
    }

    static long CarriedCount() {
        return std::count_if(Inventory.begin(), Inventory.end(),
                             [](const TItemRec& item) { return !IsFreeSlot(item); });
    }

    // The nearest item on the ground walked to with the cursor on it, then the action button,
    // until the backpack holds one more piece.
    void PickUp() {
        const int forward = ScanCodeOf(KeyForward);
        const int carried = CarriedCount();
        for (int guard = 0; guard < 600 && !ended_; ++guard) {
            plat::TPoint at{};
            if (!Nearest(GroundItems, at)) throw std::runtime_error("no item on the ground");
            const bool near = std::abs(at.X - 400) + std::abs(at.Y - 300) < 60;
            held_.Keys[static_cast<std::size_t>(forward)] = !near;
            SteerToward(at);
            if (near && GroundItemHovered && std::abs(at.X - MousePos.X) + std::abs(at.Y - MousePos.Y) < 8) {
                held_.Keys[static_cast<std::size_t>(forward)] = false;
                Press(ControlOf("lmb"), 1);
                if (CarriedCount() > carried) return;
                continue;
            }
            Tick();
        }
        held_.Keys[static_cast<std::size_t>(forward)] = false;
        throw std::runtime_error("the item was never picked up");
    }

    // The cursor onto the nearest item on the ground.
    void PointAtItem() {
        for (int guard = 0; guard < 100; ++guard) {
            plat::TPoint at{};
            if (!Nearest(GroundItems, at)) throw std::runtime_error("no item on the ground");
            if (GroundItemHovered && std::abs(at.X - MousePos.X) + std::abs(at.Y - MousePos.Y) < 8) return;
            SteerToward(at);
            Tick();
        }
        throw std::runtime_error("the cursor never came onto the item");
    }

    // Loot rolls until one lands, and the action button on it: an item goes to the backpack,
    // gold to the credits.
    void Loot() {
        std::istringstream roll("ground-item console dropitem");
        Until(roll);
        PointAtItem();
        Press(ControlOf("lmb"), 1);
        Wait("no-ground-item", 40, "");
    }

    // The step again and again until the condition holds.
    void Until(std::istringstream& words) {
        std::string condition, argument;
        words >> condition;
        if (TakesArgument(condition)) words >> argument;
        const std::string step = Rest(words);
        for (int tries = 0; !Holds(condition, argument); ++tries) {
            if (tries == 60 || ended_) throw std::runtime_error("60 tries and the condition never held");
            RunStep(step);
        }
    }

    void Click(TControl button, std::istringstream& words) {
        int x = 0, y = 0;
        if (!(words >> x >> y)) throw std::runtime_error("a click without its point");
        MouseTo(x, y);
        Press(button, 1);
    }

    void Type(const std::string& text) {
        for (char c : text) {
            const auto [key, shift] = KeyForCharacter(c);
            const std::size_t before = TypedText.size();
            PressUntil(key, shift, [before] { return TypedText.size() != before; });
        }
    }

    void ConsoleLine(const std::string& text) {
        if (!Console) throw std::runtime_error("no console");
        const int grave = ScanCodeOf("grave");
        if (!Console->Opened) PressUntil(grave, false, [] { return Console->Opened; });
        for (char c : text) {
            const auto [key, shift] = KeyForCharacter(c);
            const std::string before = Console->Input;
            PressUntil(key, shift, [before] { return Console->Input != before; });
        }
        PressUntil(ScanCodeOf("Enter"), false, [] { return Console->Input.empty(); });
        if (ended_) return;
        PressUntil(grave, false, [] { return !Console->Opened; });
        Wait("console-closed", kDefaultWaitLimit, "");
    }

    bool Holds(const std::string& condition, const std::string& argument) const {
        if (condition == "screen") return TheMainForm().CurrentScreen == ScreenNamed(argument);
        if (condition == "map") return CurrentMap == argument;
        if (condition == "click-ready") return ClickDelay > 10;
        if (condition == "ui-ready") return UIClickDelay > 4;
        if (condition == "message") return MessageBoxOpen;
        if (condition == "no-message") return !MessageBoxOpen;
        if (condition == "dialog") return DialogOpen;
        if (condition == "quest-done") return QuestDone;
        if (condition == "no-dialog") return !DialogOpen;
        if (condition == "trade") return TradeOpen;
        if (condition == "no-trade") return !TradeOpen;
        if (condition == "level") return PlayerLevel >= std::stoi(argument);
        if (condition == "dead") return !Player.Active;
        if (condition == "alive") return Player.Active;
        if (condition == "record-entry") return RecordNameEntry;
        if (condition == "console-closed") return Console && !Console->Visible;
        if (condition == "survival-running") return SurvivalRunning;
        if (condition == "hover-item") return GroundItemHovered;
        if (condition == "hover-npc") return HoveredNpc != 0;
        if (condition == "capture-ready") return KeyCaptureOn;
        if (condition == "no-capture") return !KeyCaptureOn;
        if (condition == "no-ground-item") return !Holds("ground-item", "");
        if (condition == "credits") return Credits >= std::stoi(argument);
        if (condition == "ground-item")
            return std::any_of(GroundItems.begin() + 1, GroundItems.end(),
                               [](const TSprite& s) { return s.Active; });
        if (condition == "backpack") return CarriedCount() >= std::stoi(argument);
        if (condition == "enemies-below") {
            const auto alive =
                std::count_if(Enemies.begin() + 1, Enemies.end(), [](const TSprite& s) { return s.Active; });
            return alive < std::stoi(argument);
        }
        throw std::runtime_error("no condition named " + condition);
    }
    static bool TakesArgument(const std::string& condition) {
        return condition == "screen" || condition == "map" || condition == "level" ||
               condition == "backpack" || condition == "credits" || condition == "enemies-below";
    }
    void Wait(const std::string& condition, int limit, const std::string& argument) {
        for (int waited = 0; !Holds(condition, argument); ++waited) {
            if (waited == limit || ended_) throw std::runtime_error("the wait ran out");
            Tick();
        }
    }
    void WaitStep(std::istringstream& words) {
        std::string condition, argument, word;
        words >> condition;
        if (TakesArgument(condition)) words >> argument;
        int limit = kDefaultWaitLimit;
        if (words >> word && !(word == "max" && words >> limit)) throw std::runtime_error("expected max N");
        Wait(condition, limit, argument);
    }

    static std::string Rest(std::istringstream& words) {
        std::string rest;
        std::getline(words >> std::ws, rest);
        return rest;
    }

    void RunStep(const std::string& line) {
        std::istringstream words(line);
        std::string step, name;
        words >> step;
        int count = 1;
        if (step == "ticks") {
            words >> count;
            Ticks(count);
        } else if (step == "down" || step == "up") {
            words >> name;
            Set(ControlOf(name), step == "down");
        } else if (step == "key" || step == "hold") {
            words >> name;
            if (!(words >> count)) count = 1;
            Press(ControlOf(name), count);
        } else if (step == "mouse-to") {
            int x = 0, y = 0;
            words >> x >> y;
            MouseTo(x, y);
        } else if (step == "click") {
            Click(ControlOf("lmb"), words);
        } else if (step == "rclick") {
            Click(ControlOf("rmb"), words);
        } else if (step == "type") {
            Type(Rest(words));
        } else if (step == "console") {
            ConsoleLine(Rest(words));
        } else if (step == "shoot-enemies") {
            words >> count;
            ShootEnemies(count);
        } else if (step == "walk-to-npc") {
            words >> name;
            WalkToNpc(name);
        } else if (step == "walk-to") {
            plat::TPoint goal{};
            if (!(words >> goal.X >> goal.Y)) throw std::runtime_error("a walk without its point");
            WalkStep(goal);
        } else if (step == "hunt-enemies") {
            HuntEnemies();
        } else if (step == "go-to-npc") {
            words >> name;
            GoToNpc(name);
        } else if (step == "loot") {
            Loot();
        } else if (step == "pick-up") {
            PickUp();
        } else if (step == "point-at-item") {
            PointAtItem();
        } else if (step == "until") {
            Until(words);
        } else if (step == "wait") {
            WaitStep(words);
        } else if (step == "checkpoint") {
            std::string label, frame;
            words >> label >> frame;
            recorder_.Checkpoint(label, frame == "frame");
        } else if (step == "quit") {
            events_.push_back(plat::TBackendEvent{});
            Tick();
            Tick();
        } else {
            throw std::runtime_error("unknown step");
        }
        if (ended_ && step != "quit") throw std::runtime_error("the program ended");
    }

    TReplayRecorder recorder_;
    TTickInput held_;
    std::vector<plat::TBackendEvent> events_;
    int dx_ = 0;
    int dy_ = 0;
    bool ended_ = false;
};

} // namespace

void RecordSteps(const std::string& steps, TReplaySession& session, TReplay& replay) {
    TStepRunner(session, replay).Run(steps);
}

} // namespace zentest
