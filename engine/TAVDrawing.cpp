#include "TAVDrawing.h"

KPLView *gDrawView = nullptr;
int16_t gDrawingMode = 0;
KPLRect gSrcRect{};
KPLRect gDestRect{};
int16_t gPictID = 0;
int16_t gHiliteMode = 2;
uint16_t gBlendAmount = 0;
KPLRegion *gBlendHiliteRgn = nullptr;
CStack *gTheStack = nullptr;
int16_t gScoreToDraw = 0;
const char *gTheString = nullptr;

KPLView *gOffscreen1 = nullptr;
KPLView *gOffscreen2 = nullptr;
