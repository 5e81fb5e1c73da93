#include "character/QuestItems.h"

#include "character/GameConst.h"
#include "engine/Engine.h"
#include "engine/ImageList.h"
#include "engine/Services.h"
#include "game/MapLoader.h"
#include "platform/render/AGFImage.h"
#include "platform/system/Files.h"
#include "platform/system/Int32.h"
#include "platform/system/Records.h"
#include "platform/system/Rtl.h"
#include "world/GroundItems.h"
#include "world/World.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

std::array<TQuestItemPath, kGroundItemSlots + 1> GroundQuestItemPaths;
std::map<std::string, std::unique_ptr<plat::TAGFImage>> QuestItemBitmaps;

namespace {

// The texts of quest item text files by their path, as read the first time they were asked for.
std::map<std::string, std::optional<std::vector<std::string>>> QuestItemTexts;

constexpr std::string_view kMapsFolder = "Maps\\";
constexpr std::string_view kItemsFolder = "\\Items\\";

// One name of a folder or file: never a path, a drive or a step up.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
}

// A map name is one or more plain names joined by backslashes ("Campaign\aircrash").
bool IsPlainMapName(std::string_view map) {
    while (true) {
        const std::size_t cut = map.find('\\');
        if (!IsPlainName(map.substr(0, cut))) return false;
        if (cut == std::string_view::npos) return true;
        map.remove_prefix(cut + 1);
    }
}

// A stem is taken only in the one form the game writes, so a path from a save file can never
// name a file outside a map's Items folder.
bool IsWellFormedStem(std::string_view stem) {
    if (stem.substr(0, kMapsFolder.size()) != kMapsFolder) return false;
    const std::size_t items = stem.rfind(kItemsFolder);
    if (items == std::string_view::npos || items < kMapsFolder.size()) return false;
    return IsPlainMapName(stem.substr(kMapsFolder.size(), items - kMapsFolder.size())) &&
           IsPlainName(stem.substr(items + kItemsFolder.size()));
}

// The bitmap of a stem, read once; null when the stem is not well formed or the file is
// missing or cannot be read.
plat::TAGFImage* StemBitmap(std::string_view stem) {
    if (!IsWellFormedStem(stem)) return nullptr;
    const std::string path = plat::SafeJoin(GamePath, std::string(stem) + ".bmp");
    if (path.empty() || !plat::FileExists(path)) return nullptr;
    auto found = QuestItemBitmaps.find(path);
    if (found != QuestItemBitmaps.end()) return found->second.get();
    std::unique_ptr<plat::TAGFImage> image = LoadBitmapImage(path);
    if (!image) return nullptr;
    return QuestItemBitmaps.emplace(path, std::move(image)).first->second.get();
}

int FirstFreeBackpackSlot() {
    for (int i = 0; i < kInventorySlots; ++i)
        if (IsFreeSlot(Inventory[static_cast<std::size_t>(i)])) return i;
    return -1;
}

// The item of slot 7 goes to the ground with its path, so it can be picked up again whole.
void PushOutLastSlot() {
    constexpr int kLast = kInventorySlots - 1;
    const int x = 350 + plat::Random(100);
    const int y = 250 + plat::Random(100);
    const int ground = DropItem(x, y, 0, "", kLast);
    GroundQuestItemPaths[static_cast<std::size_t>(ground)] =
        IsQuestItem(Inventory[kLast]) ? QuestItemPaths[kLast] : TQuestItemPath();
}

// At most the first kMaxQuestItemTextBytes of the file, in at most kMaxQuestItemTextLines lines.
std::optional<std::vector<std::string>> ReadQuestItemText(const std::string& path) {
    plat::TBytes bytes;
    if (!plat::ReadFileHead(path, kMaxQuestItemTextBytes, bytes)) return std::nullopt;
    std::vector<std::string> lines =
        plat::SplitTextLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (lines.size() > kMaxQuestItemTextLines) lines.resize(kMaxQuestItemTextLines);
    return lines;
}

bool GoesToBackpack(const TItemRec& item) {
    const std::string_view kind(item.Kind);
    return kind == kKindArmor || kind == kKindHelm || kind == kKindAmulet || kind == kKindWeapon ||
           kind == kKindLifePotion || kind == kKindManaPotion || IsQuestItem(item);
}

