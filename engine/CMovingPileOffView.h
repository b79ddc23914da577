#pragma once
#include <cstdint>

#include "TAVOffscreen.h"

// The image of a dragged or flying run: cards face up from the top-left
// downward, one card wide and as tall as the window. Its executor knows only
// the copy from off-screen 1, the masked face and (as a no-op) the erase.
class CMovingPileOffView : public TAVOffscreen {
public:
    void DoDraw() override;

private:
    // A card face of the run; with a highlight, the foreground mixed into the card.
    void CopyCardFaceOrTint();
};

extern CMovingPileOffView *gMovingPileOffView;

int16_t CreateMovingPileOffView();
