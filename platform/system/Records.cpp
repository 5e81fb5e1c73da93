/*
 * Turns binary records into typed fields and back, and moves their bytes to and from disk. A
 * reader walks a byte vector with one cursor that is range-checked on every step, while a writer
 * only appends to its vector. The bytes carry no field names or types, so reads must repeat the
 * order, widths and string capacities of the writes. Finished bytes go to disk either directly or
 * through a temporary file and a rename.
 */
#include "platform/system/Records.h"

#include "platform/system/Files.h"
#include "platform/system/Rtl.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace plat {
namespace {

// The helpers below copy memory without swapping bytes, so 1 as a 32-bit field is 01 00 00 00 only
// on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "records are stored in the machine's own order");
static_assert(LDBL_MANT_DIG == 64, "the 10-byte real needs the x87 extended format");

// A long double takes more than ten bytes in memory; the rest is padding and stays out of the
// records.
constexpr std::size_t kExtendedSize = 10;

// memcpy because a field can start at an odd address. The caller must have checked that sizeof(T)
// bytes are there, which Take does.
template <typename T> T LoadLittle(const std::uint8_t* p) {
    T v{};
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The argument's type sets the field's width, so changing a parameter type in a Write method
// changes the file layout.
template <typename T> void AppendLittle(TBytes& bytes, T v) {
    std::uint8_t raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    bytes.insert(bytes.end(), raw, raw + sizeof v);
}

} // namespace

TBytes LoadRecordFile(const std::string& path) {
    std::ifstream in = OpenRead(path);
    TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EInOutError("Read error: " + path);
    return bytes;
}

bool ReadFileHead(const std::string& path, std::size_t limit, TBytes& bytes) {
    return ReadFileBytes(path, bytes, limit);
}

void SaveRecordFile(const std::string& path, const TBytes& bytes) {
    std::ofstream out = OpenWrite(path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Without the flush, a full disk could show up only in the destructor, after the test below.
    out.flush();
    if (!out) throw EInOutError("Write error: " + path);
}

namespace {

// Every byte written and on the disk before the caller renames the file into place.
bool WriteDurably(const std::string& realPath, const TBytes& bytes) {
    const int fd = ::open(realPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        // write may accept only part: if 60 of 100 bytes go, the next pass offers the remaining
        // 40.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else
            ok = false;
    }
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed write.
    return ::close(fd) == 0 && ok;
}

} // namespace

void ReplaceRecordFile(const std::string& path, const TBytes& bytes) {
    const std::optional<std::string> real = ResolvePath(path);
    const std::optional<std::string> temp = ResolvePath(path + ".tmp");
    if (!real || !temp) throw EInOutError("Access denied: " + path);
    if (DirectoryExists(*temp) || !WriteDurably(*temp, bytes)) {
        // remove also deletes an empty folder, so a folder that happens to bear the temporary name
        // is spared.
        if (!DirectoryExists(*temp)) std::remove(temp->c_str());
        throw EInOutError("Write error: " + path);
    }
    if (std::rename(temp->c_str(), real->c_str()) != 0) {
        std::remove(temp->c_str());
        throw EInOutError("Write error: " + path);
    }
}

const std::uint8_t* TRecordReader::Take(std::size_t count) {
    // Comparing with what remains avoids the overflow pos_ + count could have. With 10 bytes and
    // the cursor at 8, asking for 4 throws and the cursor stays at 8.
    if (count > Remaining()) throw EInOutError("Read beyond end of file");
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += count;
    return p;
}

std::int32_t TRecordReader::ReadInt32() {
    return LoadLittle<std::int32_t>(Take(4));
}
std::uint32_t TRecordReader::ReadUInt32() {
    return LoadLittle<std::uint32_t>(Take(4));
}
std::int16_t TRecordReader::ReadInt16() {
    return LoadLittle<std::int16_t>(Take(2));
}
std::uint16_t TRecordReader::ReadUInt16() {
    return LoadLittle<std::uint16_t>(Take(2));
}
std::uint8_t TRecordReader::ReadUInt8() {
    return *Take(1);
}
bool TRecordReader::ReadBool() {
    return *Take(1) != 0;
}
float TRecordReader::ReadSingle() {
    return LoadLittle<float>(Take(4));
}
double TRecordReader::ReadDouble() {
    return LoadLittle<double>(Take(8));
}

long double TRecordReader::ReadExtended() {
    long double v = 0;
    std::memcpy(&v, Take(kExtendedSize), kExtendedSize);
    return v;
}

std::string TRecordReader::ReadShortString(std::size_t capacity) {
    const std::size_t length = std::min<std::size_t>(ReadUInt8(), capacity);
    // The full field is consumed whatever the length: capacity 10 with length byte 3 returns 3
    // characters and advances 11 bytes.
    const std::uint8_t* text = Take(capacity);
    return std::string(reinterpret_cast<const char*>(text), length);
}

TBytes TRecordReader::ReadBytes(std::size_t count) {
    // The range check comes before the allocation, so an absurd count throws without reserving
    // memory.
    const std::uint8_t* p = Take(count);
    return TBytes(p, p + count);
}

void TRecordReader::Skip(std::size_t count) {
    Take(count);
}

void TRecordWriter::WriteInt32(std::int32_t v) {
    AppendLittle(bytes_, v);
}
void TRecordWriter::WriteUInt32(std::uint32_t v) {
    AppendLittle(bytes_, v);
}
void TRecordWriter::WriteInt16(std::int16_t v) {
    AppendLittle(bytes_, v);
}
void TRecordWriter::WriteUInt16(std::uint16_t v) {
    AppendLittle(bytes_, v);
}
void TRecordWriter::WriteUInt8(std::uint8_t v) {
    bytes_.push_back(v);
}
void TRecordWriter::WriteBool(bool v) {
    bytes_.push_back(v ? 1 : 0);
}
void TRecordWriter::WriteSingle(float v) {
    AppendLittle(bytes_, v);
}
void TRecordWriter::WriteDouble(double v) {
    AppendLittle(bytes_, v);
}

void TRecordWriter::WriteExtended(long double v) {
    std::uint8_t raw[sizeof v]{};
    std::memcpy(raw, &v, sizeof v);
    // Only the first ten bytes are kept, since the padding after them has no defined content.
    bytes_.insert(bytes_.end(), raw, raw + kExtendedSize);
}

void TRecordWriter::WriteShortString(std::string_view s, std::size_t capacity) {
    // The length must fit one byte: 280 characters at capacity 300 store 255, followed by 45
    // zeros. The field always takes capacity + 1 bytes.
    const std::size_t kept = std::min({s.size(), capacity, std::size_t{255}});
    bytes_.push_back(static_cast<std::uint8_t>(kept));
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(kept));
    bytes_.insert(bytes_.end(), capacity - kept, 0);
}

void TRecordWriter::WriteBytes(const std::uint8_t* data, std::size_t count) {
    // data must not point into this writer's own bytes, because growing the vector can move them.
    bytes_.insert(bytes_.end(), data, data + count);
}

void TRecordWriter::Pad(std::size_t count, std::uint8_t fill) {
    bytes_.insert(bytes_.end(), count, fill);
}

} // namespace plat
