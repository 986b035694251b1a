/*
 * Holds an RGBA color as four floats and converts it to and from 8-bit channels. Values outside
 * 0..1 are stored as given and clamped only when read as bytes.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// RGBA, 0..1 floats.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // "#rrggbb" or "#rrggbbaa" (the leading '#' is optional).
    static std::optional<Color> fromHex(std::string_view hex);
    static constexpr Color rgb8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    uint8_t r8() const { return to8(r); }
    uint8_t g8() const { return to8(g); }
    uint8_t b8() const { return to8(b); }
    uint8_t a8() const { return to8(a); }

    bool operator==(const Color&) const = default;

private:
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5, then 128. The early returns
    // keep out-of-range values away from the cast.
    static uint8_t to8(float v) {
        if (v <= 0) return 0;
        if (v >= 1) return 255;
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
};

}  // namespace engine
