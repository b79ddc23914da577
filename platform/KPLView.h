#pragma once
#include <cstdint>
#include <memory>

#include "KPLColor.h"
#include "KPLFocus.h"
#include "KPLGeometry.h"
#include "KPLImage.h"
#include "KPLPattern.h"
#include "KPLPixels.h"
#include "KPLRegion.h"

// A colour as a view holds it: the pixel it was given and its channels.
struct KPLViewColor {
    int32_t pixel = 0;
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

// The drawing state shared by a view's primitives.
struct KPLViewGC {
    bool tiled = false;                    // fill with the tile, else solid
    std::shared_ptr<const KPLPixels> tile; // from SetPattern
    uint32_t background = 0;               // from SetBackColor
    KPLClip clip;                          // a snapshot of the mask in force
};

// A drawing target: a pixel buffer, four colours, a clip-mask stack two deep,
// bounds and a visible flag. Everything drawn is clipped to the buffer and to
// the current clip.
class KPLView : public KPLFocus {
public:
    KPLView();
    ~KPLView() override;
    KPLView(const KPLView &) = delete;
    KPLView &operator=(const KPLView &) = delete;

    short Click(KPLPoint, unsigned long, short) override { return 0; }

    virtual void Draw(KPLLine *line);
    virtual void Draw(KPLImage *image, int16_t mode, KPLRect *src, KPLRect *dst);
    // Plain copy of src's size from a buffer, through the clip, no mask.
    virtual void Draw(const KPLPixels *pixels, int16_t mode, KPLRect *src, KPLRect *dst);
    virtual void Draw(KPLView *, int16_t, KPLRect *, KPLRect *) {}
    virtual void Draw(const char *text, int16_t, int16_t, int16_t);
    virtual void Draw(KPLPicture *picture, KPLRect *dst);
    virtual void Show();
    virtual void Hide();
    virtual void Draw();
    virtual void DoDraw();
    virtual void Move(int16_t h, int16_t v);
    virtual void Size(int16_t width, int16_t height);

    void Attach(KPLView *parent);

    // Colours and patterns.
    void SetUpBrushes(const KPLColor *c);
    void SetForeColor(const KPLColor *c) { SetUpBrushes(c); }
    void SetBackColor(const KPLColor *c);
    void SetForeColor(long index);
    void SetBackColor(long index);
    void SetPenSize(short size);
    void SetPattern(const KPLPattern *pattern);
    void SetPenMode(short) {}
    void SetBlend(unsigned short) {}
    void SetFont(const char *) {}
    void SetFontSize(short) {}
    void SetFontStyle(unsigned short) {}
    void Reset() {}
    void InitViewPort(void *, void **) {}
    int16_t GetTextWidth(const char *text);

    // The mask stack.
    void PushMask(KPLRegion *region);
    void PopMask();
    KPLRegion *GetMask() { return currentMask; }
    void SetMask(const KPLRect *r);
    void SetMask(const KPLRegion *region);

    // Primitives.
    void Paint(const KPLRect *r);
    void Paint(const KPLPolygon *polygon);
    void Paint(const KPLRegion *region); // its bounding rectangle
    void Frame(const KPLRect *r);        // filled, in white
    void Frame(const KPLRound *r);       // outline

    // An unclipped copy into this view (what the toolkit's own style drew with).
    void CopyUnclipped(const KPLPixels *pixels, const KPLRect *src, const KPLRect *dst);

    KPLPixels *Pixels() const { return drawable.get(); }

    std::shared_ptr<KPLPixels> drawable; // null until the view has somewhere to draw
    KPLViewGC gc;
    KPLViewColor foreground; // pixel -1 until the colours are set up
    KPLViewColor white;
    KPLViewColor back;
    KPLViewColor grey;
    KPLRegion *currentMask;
    KPLRegion *savedMasks[2] = {nullptr, nullptr};
    int32_t maskDepth = 0;
    KPLView *parent = nullptr;
    KPLView *firstChild = nullptr;
    KPLView *nextSibling = nullptr;
    KPLRect bounds;
    uint8_t visible = 0;

protected:
    void ClipTo(const KPLRegion *region);
    void ClipToCurrent();
    void EnsureColours();
    KPLFill CurrentFill(uint32_t pixel) const;

private:
    std::unique_ptr<KPLRegion> ownMask_;
};

// A view that draws into an image (not owned: the subclass that made it owns it).
class KPLOffView : public KPLView {
public:
    KPLOffView() = default;

    void Init(int16_t) {}
    void SetImage(KPLImage *img);

    void Set1Pixel(int16_t x, int16_t y, const KPLColor *c);
    void Set1Pixel(int16_t, int16_t, long) {}
    void Get1Pixel(int16_t, int16_t, KPLColor *) {}
    long Get1Pixel(int16_t, int16_t) { return 0; }

    KPLImage *image = nullptr;
};
