/*
 * Encodes a TModule as the bytes of a tracker module. EncodeModule first checks the title,
 * channels, orders and samples, then writes the header, the patterns and the sample data in the
 * order the format fixes. Cells and pattern shapes are checked while they are written. All output
 * goes through one byte buffer, which is handed out at the very end, so a failed check leaves no
 * partial result.
 */
#include "tools/mkdata/ModuleWriter.h"

#include <algorithm>
#include <stdexcept>

namespace mkdata {

namespace {

// Amiga periods of the three standard octaves; trackers read notes outside them unevenly.
constexpr std::array<int, 36> kPeriods = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                          428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// The header stores a sample's length as a 16-bit count of two-byte words, which caps it at 65,535
// words.
constexpr std::size_t kMaxSampleBytes = 2 * 65535;

class TByteOut {
public:
    // Keeps the low eight bits, so signed sample values come out in two's complement: -1 is
    // written as 255.
    void Byte(int value) { bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF)); }
    // Module words are big-endian, as on the machine the format came from.
    void WordBE(int value) {
        // 300 is written as 1 and then 44.
        Byte(value >> 8);
        Byte(value);
    }
    void Text(const std::string& text, std::size_t width) {
        // Fields have a fixed width: short text is padded with zeros and longer text would be cut,
        // which is why lengths are checked beforehand.
        for (std::size_t i = 0; i < width; ++i) Byte(i < text.size() ? text[i] : 0);
    }
    // Empties the writer by moving its bytes out, so it has to be the last call.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

void Require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("module: " + what);
}

// Lengths and loop points must be even because the header stores them halved, and an odd value
// would lose a byte.
void CheckSample(const TModuleSample& sample) {
    Require(sample.Name.size() <= 22, "sample name too long: " + sample.Name);
    Require(sample.Data.size() % 2 == 0 && sample.Data.size() <= kMaxSampleBytes,
            "sample length must be even and fit a word count: " + sample.Name);
    Require(sample.Volume >= 0 && sample.Volume <= 64, "sample volume out of range: " + sample.Name);
    // A loop length of 2 is one word, the format's way of saying no loop, so the loop points are
    // then left unchecked.
    const bool loops = sample.LoopLength > 2;
    Require(!loops || (sample.LoopStart % 2 == 0 && sample.LoopLength % 2 == 0 &&
                       static_cast<std::size_t>(sample.LoopStart + sample.LoopLength) <= sample.Data.size()),
            "sample loop outside the sample: " + sample.Name);
}

// Writes 30 bytes in both branches. Unused slots need them too, since what follows sits at a fixed
// offset.
void WriteSampleHeader(TByteOut& out, const TModuleSample* sample) {
    if (!sample) {
        out.Text("", 22);
        out.WordBE(0);
        out.Byte(0);
        out.Byte(0);
        out.WordBE(0);
        out.WordBE(1);
        return;
    }
    const bool loops = sample->LoopLength > 2;
    out.Text(sample->Name, 22);
    out.WordBE(static_cast<int>(sample->Data.size() / 2));
    out.Byte(0); // finetune
    out.Byte(sample->Volume);
    out.WordBE(loops ? sample->LoopStart / 2 : 0);
    out.WordBE(loops ? sample->LoopLength / 2 : 1);
}

// Packs a cell into four bytes, with the sample number split over the first and third. Note 0
// (period 856, hex 358) with sample 17, effect 12 and parameter 32 gives hex 13 58 1C 20.
void WriteCell(TByteOut& out, const TModuleCell& cell, int sampleCount) {
    Require(cell.Note == kNoNote || (cell.Note >= 0 && cell.Note < 36), "note out of range");
    Require(cell.Sample >= 0 && cell.Sample <= sampleCount, "cell names a missing sample");
    Require(cell.Effect >= 0 && cell.Effect < 16 && cell.Param >= 0 && cell.Param < 256,
            "effect out of range");
    // Period 0 means that no note starts in this cell.
    const int period = cell.Note == kNoNote ? 0 : kPeriods[static_cast<std::size_t>(cell.Note)];
    out.Byte((cell.Sample & 0xF0) | (period >> 8));
    out.Byte(period);
    out.Byte(((cell.Sample & 0x0F) << 4) | cell.Effect);
    out.Byte(cell.Param);
}

void WritePattern(TByteOut& out, const TModulePattern& pattern, int channels, int sampleCount) {
    // The file stores no row or channel counts per pattern, so a wrong shape would shift
    // everything after it. Six channels take 64 * 6 * 4 = 1536 bytes.
    Require(pattern.Rows.size() == kModuleRows, "a pattern has 64 rows");
    for (const auto& row : pattern.Rows) {
        Require(row.size() == static_cast<std::size_t>(channels), "a row has one cell per channel");
        for (const TModuleCell& cell : row) WriteCell(out, cell, sampleCount);
    }
}

std::string ChannelTag(int channels) {
    // The tag must be four characters, which holds for the one-digit channel counts that
    // EncodeModule accepts.
    return channels == 4 ? "M.K." : std::to_string(channels) + "CHN";
}

} // namespace

int NotePeriod(int note) {
    // A note outside 0..35, kNoNote included, throws std::out_of_range.
    return kPeriods.at(static_cast<std::size_t>(note));
}

TModulePattern EmptyPattern(int channels) {
    return {std::vector<std::vector<TModuleCell>>(
        kModuleRows, std::vector<TModuleCell>(static_cast<std::size_t>(channels)))};
}

std::vector<std::uint8_t> EncodeModule(const TModule& module) {
    Require(module.Title.size() <= 20, "title too long");
    Require(module.Channels == 4 || module.Channels == 6 || module.Channels == 8, "4, 6 or 8 channels");
    Require(module.Samples.size() <= kModuleSampleSlots, "at most 31 samples");
    Require(!module.Orders.empty() && module.Orders.size() <= 128, "1 to 128 orders");
    // Checked before the highest order is used as a pattern count and index further down.
    for (int order : module.Orders) {
        Require(order >= 0 && static_cast<std::size_t>(order) < module.Patterns.size(),
                "order names no pattern");
    }
    for (const TModuleSample& sample : module.Samples) CheckSample(sample);

    TByteOut out;
    out.Text(module.Title, 20);
    for (int slot = 0; slot < kModuleSampleSlots; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        WriteSampleHeader(out, index < module.Samples.size() ? &module.Samples[index] : nullptr);
    }
    out.Byte(static_cast<int>(module.Orders.size()));
    out.Byte(127); // the customary restart byte; players loop to the first order
    // The order table always has 128 entries; the count written above tells how many are in use.
    for (std::size_t i = 0; i < 128; ++i) out.Byte(i < module.Orders.size() ? module.Orders[i] : 0);
    out.Text(ChannelTag(module.Channels), 4);
    // Every stored pattern up to the highest one the orders use is written, or the samples
    // that follow would be read from the wrong place.
    const int patternCount = *std::max_element(module.Orders.begin(), module.Orders.end()) + 1;
    // Cells may refer to the samples given, not to the empty slots up to 31.
    const int sampleCount = static_cast<int>(module.Samples.size());
    for (int p = 0; p < patternCount; ++p) {
        WritePattern(out, module.Patterns[static_cast<std::size_t>(p)], module.Channels, sampleCount);
    }
    // Sample data follows in slot order with nothing between, so a reader finds each one by adding
    // up the lengths in the headers.
    for (const TModuleSample& sample : module.Samples) {
        for (std::int8_t value : sample.Data) out.Byte(value);
    }
    return out.Take();
}

} // namespace mkdata
