// Basic value types shared by the platform layer and the game: rectangles, points, colours, key presses.
#pragma once

#include <array>
#include <cstdint>

namespace plat {

// 0xAABBGGRR: alpha in the top byte, red in the lowest.
using TColor = std::uint32_t;

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// A rectangle from position and size: (X, Y, X + W, Y + H).
constexpr TRect Bounds(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return {x, y, x + w, y + h};
}

struct TPointF {
    double X = 0;
    double Y = 0;
};

// The keys that went down between two input samples, by scan code, in the order they went down;
// auto-repeat is no press. A key pressed and released between two samples is here, though the
// sampled state of the keys never showed it down.
struct TKeyPresses {
    static constexpr int kMost = 32; // more than any hands press in one tick
    std::array<std::uint8_t, kMost> Codes{};
    int Count = 0;

    void Add(int code) {
        if (Count >= kMost || code <= 0 || code > 255) return;
        Codes[static_cast<std::size_t>(Count++)] = static_cast<std::uint8_t>(code);
    }
};

// Corners in the order top-left, top-right, bottom-right, bottom-left.
using TQuad = std::array<TPointF, 4>;
using TColor4 = std::array<TColor, 4>;

constexpr TColor4 Color4(TColor c) {
    return {c, c, c, c};
}

constexpr std::uint8_t RedOf(TColor c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GreenOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 16);
}
constexpr std::uint8_t AlphaOf(TColor c) {
    return static_cast<std::uint8_t>(c >> 24);
}
constexpr TColor MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16 | TColor(a) << 24;
}

} // namespace plat
