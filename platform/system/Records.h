// The game's binary records (maps, survival records, saves) are read and written field by
// field, little-endian, so the layouts are byte-exact whatever the compiler does to a struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using TBytes = std::vector<std::uint8_t>;

// The whole file, resolved like every game path. Throws EInOutError when it cannot be read.
TBytes LoadRecordFile(const std::string& path);
// The first limit bytes of a file, or the whole of a shorter one, resolved like every game path:
// nothing past them is read, however long the file has grown. False for a missing file, a
// folder or a read error.
bool ReadFileHead(const std::string& path, std::size_t limit, TBytes& bytes);
// Replaces the file with the bytes. Throws EInOutError on failure.
void SaveRecordFile(const std::string& path, const TBytes& bytes);
// The same, for files a crash must never leave half-written (saves, records): the bytes go to
// path + ".tmp", reach the disk, and only then take the old file's place in one rename. A
// failure at any step throws EInOutError and leaves the old file as it was.
void ReplaceRecordFile(const std::string& path, const TBytes& bytes);

// Reads fields in order; reading past the end throws EInOutError, as a short read of a
// typed file did.
class TRecordReader {
public:
    explicit TRecordReader(TBytes bytes) : bytes_(std::move(bytes)) {}

    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::uint8_t ReadUInt8();
    bool ReadBool(); // any non-zero byte is True
    float ReadSingle();
    double ReadDouble();
    long double ReadExtended(); // the 10-byte 80-bit real
    // String[capacity]: one length byte, then capacity bytes. A stored length beyond the
    // capacity reads as the capacity, so a damaged record never reads past its field.
    std::string ReadShortString(std::size_t capacity);
    template <std::size_t N> std::string ReadShortString() { return ReadShortString(N); }
    TBytes ReadBytes(std::size_t count);
    void Skip(std::size_t count); // padding

    std::size_t Position() const { return pos_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

private:
    const std::uint8_t* Take(std::size_t count);

    TBytes bytes_;
    std::size_t pos_ = 0;
};

class TRecordWriter {
public:
    void WriteInt32(std::int32_t v);
    void WriteUInt32(std::uint32_t v);
    void WriteInt16(std::int16_t v);
    void WriteUInt16(std::uint16_t v);
    void WriteUInt8(std::uint8_t v);
    void WriteBool(bool v); // 1 or 0
    void WriteSingle(float v);
    void WriteDouble(double v);
    void WriteExtended(long double v);
    // String[capacity]: a longer text is cut to the capacity; unused bytes are zero.
    void WriteShortString(std::string_view s, std::size_t capacity);
    template <std::size_t N> void WriteShortString(std::string_view s) { WriteShortString(s, N); }
    void WriteBytes(const std::uint8_t* data, std::size_t count);
    void Pad(std::size_t count, std::uint8_t fill = 0);

    const TBytes& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }
    void SaveToFile(const std::string& path) const { SaveRecordFile(path, bytes_); }

private:
    TBytes bytes_;
};

} // namespace plat
