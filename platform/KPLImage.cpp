/*
 * Fills images with blank or XPM pixels and converts pixels to pixbufs for toolkit widgets.
 * Loading by id first finds a path, then goes through LoadFromFile, which replaces pixels, mask
 * and bounds together. AllocateBits takes its size from bounds, so Init or a load has to set them
 * first.
 */
#include "KPLImage.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "KPLUtilities.h"
#include "KPLXpm.h"

void KPLImage::Init(void *, int16_t width, int16_t height, int16_t)
{
    bounds = KPLRect{0, 0, height, width};
}

void KPLImage::AllocateBits()
{
    DisposeBits();
    pixels = KPLPixels::Create(bounds.Width(), bounds.Height());
    if (!pixels) {
        VDebugStr("Couldn't allocate bits");
        SetErrorCode(-108);
        return;
    }
    ownsBits = 1;
}

void KPLImage::DisposeBits()
{
    // Bits put here from outside, with ownsBits at 0, stay. The reset drops only this image's
    // share, so a view holding the same buffer keeps it.
    if (ownsBits) {
        pixels.reset();
        mask.reset();
    }
    ownsBits = 0;
}

void KPLImage::LoadFromFile(const char *path)
{
    DisposeBits();
    std::shared_ptr<KPLPixels> loaded;
    std::shared_ptr<KPLBitmap> loadedMask;
    if (!KPLReadXpm(path, &loaded, &loadedMask)) {
        VDebugStr("error loading image %s", path ? path : "(no name)");
        bounds = KPLRect{};
        return;
    }
    pixels = std::move(loaded);
    mask = std::move(loadedMask);
    // Edges go top, left, bottom, right: a picture 640 wide and 480 high gives {0, 0, 480, 640}.
    bounds = KPLRect{0, 0, static_cast<int16_t>(pixels->Height()), static_cast<int16_t>(pixels->Width())};
    ownsBits = 1;
}

void KPLImage::Load(int16_t, int16_t id)
{
    std::string path;
    if (!KPLPicturePath(id, &path)) {
        // Unknown id: the same quiet failure as an unreadable file.
        DisposeBits();
        VDebugStr("error loading image %d", id);
        bounds = KPLRect{};
        return;
    }
    LoadFromFile(path.c_str());
}

void KPLReadPicturesAhead(std::initializer_list<int16_t> ids)
{
    std::vector<std::string> paths;
    for (int16_t id : ids) {
        std::string path;
        if (KPLPicturePath(id, &path))
            paths.push_back(std::move(path));
    }
    KPLReadXpmAhead(paths);
}

KPLPicture::KPLPicture() : frame{0, 0, 1, 1} {}

void KPLPicture::Load(int16_t id)
{
    KPLImage::Load(16, id);
    // Copied after a failed load too: frame is then all zero, not the initial {0, 0, 1, 1}.
    frame = bounds;
}

void KPLPicture::LoadFromFile(const char *path)
{
    KPLImage::LoadFromFile(path);
    frame = bounds;
}

GdkPixbuf *LoadPixmap(int id, bool withMask)
{
    std::string path;
    std::shared_ptr<KPLPixels> pixels;
    std::shared_ptr<KPLBitmap> mask;
    if (!KPLPicturePath(static_cast<int16_t>(id), &path) || !KPLReadXpm(path.c_str(), &pixels, &mask))
        return nullptr;
    return KPLPixbufOf(*pixels, withMask ? mask.get() : nullptr);
}

GdkPixbuf *KPLPixbufOf(const KPLPixels &pixels, const KPLBitmap *mask)
{
    const int w = pixels.Width(), h = pixels.Height();
    if (w <= 0 || h <= 0)
        return nullptr;
    GdkPixbuf *pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, mask != nullptr, 8, w, h);
    if (!pixbuf)
        return nullptr;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
    guchar *data = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < h; ++y) {
        // Rows may be padded, so each start comes from the stride, not from where the last row
        // ended.
        guchar *out = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x, out += channels) {
            uint32_t p = pixels.Get(x, y);
            // Red sits in bits 16 to 23: 0x123456 is written as 0x12, 0x34, 0x56.
            out[0] = static_cast<guchar>(p >> 16);
            out[1] = static_cast<guchar>(p >> 8);
            out[2] = static_cast<guchar>(p);
            // Without a mask a pixel has three channels, and out[3] would be the next pixel's red.
            if (mask)
                out[3] = mask->Get(x, y) ? 255 : 0;
        }
    }
    return pixbuf;
}
