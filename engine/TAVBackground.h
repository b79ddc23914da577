#pragma once
#include <cstdint>
#include <string>

#include "KPLColor.h"
#include "KPLGeometry.h"
#include "KPLImage.h"
#include "TAVBGInfoRecord.h"
#include "TAVImageOffView.h"

// The table background at the window's size, painted from the player's
// background: a tiled pattern, one stretched picture or a vertical gradient.
class BackgroundOffView : public TAVImageOffView {
public:
    void DoDraw() override;
    void DrawBackground(KPLRect *r);
    void DoGradient(KPLColor *top, KPLColor *bottom, KPLRect *r);

private:
    // The picture of the last pattern or picture painted, kept for the next
    // painting (a redraw, a new deal, a choice in the chooser).
    KPLPicture &PictureOf(const BGInfo &info);
    KPLPicture fPicture;
    std::string fPictureSource; // its file path, or "#" and its resource id
};

// One pixel column of a gradient, stretched over the background afterwards.
class GradientOffView : public TAVImageOffView {
public:
    void DoDraw() override { DrawGradientLine(); }
    void DrawGradientLine();

    KPLColor fTopColor;
    KPLColor fBottomColor;
};

// Row y of a gradient `height` rows high: per channel the top plus y steps
// of (bottom - top) / height, truncated toward zero, so the last row falls
// short of the bottom colour by up to height - 1 units.
KPLColor GradientColourAt(const KPLColor &top, const KPLColor &bottom, int16_t height, int16_t y);

// What the table shows when no background can be read at all.
inline constexpr KPLColor kPlainTableColour{0x1000, 0x5000, 0x2800};

extern BackgroundOffView *gBackgroundOffView;
extern GradientOffView *gGradOffView; // only while a gradient is drawn
extern int16_t gBGError;              // 15 when no background could be read

int16_t CreateBackgroundOffView();
// A gradient column size.h wide and size.v high; 0 or the failure's code.
int16_t CreateGradOffView(KPLPoint size, const KPLColor *top, const KPLColor *bottom);
void DisposeGradOffView();
