#pragma once
#include <cstdint>

// 16-bit channels, 0 to 65535.
struct KPLColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    friend bool operator==(const KPLColor &, const KPLColor &) = default;
};

// The 24-bit true-colour pixel of a colour: the top 8 bits of each channel,
// as 0x00RRGGBB (also cairo's RGB24 layout).
constexpr uint32_t KPLPixelOf(const KPLColor &c)
{
    return (static_cast<uint32_t>(c.red >> 8) << 16) | (static_cast<uint32_t>(c.green >> 8) << 8) |
           static_cast<uint32_t>(c.blue >> 8);
}

constexpr uint32_t KPLPixelOf(uint8_t r, uint8_t g, uint8_t b)
{
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}
