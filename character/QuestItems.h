// The quest items a map's script hands the player, and picking up what lies under the cursor.
#pragma once

#include "character/Items.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class TAGFImage;
}

// The path stem of a quest item lying in ground slot 1..20 (slot 0 spare), so that it keeps
// its text and picture when it is picked up again. Read only while that slot holds a quest item.
extern std::array<TQuestItemPath, kGroundItemSlots + 1> GroundQuestItemPaths;
// The pictures read from quest item bitmaps, one per file for the whole run: an item's image
// must stay valid wherever the item moves, and giving the same item again reads no file.
extern std::map<std::string, std::unique_ptr<plat::TAGFImage>> QuestItemBitmaps;

// Quest item texts are each read once for the whole run and cut to kMaxQuestItemTextBytes and
// kMaxQuestItemTextLines: the hover box asks for a text every tick, and a file that is missing or
// cannot be read is kept as having none.
inline constexpr std::size_t kMaxQuestItemTextBytes = 8192;
inline constexpr std::size_t kMaxQuestItemTextLines = 40; // at 15 pixels a line, the whole screen

// A quest item named Name in the first free backpack slot; a full backpack drops the item of
// slot 7 near the player to make room. Its picture is the map's Items\<Name>.bmp or else the
// main image "quest_<Picture>", whose name the item keeps as its Picture.
void PutQuestItem(int picture, const std::string& name);
// The ground item under the cursor into the first free backpack slot, or gold to the credits.
void PickUpGroundItem();

// "Maps\<map>\Items\<name>", or the empty text when the map or the name is not plain enough to
// stay inside the map's Items folder.
std::string QuestItemStem(std::string_view map, std::string_view name);
// The image of the quest item in backpack slot 0..7: the bitmap its path names when that path
// is well formed and the file can be read, else its own "quest_<n>" picture.
plat::TAGFImage* QuestItemImage(int slot);

// Whether the bitmap a stem names can be read, so a quest item with that stem takes its picture
// from it rather than from the main image list.
bool HasQuestItemBitmap(std::string_view stem);
// The text of the quest item in backpack slot 0..7, from its path + ".txt"; null when it has
// none (no path, a path that would leave the game folder, no readable file).
const std::vector<std::string>* QuestItemText(int slot);

// Empties every backpack path that is not in the one form the game writes, so a path read from
// a save can never have a text or a picture read from outside a map's Items folder.
void DropMalformedQuestItemPaths();

// No ground paths, no pictures and no texts, as at program start.
void ResetQuestItems();
