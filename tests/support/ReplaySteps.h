// The step scripts replays are recorded from: one step a line, read as a player would act,
// with waits on what the game shows rather than on counted ticks.
//
//   ticks N                  N ticks with the held keys and buttons as they are
//   down KEY / up KEY        holds or releases a key (game key names, '_' for a space) or a
//                            mouse button (lmb, rmb, mmb)
//   key KEY [N]              held N ticks (1), then released for a tick; a key with a
//                            Windows key code also sends its key-down
//   hold KEY N               the same, for a key or a mouse button
//   mouse-to X Y             moves the game's cursor there, tick by tick
//   click X Y / rclick X Y   the cursor there, the button down for a tick and up for a tick
//   type TEXT                types into the name entry, a key until its character shows
//   console TEXT             opens the console, types the line, Enter, and closes it again
//   wait COND [ARG] [max N]  ticks until the condition holds (at most N, 2000 unless told)
//   shoot-enemies N          the left button held N ticks, the cursor on the nearest enemy
//   walk-to-npc KIND         forward toward the NPC until the cursor rests on it beside him
//   walk-to X Y              to the map point X Y round what stands in the way (the player
//                            stands at 400 300 when a map loads); it stops early at a box
//                            or dialog that opens on the way, or when another map loads
//   go-to-npc KIND           round the scenery to just below the NPC, the cursor on him
//   hunt-enemies             every enemy of the map walked to and shot, the nearest first
//   point-at-item            the cursor onto the nearest item on the ground
//   pick-up                  walks to the nearest item on the ground and picks it up
//   loot                     loot rolls until one lands, then the action button on it
//   until COND [ARG] STEP    the step again and again until the condition holds (60 times)
//   checkpoint LABEL [frame] the state's sums (and the frame's) now
//   quit                     the window closes
//   # ...                    a comment
//
// Conditions: screen NAME (menu, game, credits, newgame, fileselect, options), map NAME,
// click-ready, ui-ready, message, no-message, dialog, quest-done, no-dialog, trade, no-trade, level N, dead,
// record-entry, console-closed, survival-running, hover-item, hover-npc, alive, ground-item,
// backpack N (items carried), credits N, no-ground-item, enemies-below N, capture-ready (the options screen
// takes the next key), no-capture.
#pragma once

#include "tests/support/Replay.h"

#include <string>

namespace zentest {

// Runs the steps on the program the session drives, recording every tick and checkpoint into
// `replay`. Throws std::runtime_error naming the step's line when a step cannot be done.
void RecordSteps(const std::string& steps, TReplaySession& session, TReplay& replay);

} // namespace zentest
