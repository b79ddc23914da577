#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "KPLBitmap.h"

// A client-side picture of 32-bit pixels (0x00RRGGBB), rows top to bottom.
class KPLPixels {
public:
    // Null when the memory cannot be had (see KPLSetPixelMemoryLimit).
    static std::shared_ptr<KPLPixels> Create(int width, int height);

    KPLPixels(const KPLPixels &) = delete;
    KPLPixels &operator=(const KPLPixels &) = delete;
    ~KPLPixels();

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t *Row(int y) { return data_.get() + static_cast<size_t>(y) * width_; }
    const uint32_t *Row(int y) const { return data_.get() + static_cast<size_t>(y) * width_; }
    uint32_t Get(int x, int y) const { return Row(y)[x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t *Data() { return data_.get(); }

    // A copy of another size keeping the top-left part (the rest black); null
    // when the memory cannot be had.
    std::shared_ptr<KPLPixels> Resized(int width, int height) const;

    // Gives a large buffer's memory back to the system, page by page as it
    // was taken again, without huge pages; the pixels are not kept (they read
    // as zero until drawn on). A small buffer keeps its memory and pixels.
    void ReturnMemory();

private:
    KPLPixels(int width, int height);
    int width_;
    int height_;
    // Zero pixels to begin with, from fresh pages that are neither cleared
    // nor touched until drawn on (see PixelMemory in the source).
    struct Release {
        size_t bytes = 0;
        void operator()(uint32_t *p) const;
    };
    std::unique_ptr<uint32_t[], Release> data_;
};

// Caps the bytes that all live pixel buffers may hold together, so that a
// shortage can be met the way a full server met it (0: no cap).
void KPLSetPixelMemoryLimit(size_t bytes);
size_t KPLPixelMemoryInUse();

// Where a drawing may touch: pixel (x, y) only when the mask, placed with its
// top-left at (x, y) of the target, has the bit set. No mask: everywhere.
struct KPLClip {
    std::shared_ptr<const KPLBitmap> mask;
    int x = 0;
    int y = 0;

    bool Allows(int px, int py) const { return !mask || mask->Get(px - x, py - y); }
};

// What a fill paints: a solid pixel, or a tile repeated from the target's origin.
struct KPLFill {
    uint32_t pixel = 0;
    std::shared_ptr<const KPLPixels> tile;
};

namespace KPLBlit {
// Every operation is clipped to both buffers and to the clip; zero or
// negative sizes draw nothing.
void FillSpan(KPLPixels &dst, const KPLClip &clip, const KPLFill &fill, int y, int x0, int x1);
void FillRect(KPLPixels &dst, const KPLClip &clip, const KPLFill &fill, int x, int y, int w, int h);
void SetPixel(KPLPixels &dst, const KPLClip &clip, const KPLFill &fill, int x, int y);
void Copy(KPLPixels &dst, const KPLClip &clip, const KPLPixels &src, int sx, int sy, int dx, int dy, int w,
          int h);
} // namespace KPLBlit

// Nearest-neighbour scaled copy: destination pixel i takes source pixel
// floor(i * srcWidth / dstWidth) on each axis, stepped with integer error
// terms. Destination pixels whose source lies outside the source buffer are
// left alone.
void StretchBlit(KPLPixels &dst, const KPLClip &clip, const KPLPixels &src, int srcTop, int srcLeft,
                 int srcWidth, int srcHeight, int dstTop, int dstLeft, int dstWidth, int dstHeight);
