#pragma once
#include <cstdint>

#include "KPLColor.h"
#include "KPLGeometry.h"
#include "KPLRegion.h"
#include "TAVImageOffView.h"

// Picture resources of the card images.
enum : int16_t {
    kFacesPictID = 13002,        // the 13 x 4 face sheet
    kFacesHilite0PictID = 13005, // the band copied for highlight kind 0
    kFacesHilite1PictID = 13006, // the band for the other highlights
    kHiddenFacePictID = 30000,   // one face for every cell in the hidden mode
    kFirstCardBackPictID = 2001, // + game index
    kEmptyPilePictID = 1500,
    kScoreBoxPictID = 10010,
};

// The named colours, 16-bit channels.
extern KPLColor gMyWhiteColor;
extern KPLColor gMyExtraLightGrayColor;
extern KPLColor gMyLightGrayColor;
extern KPLColor gMyGrayColor;
extern KPLColor gMyDarkGrayColor;
extern KPLColor gMyBlackColor;
extern KPLColor gMyRedColor;
extern KPLColor gMyBlueColor;
void SetUpColors();

// The rounded shape of one card at (0, 0); the executors move it to a card's
// place and back for every masked card draw.
extern KPLRegion gCardMaskRgn;
void SetUpCardMask();

// The hidden face mode of the player options: every face shows one picture.
extern uint8_t gCrazyViveraEasterEggOn;

// Another back picture for the current game; there is none, so always false
// and the id stays.
bool CheckForCardBackEasterEgg(int16_t *id);

// The card-face cache: three bands of 4 rows (spades, clubs, diamonds,
// hearts) by 13 columns (ace to king) at the current card size: the normal
// faces, then the two highlighted looks, each drawn when first needed. Room
// for the largest card size.
class CardsOffView : public TAVImageOffView {
public:
    static constexpr int16_t kImageWidth = 13 * 108;
    static constexpr int16_t kImageHeight = 12 * 150;

    void DoDraw() override;
    // Draws band 0, 1 or 2 when it is not drawn yet at the current card size.
    // DoDraw draws only the first; a highlighted face asks for its band.
    void EnsureBand(int band);

    int16_t fLastPictID = -1;   // picture the cache holds (-1 none yet)
    int16_t fLastCardWidth = 0; // card width it was drawn at
    bool fFacesMissing = false; // the faces' picture could not be read: the cache shows none

private:
    void FrameBand(int band);
    bool fBandDrawn[3] = {false, false, false};
};

// The back of the current game's cards, one card in size.
class CardBackOffView : public TAVImageOffView {
public:
    void DoDraw() override;
};

// The empty-pile emblem at its own fixed size, scaled to a card when drawn.
class PileOffView : public TAVImageOffView {
public:
    static constexpr int16_t kImageWidth = 48;
    static constexpr int16_t kImageHeight = 68;

    void DoDraw() override;
};

// The score-box picture at its natural size.
class ScoreIndentationOffView : public TAVImageOffView {
public:
    void DoDraw() override;
    void GetSourceRect(KPLRect *r) const;

    int16_t fWidth = 0;
    int16_t fHeight = 0;
};

extern CardsOffView *gCardsOffView;
extern CardBackOffView *gCardBackOffView;
extern PileOffView *gPileOffView;
extern ScoreIndentationOffView *gScoreIndentationOffView;

// Creators of the four views: 0, or the failure's code with the global left alone.
int16_t CreateCardsOffView();
int16_t CreateCardBackOffView();
int16_t CreatePileOffView();
int16_t CreateScoreIndentationOffView();
