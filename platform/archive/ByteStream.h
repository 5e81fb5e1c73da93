// Little-endian field-by-field reading and writing of our file records, so a layout is the
// same on every compiler and a short or hostile file can never be read past its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class TByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Raw(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Every read checks the bytes left; after the first failed read the reader stays failed and
// gives zeros, so a parser can read a whole header and test Ok() once.
class TByteReader {
public:
    explicit TByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    std::size_t Left() const { return ok_ ? bytes_.size() - pos_ : 0; }
    bool AtEnd() const { return ok_ && pos_ == bytes_.size(); }

    std::uint8_t U8() {
        const auto field = Take(1);
        return field.empty() ? 0 : field[0];
    }
    std::uint32_t U32() {
        const auto field = Take(4);
        if (field.empty()) return 0;
        return std::uint32_t(field[0]) | std::uint32_t(field[1]) << 8 | std::uint32_t(field[2]) << 16 |
               std::uint32_t(field[3]) << 24;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::span<const std::uint8_t> Raw(std::size_t count) { return Take(count); }
    std::string Text(std::size_t count) {
        const auto field = Take(count);
        return std::string(field.begin(), field.end());
    }

private:
    std::span<const std::uint8_t> Take(std::size_t count) {
        if (!ok_ || count > bytes_.size() - pos_) {
            ok_ = false;
            return {};
        }
        const auto field = bytes_.subspan(pos_, count);
        pos_ += count;
        return field;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace plat
