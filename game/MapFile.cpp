/*
 * Turns the bytes of a map file into the records the game works with, and such records back into
 * bytes. Both directions go field by field, so each read function has a write function that must
 * keep the same field order and reserved bytes. The reader passed in carries the position from one
 * block to the next, so the blocks have to be taken in file order, though a caller may do other
 * work between two of them, as LoadMap does after the header. Each block's length is checked
 * before its first field is read.
 */
#include "game/MapFile.h"

#include "platform/system/Files.h"
#include "platform/system/Rtl.h"

#include <stdexcept>

// Counts stored records only, without the spare slots: 628 + 24 * 1000 + 584 * 50 + 16 * 1000 + 20
// * 150 = 72,828.
static_assert(kMapHeaderSize + kMapObjectRecSize * kMaxMapObjectDefs + kTriggerRecSize * kMaxTriggers +
                  kSpawnRecSize * kMaxSpawnPoints + kWallRecSize * kMaxWalls ==
              kMapFileSize);

namespace {

// A short block fails as a whole, as the typed read of the block did.
void RequireBlock(const plat::TRecordReader& reader, std::size_t size) {
    // Exactly enough bytes passes; the walls need 3,000, so 2,999 left throws.
    if (reader.Remaining() < size) throw plat::EInOutError("Read beyond end of file");
}

// Each line takes a length byte and a 50-byte field whatever its text, so the script is always 11
// * 51 = 561 bytes. Slot 0 stays empty.
TMapScript ReadScript(plat::TRecordReader& reader) {
    TMapScript script;
    for (int i = 1; i <= kMapScriptLines; ++i) script[i] = reader.ReadShortString(kMapScriptLineLength);
    return script;
}

TMapObjectRec ReadMapObjectRec(plat::TRecordReader& reader) {
    TMapObjectRec def;
    def.Active = reader.ReadUInt8();
    def.Solid = reader.ReadUInt8();
    // Two bytes of flags and two reserved ones put X at offset 4; the three skipped at the end
    // bring the record from 21 bytes to 24.
    reader.Skip(2);
    def.X = reader.ReadInt32();
    def.Y = reader.ReadInt32();
    def.CastsShadow = reader.ReadInt32();
    def.Columns = reader.ReadInt32();
    def.ImageIndex = reader.ReadUInt8();
    reader.Skip(3);
    return def;
}

TTriggerRec ReadTriggerRec(plat::TRecordReader& reader) {
    TTriggerRec trigger;
    trigger.Active = reader.ReadUInt8();
    reader.Skip(3);
    trigger.X = reader.ReadInt32();
    trigger.Y = reader.ReadInt32();
    trigger.Width = reader.ReadInt32();
    trigger.Height = reader.ReadInt32();
    trigger.Script = ReadScript(reader);
    // 4 + 16 + 561 makes 581 bytes, and these three complete the 584 of kTriggerRecSize.
    reader.Skip(3);
    return trigger;
}

TSpawnRec ReadSpawnRec(plat::TRecordReader& reader) {
    TSpawnRec spawn;
    spawn.Active = reader.ReadUInt8();
    reader.Skip(3);
    spawn.X = reader.ReadInt32();
    spawn.Y = reader.ReadInt32();
    spawn.SpawnType = reader.ReadUInt8();
    reader.Skip(3);
    return spawn;
}

TWallRec ReadWallRec(plat::TRecordReader& reader) {
    TWallRec wall;
    // Kept as the stored number rather than a bool, because record types differ in which values
    // count as active.
    wall.Active = reader.ReadUInt8();
    reader.Skip(3);
    wall.X = reader.ReadInt32();
    wall.Y = reader.ReadInt32();
    wall.Width = reader.ReadInt32();
    wall.Height = reader.ReadInt32();
    return wall;
}

// Slot 0 is the spare that keeps the numbering; the file starts at slot 1.
template <typename TRec, std::size_t N, typename TRead>
void ReadBlock(plat::TRecordReader& reader, std::array<TRec, N>& records, std::size_t recordSize,
               TRead read) {
    // N includes the spare slot, so walls with N = 151 ask for 150 * 20 bytes. recordSize must
    // equal what read consumes, or this check would cover the wrong length.
    RequireBlock(reader, recordSize * (N - 1));
    for (std::size_t i = 1; i < N; ++i) records[i] = read(reader);
}

// The record writer cuts a long text to its field; here an overlong text is an error.
void WriteText(plat::TRecordWriter& out, const std::string& text, std::size_t capacity) {
    // A text that fills its field exactly is accepted: 50 characters pass for a script line, 51
    // throw.
    if (text.size() > capacity) {
        throw std::runtime_error("text longer than " + std::to_string(capacity) + " characters: " + text);
    }
    out.WriteShortString(text, capacity);
}

void WriteScript(plat::TRecordWriter& out, const TMapScript& script) {
    for (int i = 1; i <= kMapScriptLines; ++i) WriteText(out, script[i], kMapScriptLineLength);
}

void WriteHeader(plat::TRecordWriter& out, const TMapHeader& header) {
    out.WriteInt32(header.Background);
    WriteText(out, header.Author, kMapTextLength);
    WriteText(out, header.Name, kMapTextLength);
    WriteScript(out, header.Script);
    // Brings the header from 627 bytes to 628.
    out.Pad(1);
}

void WriteMapObjectRec(plat::TRecordWriter& out, const TMapObjectRec& def) {
    out.WriteUInt8(def.Active);
    out.WriteUInt8(def.Solid);
    out.Pad(2);
    out.WriteInt32(def.X);
    out.WriteInt32(def.Y);
    out.WriteInt32(def.CastsShadow);
    out.WriteInt32(def.Columns);
    out.WriteUInt8(def.ImageIndex);
    out.Pad(3);
}

void WriteTriggerRec(plat::TRecordWriter& out, const TTriggerRec& trigger) {
    out.WriteUInt8(trigger.Active);
    out.Pad(3);
    out.WriteInt32(trigger.X);
    out.WriteInt32(trigger.Y);
    out.WriteInt32(trigger.Width);
    out.WriteInt32(trigger.Height);
    WriteScript(out, trigger.Script);
    out.Pad(3);
}

void WriteSpawnRec(plat::TRecordWriter& out, const TSpawnRec& spawn) {
    out.WriteUInt8(spawn.Active);
    out.Pad(3);
    out.WriteInt32(spawn.X);
    out.WriteInt32(spawn.Y);
    out.WriteUInt8(spawn.SpawnType);
    out.Pad(3);
}

void WriteWallRec(plat::TRecordWriter& out, const TWallRec& wall) {
    out.WriteUInt8(wall.Active);
    out.Pad(3);
    out.WriteInt32(wall.X);
    out.WriteInt32(wall.Y);
    out.WriteInt32(wall.Width);
    out.WriteInt32(wall.Height);
}

template <typename TRec, std::size_t N, typename TWrite>
void WriteBlock(plat::TRecordWriter& out, const std::array<TRec, N>& records, TWrite write) {
    // Inactive records are written as well, so the file's size doesn't depend on how many are in
    // use.
    for (std::size_t i = 1; i < N; ++i) write(out, records[i]);
}

} // namespace

