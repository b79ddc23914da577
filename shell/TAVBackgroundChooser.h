#pragma once
// The background chooser: four tabs (patterns, gradients, pictures, the
// random choices) of swatches beside names, a preview of the selected row,
// OK and Cancel. It is not modal: it holds the grab and returns to the main
// loop until OK or Cancel ends it.
#include <cstdint>
#include <memory>
#include <string>

#include "KPLPixels.h"

inline constexpr int kSwatchSize = 64;
inline constexpr int kPreviewWidth = 240;
inline constexpr int kPreviewHeight = 180;

// Gradient `index` of the catalogue painted over width x height, row by row
// as the table paints it; null when its text cannot be had.
std::shared_ptr<KPLPixels> MakeGradientSwatch(int16_t index, int width, int height);
// A row's picture as the tab of type `tab` shows it in width x height: tiled
// from the top-left on the patterns tab (1), stretched whole on the others
// (2 to 4), nothing for any other tab or without a picture.
std::shared_ptr<KPLPixels> ComposeSwatch(const KPLPixels *picture, int32_t tab, int width, int height);

// The tab on show and the selection of the open chooser (type 0 and "" while closed).
int32_t ChooserType();
std::string ChooserSelection();
bool ChooserIsOpen();
