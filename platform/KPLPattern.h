#pragma once
#include <cstdint>
#include <memory>

#include "KPLPixels.h"

// A fill: solid with three levels (0 white .. 255 black, kept in 16-bit
// fields laid out like a KPLColor), or a tile repeated from the origin.
class KPLPattern {
public:
    KPLPattern() = default;
    ~KPLPattern() { Reset(); }
    KPLPattern(const KPLPattern &) = delete;
    KPLPattern &operator=(const KPLPattern &) = delete;

    void SetWhite() { SetLevel(0); }
    void SetGray25() { SetLevel(150); }
    void SetGray50() { SetLevel(200); }
    void SetGray75() { SetLevel(225); }
    void SetBlack() { SetLevel(255); }

    // The XPM picture of a pixmap resource id as the tile; on failure the
    // pattern stays solid.
    void Load(int16_t id);
    // A tiled pattern drops its tile and keeps its levels; a solid one gets
    // all levels 0.
    void Reset();

    uint8_t isPixmap = 0;
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    std::shared_ptr<KPLPixels> tile;

private:
    void SetLevel(uint16_t level);
};