void PickUpIntoBackpack(int ground) {
    const int slot = FirstFreeBackpackSlot();
    if (slot < 0) {
        PlaySound("invfull");
        return;
    }
    const TItemRec& item = GroundItemRecs[static_cast<std::size_t>(ground)];
    Inventory[static_cast<std::size_t>(slot)] = item;
    // The path travels with a quest item; an ordinary item leaves no old path in its slot.
    QuestItemPaths[static_cast<std::size_t>(slot)] =
        IsQuestItem(item) ? GroundQuestItemPaths[static_cast<std::size_t>(ground)] : TQuestItemPath();
    GroundItems[static_cast<std::size_t>(ground)].Active = false;
    PlaySound("click");
}

} // namespace

std::string QuestItemStem(std::string_view map, std::string_view name) {
    if (!IsPlainMapName(map) || !IsPlainName(name)) return std::string();
    return std::string(kMapsFolder) + std::string(map) + std::string(kItemsFolder) + std::string(name);
}

plat::TAGFImage* QuestItemImage(int slot) {
    if (slot < 0 || slot >= kInventorySlots) return nullptr;
    if (plat::TAGFImage* bitmap =
            StemBitmap(std::string_view(QuestItemPaths[static_cast<std::size_t>(slot)])))
        return bitmap;
    return FindImage(kTableMain, std::string_view(Inventory[static_cast<std::size_t>(slot)].Picture));
}

// Only the kind, the name, the picture and the image are written: the rest of the record keeps
// the bytes of the item the slot held, which no reader of a quest item looks at.
void PutQuestItem(int picture, const std::string& name) {
    int slot = FirstFreeBackpackSlot();
    if (slot < 0) {
        PushOutLastSlot();
        slot = kInventorySlots - 1;
    }
    TItemRec& item = Inventory[static_cast<std::size_t>(slot)];
    item.Kind = std::string(1, kQuestItemMark);
    item.Name = name;
    // The fallback picture's name stays with the item, so a reload finds it again when the
    // map's bitmap is gone.
    item.Picture = "quest_" + std::to_string(picture);
    // A name that is not a plain file name gets no path: its files count as missing.
    QuestItemPaths[static_cast<std::size_t>(slot)] = QuestItemStem(CurrentMap, name);
    item.Image = QuestItemImage(slot);
}

void PickUpGroundItem() {
    const int k = HoveredGroundItem;
    if (k < 1 || k > kMaxGroundItems || !GroundItems[static_cast<std::size_t>(k)].Active) return;
    TItemRec& item = GroundItemRecs[static_cast<std::size_t>(k)];
    if (GoesToBackpack(item)) {
        PickUpIntoBackpack(k);
    } else if (item.Kind == kKindGold) {
        // Gold needs no backpack slot.
        Credits = plat::AddWrap(Credits, item.Frame);
        GroundItems[static_cast<std::size_t>(k)].Active = false;
        PlaySound("click");
    }
}

bool HasQuestItemBitmap(std::string_view stem) {
    return StemBitmap(stem) != nullptr;
}

const std::vector<std::string>* QuestItemText(int slot) {
    if (slot < 0 || slot >= kInventorySlots) return nullptr;
    const std::string stem = QuestItemPaths[static_cast<std::size_t>(slot)];
    // The stem holds a map's and a script's names: it may not leave the game folder.
    const std::string path = stem.empty() ? std::string() : plat::SafeJoin(GamePath, stem + ".txt");
    if (path.empty()) return nullptr;
    auto known = QuestItemTexts.find(path);
    if (known == QuestItemTexts.end()) known = QuestItemTexts.emplace(path, ReadQuestItemText(path)).first;
    return known->second ? &*known->second : nullptr;
}

void DropMalformedQuestItemPaths() {
    for (TQuestItemPath& stem : QuestItemPaths)
        if (!stem.empty() && !IsWellFormedStem(std::string_view(stem))) stem.clear();
}

void ResetQuestItems() {
    GroundQuestItemPaths.fill(TQuestItemPath());
    QuestItemBitmaps.clear();
    QuestItemTexts.clear();
}
