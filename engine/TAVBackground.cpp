/*
 * Paints the table background into an off-screen image. DoDraw opens the player's background, or
 * the default one if that fails, has DrawBackground paint it by its kind, and closes it again. A
 * picture is kept between paintings, while a gradient is drawn as a column one pixel wide in a
 * temporary view and stretched over the target. The background must be open while DrawBackground
 * runs, since it takes the entry from gBGManager.
 */
#include "TAVBackground.h"

#include <utility>

#include "CBackgroundManager.h"
#include "KPLLog.h"
#include "KPLResourceDB.h"
#include "TAVCursors.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"

BackgroundOffView *gBackgroundOffView = nullptr;
GradientOffView *gGradOffView = nullptr;
int16_t gBGError = 0;

namespace {
constexpr int16_t kNoBackgroundError = 15;
} // namespace

void BackgroundOffView::DoDraw()
{
    gBGError = 0;
    int16_t type;
    char name[256];
    gBGManager.GetPlayerBackground(&type, name);
    if (gBGManager.OpenNamedBackground(type, name) != 0) {
        // Overwrites type and name, so the message below names the default background and not the
        // player's.
        gBGManager.GetDefaultPattern(&type, name);
        if (gBGManager.OpenNamedBackground(type, name) != 0) {
            gBGError = kNoBackgroundError;
            VDebugStr("Couldn't read in background - %s", name);
            // Keeps the warning to one per run, although each failed painting still sends the
            // debug message.
            static bool told = false;
            if (!std::exchange(told, true))
                KPLLog(KPLLogLevel::kWarning, "No table background could be read; the table is plain");
            // A plain table, not what an earlier background left behind.
            KPLColor plain = kPlainTableColour;
            SetForeColor(&plain);
            KPLRect all = bounds;
            Paint(&all);
            return;
        }
    }
    KPLRect all = bounds;
    DrawBackground(&all);
    gBGManager.CloseBackground();
}

void BackgroundOffView::DrawBackground(KPLRect *r)
{
    const BGInfo *info = gBGManager.GetOpenInfo();
    if (!info)
        return;
    if (gBGManager.fOpenType == kBGGradient) {
        char *text = nullptr;
        KPLColor top, bottom;
        if (GetStringResource(info->fResID, &text) && ParseGradientText(text, nullptr, &top, &bottom))
            DoGradient(&top, &bottom, r);
        return;
    }
    KPLPicture &picture = PictureOf(*info);
    const int16_t w = static_cast<int16_t>(picture.frame.Width());
    const int16_t h = static_cast<int16_t>(picture.frame.Height());
    if (w <= 0 || h <= 0)
        return;
    // The shape decides the treatment: a picture wider than high, such as 640 x 480, is stretched
    // over r, while a square or tall one, such as 128 x 128, is tiled.
    if (w > h) {
        Draw(&picture, r);
        return;
    }
    // Tiles cover the whole bounds, whatever r is, and may run past the right and bottom edges:
    // 128-pixel tiles on a width of 600 take five columns and reach 640.
    for (int top = 0; top < bounds.bottom; top += h) {
        for (int left = 0; left < bounds.right; left += w) {
            KPLRect tile{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + h),
                         static_cast<int16_t>(left + w)};
            Draw(&picture, &tile);
            NextCursor();
        }
    }
}

// Returns the kept picture when the source string matches and the picture has bits; otherwise it
// replaces it. The reference is to the member, so the next call with another source changes what
// it shows.
KPLPicture &BackgroundOffView::PictureOf(const BGInfo &info)
{
    const char *path = info.fFileIndex == -1 ? nullptr : gBGManager.GetFilePath(info.fFileIndex);
    std::string source = path ? path : "";
    if (info.fFileIndex == -1)
        source.append("#").append(std::to_string(info.fResID));
    if (source == fPictureSource && fPicture.HasBits())
        return fPicture;
    fPicture.Reset();
    fPicture.frame = {};
    fPictureSource.clear();
    if (info.fFileIndex == -1)
        fPicture.Load(info.fResID);
    else if (path)
        fPicture.LoadFromFile(path);
    // The source is noted only after a successful load, so a picture that failed is tried again at
    // the next painting.
    if (fPicture.HasBits())
        fPictureSource = source;
    return fPicture;
}

void BackgroundOffView::DoGradient(KPLColor *top, KPLColor *bottom, KPLRect *r)
{
    const int16_t height = static_cast<int16_t>(r->Height());
    if (height <= 0 || r->Width() <= 0)
        return;
    // An error recorded by something else earlier must not stop the gradient.
    const int32_t earlier = gErrorCode;
    gErrorCode = 0;
    // The height goes first, giving a view of height rows and a single column, the same shape as
    // the source rectangle below.
    const int16_t result = CreateGradOffView(KPLPoint{height, 1}, top, bottom);
    if (result != 0) {
        VDebugStr("Couldn't allocate Gradient Offview. Error = %d", result);
    } else {
        gGradOffView->Show();
        KPLRect column{0, 0, height, 1};
        Draw(&gGradOffView->fImage, 2, &column, r);
        DisposeGradOffView();
    }
    // An earlier error takes precedence over one raised by the gradient; without an earlier one,
    // whatever the drawing set remains.
    gErrorCode = earlier != 0 ? earlier : gErrorCode;
}

KPLColor GradientColourAt(const KPLColor &top, const KPLColor &bottom, int16_t height, int16_t y)
{
    if (height <= 0)
        return top;
    auto at = [height, y](uint16_t from, uint16_t to) {
        // The division drops the remainder: from 0 to 1000 over 300 rows the step is 3, so row 299
        // gets 897.
        const auto step = static_cast<int16_t>((static_cast<int32_t>(to) - static_cast<int32_t>(from)) / height);
        return static_cast<uint16_t>(from + step * y);
    };
    return {at(top.red, bottom.red), at(top.green, bottom.green), at(top.blue, bottom.blue)};
}

void GradientOffView::DrawGradientLine()
{
    const int16_t height = static_cast<int16_t>(bounds.Height());
    for (int16_t y = bounds.top; y < bounds.bottom; ++y) {
        KPLColor c = GradientColourAt(fTopColor, fBottomColor, height, static_cast<int16_t>(y - bounds.top));
        Set1Pixel(bounds.left, y, &c);
    }
}

int16_t CreateBackgroundOffView()
{
    BackgroundOffView *view = nullptr;
    int16_t result = CreateImageOffView(&view, 8, gWindowWidth, gWindowHeight, gWindowWidth, gWindowHeight);
    if (result == 0)
        gBackgroundOffView = view;
    return result;
}

int16_t CreateGradOffView(KPLPoint size, const KPLColor *top, const KPLColor *bottom)
{
    // Cleared first, so that a failed creation leaves null here. The colours are stored before the
    // view is published, because DrawGradientLine reads them.
    gGradOffView = nullptr;
    GradientOffView *view = nullptr;
    int16_t result = CreateImageOffView(&view, 32, size.h, size.v, size.h, size.v);
    if (result != 0)
        return result;
    view->fTopColor = *top;
    view->fBottomColor = *bottom;
    gGradOffView = view;
    return 0;
}

void DisposeGradOffView()
{
    // Deleting null does nothing, so a call without a column is harmless.
    delete gGradOffView;
    gGradOffView = nullptr;
}
