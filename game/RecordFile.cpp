/*
 * Converts the records table to and from its fixed byte layout, writing and reading the fields in
 * the same order.
 */
#include "game/RecordFile.h"

#include "platform/system/Rtl.h"

// A row is a length byte, 15 name bytes and a 4-byte number: 20 bytes, times 5 rows.
static_assert(kRecordEntrySize * kRecordRows == kRecordFileSize);

plat::TBytes WriteRecordFile(const TRecordsTable& table) {
    plat::TRecordWriter writer;
    for (int row = 1; row <= kRecordRows; ++row) {
        writer.WriteShortString(table[row].Name, kRecordNameLength);
        writer.WriteInt32(table[row].Seconds);
    }
    return writer.Bytes();
}

TRecordsTable ReadRecordFile(const plat::TBytes& bytes) {
    if (bytes.size() < kRecordFileSize) throw plat::EInOutError("Not a records file");
    plat::TRecordReader reader(bytes);
    TRecordsTable table;
    for (int row = 1; row <= kRecordRows; ++row) {
        table[row].Name = reader.ReadShortString(kRecordNameLength);
        table[row].Seconds = reader.ReadInt32();
    }
    return table;
}
