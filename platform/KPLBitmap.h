#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A 1-bit picture: region bits and picture masks. Bit x of a row lives in
// word x / 64 at bit x % 64. Every operation is clipped to the bitmap.
class KPLBitmap {
public:
    enum class Op { Copy, Or, And, AndInverted };

    KPLBitmap(int width, int height); // all bits clear

    int Width() const { return width_; }
    int Height() const { return height_; }

    bool Get(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return false;
        return (Row(y)[x >> 6] >> (x & 63)) & 1u;
    }
    void Set(int x, int y, bool on);
    void Fill(int x, int y, int w, int h, bool on);
    void Clear() { Fill(0, 0, width_, height_, false); }

    // dest(dx.., dy..) op= src(sx.., sy..) over w by h; the parts that fall
    // outside either bitmap are left alone.
    void Combine(const KPLBitmap &src, int sx, int sy, int dx, int dy, int w, int h, Op op);

    // Clears every bit whose x + y + phase is even within (0, 0, w, h).
    void Stipple(int w, int h, int phase = 0);

    // 64 bits of row y starting at bit x (bits outside the bitmap read 0).
    uint64_t Fetch64(int x, int y) const;

    const uint64_t *Row(int y) const { return words_.data() + static_cast<size_t>(y) * stride_; }
    uint64_t *Row(int y) { return words_.data() + static_cast<size_t>(y) * stride_; }

private:
    int width_;
    int height_;
    int stride_; // words per row
    std::vector<uint64_t> words_;
};
