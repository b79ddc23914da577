#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "KPLBitmap.h"
#include "KPLGeometry.h"
#include "KPLPixels.h"

typedef struct _GdkPixbuf GdkPixbuf;

// A picture in client memory: its pixels, an optional 1-bit mask (set bits
// are drawn) and bounds with top = left = 0. The buffers are shared with the
// views that draw into them, so a view never draws into freed memory.
class KPLImage {
public:
    KPLImage() = default;
    ~KPLImage() { DisposeBits(); }
    KPLImage(const KPLImage &) = delete;
    KPLImage &operator=(const KPLImage &) = delete;

    // bounds := {0, 0, height, width}; bits and depth are not used.
    void Init(void *bits, int16_t width, int16_t height, int16_t depth);
    // New black pixels of the bounds' size. On failure there are no pixels
    // and -108 is recorded (SetErrorCode), so callers can step down.
    void AllocateBits();
    void DisposeBits();
    // XPM file; on failure no pixels and all-zero bounds.
    void LoadFromFile(const char *path);
    // The XPM file of a pixmap resource id (the depth is not used).
    void Load(int16_t depth, int16_t id);
    void GetFromScrap(int16_t) {}

    bool HasBits() const { return pixels != nullptr; }

    std::shared_ptr<KPLPixels> pixels;
    std::shared_ptr<KPLBitmap> mask;
    KPLRect bounds;
    int16_t ownsBits = 0;
};

// An image with the frame it is drawn from: {0, 0, 1, 1} until loaded.
class KPLPicture : public KPLImage {
public:
    KPLPicture();
    ~KPLPicture() { Reset(); }

    void Load(int16_t id);
    void LoadFromFile(const char *path);
    void Reset() { DisposeBits(); }
    void GetFromScrap() {}

    KPLRect frame;
};

// Path of the XPM file of a pixmap resource id: the pixmaps directory of the
// CD-ROM path when one is set, else of the data path. False when the resource
// text has no such picture.
bool KPLPicturePath(int16_t id, std::string *path);

// Starts reading the pictures of pixmap resource ids on a worker thread, in
// order (see KPLReadXpmAhead); unknown ids are left out.
void KPLReadPicturesAhead(std::initializer_list<int16_t> ids);

// For toolkit widgets: the picture of a pixmap resource id as a new pixbuf
// (with alpha from its mask when withMask), or null when it cannot be loaded.
// The caller owns the reference.
GdkPixbuf *LoadPixmap(int id, bool withMask = true);
// The pixels as a new pixbuf, with alpha from the mask when there is one.
GdkPixbuf *KPLPixbufOf(const KPLPixels &pixels, const KPLBitmap *mask = nullptr);
