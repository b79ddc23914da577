/*
 * Builds the off-screen images for the card faces, the card back, the empty-pile emblem and the
 * score box. The Create functions make the views and publish them in global pointers on success;
 * DoDraw fills them from picture resources. The face sheet consists of three bands of four suit
 * rows: the plain band is drawn at once and the highlighted ones when EnsureBand is first asked
 * for them. Card size, corner curve and colours are shared globals that must be set before
 * drawing.
 */
#include "TAVCardImages.h"

#include "TAVCardDrawing.h"
#include "TAVCursors.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"

KPLColor gMyWhiteColor;
KPLColor gMyExtraLightGrayColor;
KPLColor gMyLightGrayColor;
KPLColor gMyGrayColor;
KPLColor gMyDarkGrayColor;
KPLColor gMyBlackColor;
KPLColor gMyRedColor;
KPLColor gMyBlueColor;

KPLRegion gCardMaskRgn;
uint8_t gCrazyViveraEasterEggOn = 0;

CardsOffView *gCardsOffView = nullptr;
CardBackOffView *gCardBackOffView = nullptr;
PileOffView *gPileOffView = nullptr;
ScoreIndentationOffView *gScoreIndentationOffView = nullptr;

void SetUpColors()
{
    gMyWhiteColor = {65535, 65535, 65535};
    gMyExtraLightGrayColor = {53000, 53000, 53000};
    gMyLightGrayColor = {37500, 37500, 37500};
    gMyGrayColor = {25000, 25000, 25000};
    gMyDarkGrayColor = {20000, 20000, 20000};
    gMyBlackColor = {0, 0, 0};
    gMyRedColor = {50000, 4000, 0};
    gMyBlueColor = {0, 0, 50000};
}

void SetUpCardMask()
{
    // The region is built from the current card size and curve, so it has to be set up again when
    // either changes.
    KPLRound shape{{0, 0, gCardHeight, gCardWidth}, gCardCurve, gCardCurve};
    gCardMaskRgn.Set(&shape);
}

bool CheckForCardBackEasterEgg(int16_t *)
{
    return false;
}

// ---- the card-face cache ---------------------------------------------------

namespace {
constexpr int kRowsPerBand = 4;
constexpr int kBands = 3;
constexpr int kSheetColumns = 13;

// Rows count through all the bands: row 5 is the second suit of band 1. Rows 0 to 3 coincide with
// the cells in gCardRects.
KPLRect CellRect(int row, int column)
{
    return {static_cast<int16_t>(row * gCardHeight), static_cast<int16_t>(column * gCardWidth),
            static_cast<int16_t>((row + 1) * gCardHeight), static_cast<int16_t>((column + 1) * gCardWidth)};
}
} // namespace

void CardsOffView::DoDraw()
{
    // Done before the early return below, so the cell table is refreshed even when the sheet
    // itself is kept.
    SetUpOffScreenRectArray();
    if (gCrazyViveraEasterEggOn == 1) {
        KPLImage face;
        face.Load(gDepth, kHiddenFacePictID);
        fFacesMissing = !face.HasBits();
        // Recording this id instead of kFacesPictID makes EnsureBand leave the hidden faces alone,
        // and makes the next ordinary DoDraw rebuild the sheet.
        fLastPictID = kHiddenFacePictID;
        fLastCardWidth = gCardWidth;
        // Every band, so that a highlighted card shows the hidden face too.
        for (int row = 0; row < kBands * kRowsPerBand; ++row) {
            for (int column = 0; column < kSheetColumns; ++column) {
                KPLRect cell = CellRect(row, column);
                Draw(&face, 2, &face.bounds, &cell);
            }
        }
        for (int band = 0; band < kBands; ++band) {
            FrameBand(band);
            fBandDrawn[band] = true;
        }
        return;
    }
    // The sheet is kept while both picture and card width are unchanged; a new width discards all
    // three bands.
    if (fLastPictID == kFacesPictID && fLastCardWidth == gCardWidth)
        return;
    fLastPictID = kFacesPictID;
    fLastCardWidth = gCardWidth;
    // The highlighted looks wait until a card is first shown highlighted:
    // reading their sheets was a good part of the time to the first table.
    for (bool &drawn : fBandDrawn)
        drawn = false;
    EnsureBand(0);
}

