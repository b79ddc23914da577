#include "KPLPixels.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include <sys/mman.h>

namespace {
size_t sLimit = 0;
// Pictures may be read on a worker thread (KPLReadXpmAhead).
std::atomic<size_t> sInUse{0};

size_t BytesFor(int width, int height)
{
    return static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
}

// The clip mask's bits for pixels x .. x + 63 of row y of the target.
uint64_t ClipBits(const KPLClip &clip, int x, int y)
{
    return clip.mask->Fetch64(x - clip.x, y - clip.y);
}
} // namespace

void KPLSetPixelMemoryLimit(size_t bytes)
{
    sLimit = bytes;
}

size_t KPLPixelMemoryInUse()
{
    return sInUse;
}

// Window-sized buffers and the card sheets are megabytes each, and touching
// fresh memory page by page was most of what start-up spent on them; large
// buffers therefore ask for huge pages where the system gives them on request.
namespace PixelMemory {
constexpr size_t kLarge = size_t(1) << 20;

uint32_t *Take(size_t bytes)
{
    if (bytes < kLarge)
        return static_cast<uint32_t *>(std::calloc(std::max<size_t>(bytes, 1), 1));
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    ::madvise(p, bytes, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    // The pages are made (and cleared by the system) on another processor
    // while this one goes on; a buffer drawn on before that only takes its
    // pages itself. Populating never changes what memory holds, so it is
    // harmless even should the buffer be gone and the range reused meanwhile.
    try {
        std::thread([p, bytes] {
            // A huge page at a time, so the memory map is never held for long.
            constexpr size_t kStep = size_t(2) << 20;
            auto *at = static_cast<char *>(p);
            for (size_t done = 0; done < bytes; done += kStep)
                if (::madvise(at + done, std::min(kStep, bytes - done), MADV_POPULATE_WRITE) != 0)
                    break;
        }).detach();
    } catch (const std::system_error &) {
    }
#endif
    return static_cast<uint32_t *>(p);
}

void Return(uint32_t *p, size_t bytes)
{
    if (bytes < kLarge || !p)
        return;
    // Without the advice a page drawn on afterwards would come back as a
    // whole huge page.
    ::madvise(p, bytes, MADV_NOHUGEPAGE);
    ::madvise(p, bytes, MADV_DONTNEED);
}

void Give(uint32_t *p, size_t bytes)
{
    if (bytes < kLarge)
        std::free(p);
    else if (p)
        ::munmap(p, bytes);
}
} // namespace PixelMemory

void KPLPixels::Release::operator()(uint32_t *p) const
{
    PixelMemory::Give(p, bytes);
}

KPLPixels::KPLPixels(int width, int height)
    : width_(width), height_(height),
      data_(PixelMemory::Take(BytesFor(width, height)), Release{BytesFor(width, height)})
{
    if (!data_)
        throw std::bad_alloc();
    sInUse += BytesFor(width_, height_);
}

KPLPixels::~KPLPixels()
{
    sInUse -= BytesFor(width_, height_);
}

std::shared_ptr<KPLPixels> KPLPixels::Create(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (sLimit && sInUse + BytesFor(width, height) > sLimit)
        return nullptr;
    try {
        return std::shared_ptr<KPLPixels>(new KPLPixels(width, height));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

std::shared_ptr<KPLPixels> KPLPixels::Resized(int width, int height) const
{
    auto out = Create(width, height);
    if (!out)
        return nullptr;
    int w = std::min(width_, out->width_), h = std::min(height_, out->height_);
    for (int y = 0; y < h; ++y)
        std::memcpy(out->Row(y), Row(y), static_cast<size_t>(w) * sizeof(uint32_t));
    return out;
}

void KPLPixels::ReturnMemory()
{
    PixelMemory::Return(data_.get(), BytesFor(width_, height_));
}

namespace KPLBlit {

void FillSpan(KPLPixels &dst, const KPLClip &clip, const KPLFill &fill, int y, int x0, int x1)
{
    if (y < 0 || y >= dst.Height())
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, dst.Width());
    if (x0 >= x1)
        return;
    uint32_t *row = dst.Row(y);
    const uint32_t *tileRow = nullptr;
    int tw = 0;
    if (fill.tile) {
        if (fill.tile->Width() <= 0 || fill.tile->Height() <= 0)
            return;
        tw = fill.tile->Width();
        tileRow = fill.tile->Row(y % fill.tile->Height());
    }
    for (int x = x0; x < x1;) {
        uint64_t bits = clip.mask ? ClipBits(clip, x, y) : ~uint64_t{0};
        int end = std::min(x + 64, x1);
        // Whole runs open to the clip are filled at once: a window-sized
        // fill pixel by pixel took milliseconds.
        const uint64_t run = end - x == 64 ? ~uint64_t{0} : (uint64_t{1} << (end - x)) - 1;
        if ((bits & run) == 0) {
            x = end;
            continue;
        }
        if ((bits & run) == run && !tileRow) {
            std::fill(row + x, row + end, fill.pixel);
            x = end;
            continue;
        }
        for (int i = 0; x < end; ++x, ++i)
            if ((bits >> i) & 1u)
                row[x] = tileRow ? tileRow[x % tw] : fill.pixel;
    }
}

void FillRect(KPLPixels &dst, const KPLClip &clip, const KPLFill &fill, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    int y0 = std::max(y, 0), y1 = std::min(y + h, dst.Height());
    for (int row = y0; row < y1; ++row)
        FillSpan(dst, clip, fill, row, x, x + w);
}

void SetPixel(KPLPixels &dst, const KPLClip &clip, const KPLFill &fill, int x, int y)
{
    FillSpan(dst, clip, fill, y, x, x + 1);
}

void Copy(KPLPixels &dst, const KPLClip &clip, const KPLPixels &src, int sx, int sy, int dx, int dy, int w,
          int h)
{
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min({w, src.Width() - sx, dst.Width() - dx});
    h = std::min({h, src.Height() - sy, dst.Height() - dy});
    if (w <= 0 || h <= 0)
        return;
    if (&src == &dst) {
        // Overlapping areas of one buffer: copy from a snapshot.
        auto aside = KPLPixels::Create(w, h);
        if (!aside)
            return;
        Copy(*aside, KPLClip{}, src, sx, sy, 0, 0, w, h);
        Copy(dst, clip, *aside, 0, 0, dx, dy, w, h);
        return;
    }
    for (int r = 0; r < h; ++r) {
        const uint32_t *s = src.Row(sy + r) + sx;
        uint32_t *d = dst.Row(dy + r) + dx;
        if (!clip.mask) {
            std::memcpy(d, s, static_cast<size_t>(w) * sizeof(uint32_t));
            continue;
        }
        for (int i = 0; i < w;) {
            uint64_t bits = ClipBits(clip, dx + i, dy + r);
            int end = std::min(i + 64, w);
            if (bits == ~uint64_t{0} && end - i == 64) {
                std::memcpy(d + i, s + i, 64 * sizeof(uint32_t));
                i = end;
                continue;
            }
            for (int k = 0; i < end; ++i, ++k)
                if ((bits >> k) & 1u)
                    d[i] = s[i];
        }
    }
}

} // namespace KPLBlit

void StretchBlit(KPLPixels &dst, const KPLClip &clip, const KPLPixels &src, int srcTop, int srcLeft,
                 int srcWidth, int srcHeight, int dstTop, int dstLeft, int dstWidth, int dstHeight)
{
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return;
    std::shared_ptr<KPLPixels> aside;
    const KPLPixels *from = &src;
    if (&src == &dst) {
        // Reading and writing one buffer: scale from a copy of the source area.
        aside = KPLPixels::Create(srcWidth, srcHeight);
        if (!aside)
            return;
        KPLBlit::Copy(*aside, KPLClip{}, src, srcLeft, srcTop, 0, 0, srcWidth, srcHeight);
        from = aside.get();
        srcLeft = srcTop = 0;
    }
    // Source column of every destination column, by the error term.
    std::vector<int> columns(static_cast<size_t>(dstWidth));
    int eh = srcWidth - dstWidth, sxIndex = srcLeft;
    for (int i = 0; i < dstWidth; ++i) {
        columns[i] = sxIndex;
        while (eh >= 0) {
            eh -= dstWidth;
            ++sxIndex;
        }
        eh += srcWidth;
    }
    // Without a mask, a row taken from the same source row as the row above
    // it is a copy of that row (most rows of an enlargement).
    const bool columnsInside = srcLeft >= 0 && srcLeft + srcWidth <= from->Width();
    int lastY = -2, lastSource = -1;
    int ev = srcHeight - dstHeight, syIndex = srcTop;
    for (int j = 0; j < dstHeight; ++j) {
        int y = dstTop + j;
        if (y >= 0 && y < dst.Height() && syIndex >= 0 && syIndex < from->Height()) {
            const uint32_t *s = from->Row(syIndex);
            uint32_t *d = dst.Row(y);
            int x0 = std::max(dstLeft, 0), x1 = std::min(dstLeft + dstWidth, dst.Width());
            if (!clip.mask && columnsInside && syIndex == lastSource && y == lastY + 1) {
                if (x1 > x0)
                    std::memcpy(d + x0, dst.Row(lastY) + x0, static_cast<size_t>(x1 - x0) * sizeof *d);
            } else {
                for (int x = x0; x < x1;) {
                    uint64_t bits = clip.mask ? ClipBits(clip, x, y) : ~uint64_t{0};
                    int end = std::min(x + 64, x1);
                    for (int k = 0; x < end; ++x, ++k) {
                        int sc = columns[x - dstLeft];
                        if (((bits >> k) & 1u) && sc >= 0 && sc < from->Width())
                            d[x] = s[sc];
                    }
                }
            }
            lastY = y;
            lastSource = syIndex;
        }
        while (ev >= 0) {
            ev -= dstHeight;
            ++syIndex;
        }
        ev += srcHeight;
    }
}
