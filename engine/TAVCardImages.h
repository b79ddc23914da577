#pragma once
#include <array>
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

    // The pip renderer, which draws a face from a suit picture and a strip of
    // value glyphs instead of the face sheets (nothing uses it while the
    // sheets exist). Locations: 7 rows by 3 columns, row by row, from the
    // top-left of the pip area, which is the card less 6 pixels at the top
    // and at the bottom: a card at (x, y) gives the origin (x, y + 6).
    static constexpr int kSuitLocations = 21;
    // The locations for the current card size: rows H/5, H/2 and H - H/5
    // (H the card height less 12) and two rows evenly between each pair of
    // them; columns W/4, W/2 and W - W/4.
    void SetUpSuitLocations();
    // The pips of a card of value index + 1 (2 to 10; others draw nothing),
    // each the suit picture centred on its location.
    void DrawSpots(KPLImage *suit, int16_t index, KPLPoint origin);
    // The suit picture, through its mask and unscaled, centred on a location.
    void DrawSuit(KPLImage *suit, int16_t location, KPLPoint origin);
    // The card's top-left corner: the glyph of value 1 to 13 from a strip of
    // 13 equal glyphs (dark ink on a light ground), inked black for suits 1
    // and 2 and red for 3 and 4 on a white ground, with the suit picture
    // centred under it; origin is the card's top-left.
    void DrawTheValueAndSuit(KPLImage *glyphs, KPLImage *suit, int16_t value, int16_t suitNumber, KPLPoint origin);
    std::array<KPLPoint, kSuitLocations> fSuitLocations{};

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
