/*
 * Converts a list of waves to and from the pack's byte format. Saving checks and encodes every
 * entry in memory before it opens the file; loading reads the whole file, decodes it into a list
 * of its own and hands that over only if everything fits. Both directions apply the same channel
 * and sample rate rules, so a pack that was saved here is not refused for them on loading.
 * WriteEntry and ReadEntry must keep the same field order, since nothing in the file marks the
 * fields.
 */
#include "platform/audio/SoundPack.h"

#include "platform/audio/AudioSources.h"
#include "platform/system/Files.h"

#include <cstring>
#include <fstream>
#include <iterator>

// Layout, all integers little-endian:
//   "ZSND", u32 version (1), u32 entry count, then per entry:
//   u16 name length, name bytes, u8 flags (bit 0: looped), u32 sample rate, u8 channels,
//   u32 frame count, frame count × channels signed 16-bit samples.

namespace plat {
namespace {

constexpr char kMagic[4] = {'Z', 'S', 'N', 'D'};
constexpr std::uint32_t kVersion = 1;
// Only this bit is looked at on reading; other set bits are ignored.
constexpr std::uint8_t kFlagLooped = 1;

// Integers are split by shifts, low byte first, so the output does not depend on the host's byte
// order: U16(0x1234) appends 0x34, then 0x12.
class TWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    const std::vector<std::uint8_t>& Result() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Every read checks the remaining length, so a truncated or forged file fails instead of
// reading past its end or allocating what it claims.
class TReader {
public:
    // Keeps a reference, not a copy: the vector must outlive the reader and keep its size. A read
    // that fails leaves the position where it was.
    explicit TReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    bool U8(std::uint8_t& v) {
        if (Remaining() < 1) return false;
        v = bytes_[pos_++];
        return true;
    }
    bool U16(std::uint16_t& v) {
        if (Remaining() < 2) return false;
        v = static_cast<std::uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (Remaining() < 4) return false;
        v = 0;
        // Widened to 32 bits before the shift, as a byte promoted to int and shifted by 24 could
        // run into the sign bit.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool Bytes(void* out, std::size_t size) {
        if (Remaining() < size) return false;
        std::memcpy(out, bytes_.data() + pos_, size);
        pos_ += size;
        return true;
    }
    // Cannot wrap below zero, since each read advances pos_ only after checking the length.
    std::size_t Remaining() const { return bytes_.size() - pos_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

// Gives false so that a check can report and return in one statement; `error` may be null.
bool Fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

// Makes sure the entry fits the file's fields: 16 bits for the name length, 32 for the frame
// count. The channel check has to come before the divisions, which a count of zero would break.
bool CheckEntry(const TSoundPackEntry& entry, std::string* error) {
    if (entry.Name.size() > 0xFFFF) return Fail(error, "wave name too long: " + entry.Name.substr(0, 32));
    if (entry.Channels != 1 && entry.Channels != 2)
        return Fail(error, "wave " + entry.Name + ": channels must be 1 or 2");
    if (!SourceRateValid(entry.SampleRate))
        return Fail(error, "wave " + entry.Name + ": sample rate out of range");
    // Five samples in stereo, for example, would be written as 2 frames followed by 5 samples, and
    // the reader would take the last one for the start of the next entry.
    if (entry.Samples.size() % static_cast<std::size_t>(entry.Channels) != 0)
        return Fail(error, "wave " + entry.Name + ": samples do not fill whole frames");
    if (entry.Samples.size() / static_cast<std::size_t>(entry.Channels) > 0xFFFFFFFFu)
        return Fail(error, "wave " + entry.Name + ": too long");
    return true;
}

// Expects an entry that passed CheckEntry, because the casts here would cut off larger values
// silently.
void WriteEntry(TWriter& w, const TSoundPackEntry& entry) {
    w.U16(static_cast<std::uint16_t>(entry.Name.size()));
    w.Bytes(entry.Name.data(), entry.Name.size());
    w.U8(entry.Looped ? kFlagLooped : 0);
    w.U32(static_cast<std::uint32_t>(entry.SampleRate));
    w.U8(static_cast<std::uint8_t>(entry.Channels));
    w.U32(static_cast<std::uint32_t>(entry.Samples.size() / static_cast<std::size_t>(entry.Channels)));
    // The cast keeps the bit pattern: -2 becomes 0xFFFE, and ReadEntry's cast turns it back into
    // -2.
    for (std::int16_t s : entry.Samples) w.U16(static_cast<std::uint16_t>(s));
}

// On failure the entry may be partly filled, so the caller must throw it away.
bool ReadEntry(TReader& r, TSoundPackEntry& entry) {
    std::uint16_t nameLength = 0;
    if (!r.U16(nameLength)) return false;
    // Sized before the bytes are known to be there, but a 16-bit length limits this to 65,535
    // bytes.
    entry.Name.resize(nameLength);
    if (!r.Bytes(entry.Name.data(), nameLength)) return false;
    std::uint8_t flags = 0, channels = 0;
    std::uint32_t rate = 0, frames = 0;
    if (!r.U8(flags) || !r.U32(rate) || !r.U8(channels) || !r.U32(frames)) return false;
    if (channels != 1 && channels != 2) return false;
    if (!SourceRateValid(rate)) return false;
    // Needs 64 bits: 0x80000000 stereo frames would come to 0 samples in 32 bits and pass the
    // check below.
    const std::uint64_t sampleCount = std::uint64_t(frames) * channels;
    if (sampleCount * 2 > r.Remaining()) return false;
    entry.Looped = (flags & kFlagLooped) != 0;
    entry.SampleRate = static_cast<int>(rate);
    entry.Channels = channels;
    entry.Samples.resize(static_cast<std::size_t>(sampleCount));
    for (std::int16_t& s : entry.Samples) {
        std::uint16_t raw = 0;
        // The result needs no test, as the length check above covers all the samples.
        r.U16(raw);
        s = static_cast<std::int16_t>(raw);
    }
    return true;
}

} // namespace

bool SaveSoundPack(const std::string& path, const std::vector<TSoundPackEntry>& entries, std::string* error) {
    TWriter w;
    w.Bytes(kMagic, sizeof kMagic);
    w.U32(kVersion);
    w.U32(static_cast<std::uint32_t>(entries.size()));
    for (const TSoundPackEntry& entry : entries) {
        // A bad entry ends the save before the file is opened, so an existing pack at that path is
        // not truncated.
        if (!CheckEntry(entry, error)) return false;
        WriteEntry(w, entry);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot create " + path);
    const auto& bytes = w.Result();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the test below also catches a write that fails only
    // then.
    out.close();
    if (!out) return Fail(error, "cannot write " + path);
    return true;
}

bool LoadSoundPack(const std::string& path, std::vector<TSoundPackEntry>& entries) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    TReader r(bytes);
    char magic[4] = {};
    std::uint32_t version = 0, count = 0;
    if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
    if (!r.U32(version) || version != kVersion || !r.U32(count)) return false;
    std::vector<TSoundPackEntry> loaded;
    // The count is not used to reserve memory: if it claims more entries than the file holds, the
    // first read past the data fails. A count of 0 is valid, and such a pack is just the 12 header
    // bytes.
    for (std::uint32_t i = 0; i < count; ++i) {
        TSoundPackEntry entry;
        if (!ReadEntry(r, entry)) return false;
        loaded.push_back(std::move(entry));
    }
    // Leftover bytes mean the count and the data disagree, so the pack is refused as a whole.
    if (r.Remaining() != 0) return false;
    // The caller's list is touched only here, after the last check, so a false return leaves it as
    // it was.
    entries = std::move(loaded);
    return true;
}

} // namespace plat
