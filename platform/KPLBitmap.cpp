/*
 * Stores a 1-bit picture in 64-bit words, row after row, and changes it a word at a time where it
 * can. The area operations clip first, then use BitRange masks so that bits outside the area keep
 * their values. Combine reads its source through Fetch64, which realigns bits from any start, so
 * source and destination need not share word boundaries. The operations here set no bit beyond the
 * row's width, and Fetch64 relies on that.
 */
#include "KPLBitmap.h"

#include <algorithm>

namespace {
// Bits [from, to) of a 64-bit word, 0 <= from < to <= 64.
uint64_t BitRange(int from, int to)
{
    // Shifting a 64-bit value by 64 is undefined, so a full upper end has its own case.
    // BitRange(2, 5) is 0b11111 without 0b11, which leaves 0b11100.
    uint64_t high = to >= 64 ? ~uint64_t{0} : ((uint64_t{1} << to) - 1);
    uint64_t low = (uint64_t{1} << from) - 1;
    return high & ~low;
}
} // namespace

KPLBitmap::KPLBitmap(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), stride_((width_ + 63) / 64),
      words_(static_cast<size_t>(stride_) * height_, 0)
{
}

void KPLBitmap::Set(int x, int y, bool on)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint64_t bit = uint64_t{1} << (x & 63);
    if (on)
        Row(y)[x >> 6] |= bit;
    else
        Row(y)[x >> 6] &= ~bit;
}

void KPLBitmap::Fill(int x, int y, int w, int h, bool on)
{
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + std::max(w, 0), width_), y1 = std::min(y + std::max(h, 0), height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int row = y0; row < y1; ++row) {
        uint64_t *words = Row(row);
        // The last word is that of x1 - 1, as x1 is exclusive. Filling x 60 to 69 touches word 0
        // with bits [60, 64) and word 1 with bits [0, 6).
        for (int k = x0 >> 6; k <= (x1 - 1) >> 6; ++k) {
            int from = std::max(x0 - k * 64, 0), to = std::min(x1 - k * 64, 64);
            uint64_t m = BitRange(from, to);
            words[k] = on ? (words[k] | m) : (words[k] & ~m);
        }
    }
}

uint64_t KPLBitmap::Fetch64(int x, int y) const
{
    if (y < 0 || y >= height_ || x >= width_ || x <= -64)
        return 0;
    const uint64_t *words = Row(y);
    auto word = [&](int k) -> uint64_t { return (k >= 0 && k < stride_) ? words[k] : 0; };
    // A start left of the row counts from word -1, which reads 0. For x = -3 the shift is 61, and
    // word 0 moves up by 3, so pixel 0 lands in bit 3.
    int k = x >= 0 ? x >> 6 : -1;
    int shift = x - k * 64; // 0..63
    uint64_t lo = word(k) >> shift;
    // With a shift of 0 the other half would need a shift by 64, so it is skipped.
    uint64_t hi = shift ? word(k + 1) << (64 - shift) : 0;
    uint64_t v = lo | hi;
    // Bits beyond the row's width are always zero in storage, so nothing to mask.
    return v;
}

void KPLBitmap::Combine(const KPLBitmap &src, int sx, int sy, int dx, int dy, int w, int h, Op op)
{
    // Clip the area to both bitmaps.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    // Both starts move together to keep the pixels paired: dx = -5, sx = 0, w = 20 becomes dx = 0,
    // sx = 5, w = 15.
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min({w, src.width_ - sx, width_ - dx});
    h = std::min({h, src.height_ - sy, height_ - dy});
    if (w <= 0 || h <= 0)
        return;
    // Rows are independent, but src and dest may be the same bitmap: walk
    // rows in the order that never reads a row already written.
    bool upwards = (&src == this) && dy > sy;
    for (int i = 0; i < h; ++i) {
        int r = upwards ? h - 1 - i : i;
        uint64_t *d = Row(dy + r);
        int firstWord = dx >> 6, lastWord = (dx + w - 1) >> 6;
        // Fetch every source chunk before writing when rows may alias.
        uint64_t chunks[64];
        uint64_t *buffer = chunks;
        std::vector<uint64_t> big;
        if (lastWord - firstWord + 1 > 64) {
            big.resize(lastWord - firstWord + 1);
            buffer = big.data();
        }
        // Fetches the source bits that line up with bit 0 of destination word k. With dx = 10 and
        // sx = 0 the first fetch starts at -10; the mask drops the bits before dx.
        for (int k = firstWord; k <= lastWord; ++k)
            buffer[k - firstWord] = src.Fetch64(sx + (k * 64 - dx), sy + r);
        for (int k = firstWord; k <= lastWord; ++k) {
            int from = std::max(dx - k * 64, 0), to = std::min(dx + w - k * 64, 64);
            uint64_t m = BitRange(from, to);
            uint64_t s = buffer[k - firstWord];
            switch (op) {
            case Op::Copy: d[k] = (d[k] & ~m) | (s & m); break;
            case Op::Or: d[k] |= s & m; break;
            case Op::And: d[k] &= s | ~m; break;
            case Op::AndInverted: d[k] &= ~(s & m); break;
            }
        }
    }
}

void KPLBitmap::Stipple(int w, int h, int phase)
{
    w = std::min(w, width_);
    h = std::min(h, height_);
    if (w <= 0 || h <= 0)
        return;
    constexpr uint64_t kEvenBits = 0x5555555555555555ull;
    for (int y = 0; y < h; ++y) {
        uint64_t *words = Row(y);
        // A word holds an even number of bits, so a bit's parity within its word is also the
        // parity of x. Row 0 with phase 0 loses pixels 0, 2, 4 and so on.
        uint64_t clear = ((y + phase) & 1) ? ~kEvenBits : kEvenBits; // x + y + phase even
        for (int k = 0; k <= (w - 1) >> 6; ++k) {
            uint64_t m = BitRange(0, std::min(w - k * 64, 64)) & clear;
            words[k] &= ~m;
        }
    }
}