// Loads and draws one band at its first use. It does nothing for a band out of range, one already
// drawn, or a sheet that does not hold the ordinary faces.
void CardsOffView::EnsureBand(int band)
{
    if (band < 0 || band >= kBands || fBandDrawn[band] || fLastPictID != kFacesPictID)
        return;
    static constexpr int16_t ids[kBands] = {kFacesPictID, kFacesHilite0PictID, kFacesHilite1PictID};
    const int16_t bandHeight = static_cast<int16_t>(kRowsPerBand * gCardHeight);
    KPLPicture sheet;
    sheet.Load(ids[band]);
    // Only the plain faces count as missing; a highlighted sheet that fails to load does not touch
    // the flag.
    if (band == 0)
        fFacesMissing = !sheet.HasBits();
    // The sheet is stretched to 13 cards by 4, so its own size need not match the card size. With
    // cards 100 high, band 1 covers rows 400 to 800.
    KPLRect dst{static_cast<int16_t>(band * bandHeight), 0, static_cast<int16_t>((band + 1) * bandHeight),
                static_cast<int16_t>(kSheetColumns * gCardWidth)};
    Draw(&sheet, &dst);
    FrameBand(band);
    // Set whether or not the sheet had bits, so a missing one is not loaded again until DoDraw
    // clears the flags.
    fBandDrawn[band] = true;
}

// Has to follow the drawing of the faces, which would otherwise cover the outlines. Band 2 covers
// rows 8 to 11.
void CardsOffView::FrameBand(int band)
{
    SetForeColor(&gMyBlackColor);
    for (int row = band * kRowsPerBand; row < (band + 1) * kRowsPerBand; ++row) {
        for (int column = 0; column < kSheetColumns; ++column) {
            KPLRound outline{CellRect(row, column), gCardCurve, gCardCurve};
            Frame(&outline);
            NextCursor();
        }
    }
}

int16_t CreateCardsOffView()
{
    CardsOffView *view = nullptr;
    int16_t result = CreateImageOffView(&view, 8, CardsOffView::kImageWidth, CardsOffView::kImageHeight,
                                        CardsOffView::kImageWidth, CardsOffView::kImageHeight);
    if (result == 0) {
        // Neither value matches a drawn sheet, so the first DoDraw cannot take its early return.
        view->fLastPictID = -1;
        view->fLastCardWidth = 0;
        gCardsOffView = view;
    }
    return result;
}

// ---- the card back, the empty-pile emblem, the score box -----------------

void CardBackOffView::DoDraw()
{
    // With no game chosen there is no back to pick, and the image stays as it is.
    if (gGameChoice == -1)
        return;
    // The backs are numbered by game index: game 2 uses kFirstCardBackPictID + 2.
    int16_t id = static_cast<int16_t>(kFirstCardBackPictID + gGameChoice);
    CheckForCardBackEasterEgg(&id);
    KPLPicture back;
    back.Load(id);
    KPLRect card{0, 0, gCardHeight, gCardWidth};
    Draw(&back, &card);
    // The outline goes on after the back, so the picture does not paint over it.
    SetForeColor(&gMyBlackColor);
    KPLRound outline{card, gCardCurve, gCardCurve};
    Frame(&outline);
}

int16_t CreateCardBackOffView()
{
    CardBackOffView *view = nullptr;
    int16_t result = CreateImageOffView(&view, gDepth, gCardWidth, gCardHeight, gCardWidth, gCardHeight);
    if (result == 0)
        gCardBackOffView = view;
    return result;
}

void PileOffView::DoDraw()
{
    KPLPicture emblem;
    emblem.Load(kEmptyPilePictID);
    KPLRect r{0, 0, kImageHeight, kImageWidth};
    Draw(&emblem, &r);
}

int16_t CreatePileOffView()
{
    PileOffView *view = nullptr;
    // Passes the emblem's own size first and the card size second, where the other views here pass
    // one size twice.
    int16_t result =
        CreateImageOffView(&view, gDepth, PileOffView::kImageWidth, PileOffView::kImageHeight, gCardWidth, gCardHeight);
    if (result == 0)
        gPileOffView = view;
    return result;
}

void ScoreIndentationOffView::DoDraw()
{
    KPLPicture box;
    box.Load(kScoreBoxPictID);
    // GetSourceRect reports the size stored here, so it follows the loaded box only after a
    // DoDraw.
    fWidth = static_cast<int16_t>(box.bounds.Width());
    fHeight = static_cast<int16_t>(box.bounds.Height());
    KPLRect r{0, 0, fHeight, fWidth};
    Draw(&box, &r);
}

void ScoreIndentationOffView::GetSourceRect(KPLRect *r) const
{
    *r = {0, 0, fHeight, fWidth};
}

int16_t CreateScoreIndentationOffView()
{
    int16_t width, height;
    {
        // Loaded just to learn the size the view needs. The inner block destroys this picture
        // before the view is created, and DoDraw loads it again to paint it.
        KPLPicture box;
        box.Load(kScoreBoxPictID);
        width = static_cast<int16_t>(box.bounds.Width());
        height = static_cast<int16_t>(box.bounds.Height());
    }
    ScoreIndentationOffView *view = nullptr;
    int16_t result = CreateImageOffView(&view, gDepth, width, height, width, height);
    if (result == 0)
        gScoreIndentationOffView = view;
    return result;
}
