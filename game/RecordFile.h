// The survival records file of a map: Maps\Survive\Records\<map>.rec, five rows of a name and
// the seconds survived, best first, 100 bytes and no header. The game reads and writes it
// through this one codec.
#pragma once

#include "platform/system/Records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kRecordFileSize = 100;
inline constexpr std::size_t kRecordEntrySize = 20;
inline constexpr std::size_t kRecordNameLength = 15;
inline constexpr int kRecordRows = 5;

struct TRecordEntry {
    std::string Name;
    std::int32_t Seconds = 0;
    friend bool operator==(const TRecordEntry&, const TRecordEntry&) = default;
};

// Rows 1..5, row 1 the best; slot 0 spare.
using TRecordsTable = std::array<TRecordEntry, kRecordRows + 1>;

// The 100 bytes; names longer than 15 characters are cut, unused bytes are zero.
plat::TBytes WriteRecordFile(const TRecordsTable& table);
// The table of the first 100 bytes; bytes after them are no part of it. Throws EInOutError for
// fewer: a short file is not one this game wrote.
TRecordsTable ReadRecordFile(const plat::TBytes& bytes);
