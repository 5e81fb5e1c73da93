/*
 * Turns a TMapFile in memory into the exact bytes of the map file, front to back through one
 * record writer. EncodeMapFile writes the header, then hands each record vector to WriteBlock with
 * the function for its record type, so the order of calls is the layout of the file. Texts pass
 * through WriteText, which throws on an overlong one. The Pad calls belong to the layout as well:
 * dropping one moves everything behind it.
 */
#include "tools/mkdata/MapFile.h"

#include "platform/system/Records.h"

#include <stdexcept>

namespace mkdata {

namespace {

// The record writer cuts a long text to its field; a map must never lose part of a command
// without the author knowing, so an overlong text is an error here.
void WriteText(plat::TRecordWriter& out, const std::string& text, std::size_t capacity) {
    if (text.size() > capacity) {
        throw std::runtime_error("text longer than " + std::to_string(capacity) + " characters: " + text);
    }
    out.WriteShortString(text, capacity);
}

void WriteScript(plat::TRecordWriter& out, const TScriptLines& lines) {
    for (const std::string& line : lines) WriteText(out, line, kScriptLineLength);
}

// Takes 628 bytes: 4 for Background, 31 for each of the two texts (a length byte and 30
// characters), 11 script lines of 51 bytes, and 1 of padding.
void WriteHeader(plat::TRecordWriter& out, const TMapHeader& header) {
    out.WriteInt32(header.Background);
    WriteText(out, header.Author, kMapTextLength);
    WriteText(out, header.Name, kMapTextLength);
    WriteScript(out, header.Script);
    out.Pad(1);
}

void WriteObject(plat::TRecordWriter& out, const TMapObjectRec& object) {
    out.WriteUInt8(object.Active);
    out.WriteUInt8(object.Solid);
    out.Pad(2);
    out.WriteInt32(object.X);
    out.WriteInt32(object.Y);
    out.WriteInt32(object.CastsShadow);
    out.WriteInt32(object.Columns);
    out.WriteUInt8(object.ImageIndex);
    out.Pad(3);
}

void WriteTrigger(plat::TRecordWriter& out, const TTriggerRec& trigger) {
    out.WriteUInt8(trigger.Active);
    out.Pad(3);
    out.WriteInt32(trigger.X);
    out.WriteInt32(trigger.Y);
    out.WriteInt32(trigger.Width);
    out.WriteInt32(trigger.Height);
    WriteScript(out, trigger.Script);
    out.Pad(3);
}

void WriteSpawn(plat::TRecordWriter& out, const TSpawnRec& spawn) {
    out.WriteUInt8(spawn.Active);
    out.Pad(3);
    out.WriteInt32(spawn.X);
    out.WriteInt32(spawn.Y);
    out.WriteUInt8(spawn.SpawnType);
    out.Pad(3);
}

void WriteWall(plat::TRecordWriter& out, const TWallRec& wall) {
    out.WriteUInt8(wall.Active);
    out.Pad(3);
    out.WriteInt32(wall.X);
    out.WriteInt32(wall.Y);
    out.WriteInt32(wall.Width);
    out.WriteInt32(wall.Height);
}

// Slot 0 is the spare that keeps the numbering; the file starts at slot 1.
template <typename TRec, typename TWrite>
void WriteBlock(plat::TRecordWriter& out, const std::vector<TRec>& records, int slots, TWrite write) {
    // The vectors are public and can be resized; without this test a short one would be read past
    // its end and a long one would lose its last records unnoticed.
    if (records.size() != static_cast<std::size_t>(slots) + 1)
        throw std::runtime_error("map block size changed");
    for (int i = 1; i <= slots; ++i) write(out, records[static_cast<std::size_t>(i)]);
}

} // namespace

std::vector<std::uint8_t> EncodeMapFile(const TMapFile& map) {
    plat::TRecordWriter out;
    WriteHeader(out, map.Header);
    WriteBlock(out, map.MapObjectDefs, kMapObjectSlots, WriteObject);
    WriteBlock(out, map.Triggers, kTriggerSlots, WriteTrigger);
    WriteBlock(out, map.SpawnPoints, kSpawnSlots, WriteSpawn);
    WriteBlock(out, map.Walls, kWallSlots, WriteWall);
    // 628 + 1000 * 24 + 50 * 584 + 1000 * 16 + 150 * 20 = 72,828, so a changed field, pad or slot
    // count is caught here.
    if (out.Size() != kMapFileSize) throw std::runtime_error("map file is not 72,828 bytes");
    return out.Bytes();
}

} // namespace mkdata