// Leaves the reader at the first map object, where ReadMapObjectDefs has to start.
TMapHeader ReadMapHeader(plat::TRecordReader& reader) {
    RequireBlock(reader, kMapHeaderSize);
    TMapHeader header;
    header.Background = reader.ReadInt32();
    header.Author = reader.ReadShortString(kMapTextLength);
    header.Name = reader.ReadShortString(kMapTextLength);
    header.Script = ReadScript(reader);
    reader.Skip(1);
    return header;
}

void ReadMapObjectDefs(plat::TRecordReader& reader, TMapObjectDefs& defs) {
    ReadBlock(reader, defs, kMapObjectRecSize, ReadMapObjectRec);
}

void ReadTriggers(plat::TRecordReader& reader, TMapTriggers& triggers) {
    ReadBlock(reader, triggers, kTriggerRecSize, ReadTriggerRec);
}

void ReadSpawnPoints(plat::TRecordReader& reader, TMapSpawnPoints& spawns) {
    ReadBlock(reader, spawns, kSpawnRecSize, ReadSpawnRec);
}

void ReadWalls(plat::TRecordReader& reader, TMapWalls& walls) {
    ReadBlock(reader, walls, kWallRecSize, ReadWallRec);
}

void ReadMapFile(plat::TRecordReader& reader, TMapFile& map) {
    // The header is assigned only once it has been read whole, so a file too short for it leaves
    // map.Header unchanged.
    map.Header = ReadMapHeader(reader);
    ReadMapObjectDefs(reader, map.MapObjectDefs);
    ReadTriggers(reader, map.Triggers);
    ReadSpawnPoints(reader, map.SpawnPoints);
    ReadWalls(reader, map.Walls);
}

// The bytes are returned only when complete: an overlong text throws out of here before the caller
// gets any part of the file.
plat::TBytes WriteMapFile(const TMapFile& map) {
    plat::TRecordWriter out;
    WriteHeader(out, map.Header);
    WriteBlock(out, map.MapObjectDefs, WriteMapObjectRec);
    WriteBlock(out, map.Triggers, WriteTriggerRec);
    WriteBlock(out, map.SpawnPoints, WriteSpawnRec);
    WriteBlock(out, map.Walls, WriteWallRec);
    // Catches a record writer whose fields no longer add up to its size constant; that is an error
    // in the code, not in the map, hence logic_error.
    if (out.Size() != kMapFileSize) throw std::logic_error("map file is not 72,828 bytes");
    return out.Bytes();
}

bool IsMapName(const std::string& name) {
    // Emptiness is tested separately because the name check sees the text with ".map" already
    // added, which is never empty.
    return !name.empty() && plat::IsSafeName(name + ".map");
}
