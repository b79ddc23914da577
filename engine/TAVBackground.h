#pragma once
#include <cstdint>

#include "KPLColor.h"
#include "KPLGeometry.h"
#include "TAVImageOffView.h"

// The table background at the window's size, painted from the player's
// background: a tiled pattern, one stretched picture or a vertical gradient.
class BackgroundOffView : public TAVImageOffView {
public:
    void DoDraw() override;
    void DrawBackground(KPLRect *r);
    void DoGradient(KPLColor *top, KPLColor *bottom, KPLRect *r);
};

// One pixel column of a gradient, stretched over the background afterwards.
class GradientOffView : public TAVImageOffView {
public:
    void DoDraw() override { DrawGradientLine(); }
    void DrawGradientLine();

    KPLColor fTopColor;
    KPLColor fBottomColor;
};

extern BackgroundOffView *gBackgroundOffView;
extern GradientOffView *gGradOffView; // only while a gradient is drawn
extern int16_t gBGError;              // 15 when no background could be read

int16_t CreateBackgroundOffView();
// A gradient column size.h wide and size.v high; 0 or the failure's code.
int16_t CreateGradOffView(KPLPoint size, const KPLColor *top, const KPLColor *bottom);
void DisposeGradOffView();
