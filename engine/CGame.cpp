/*
 * Holds the behaviour that concrete card games build on: owning the piles, drawing the table,
 * finding cards and points, scoring, dealing from the stock and the cheat swap. Piles enter fPiles
 * through InstallPile, and LayOutAndDeal then sets the layout and either deals or reads a saved
 * game. The loops over slots 1 to fNumPiles dereference each pile without a null test, so those
 * slots must be filled first. ITheGame, ValidMove and Click only report a debug string here and
 * need a subclass to override them.
 */
#include "CGame.h"

#include <ctime>

#include "CUndoManager.h"
#include "KPLUtilities.h"
#include "TAVCursors.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVSharedRoutines.h"
#include "TAVShellHooks.h"

CGame::CGame() = default;

CGame::~CGame()
{
    // The pop-up pointer does not own its pile. It is cleared while fPiles still exists, because
    // the piles are destroyed after this body and would leave it dangling.
    if (gPopUpCardPile) {
        for (auto &pile : fPiles)
            if (pile.get() == gPopUpCardPile)
                gPopUpCardPile = nullptr;
    }
}

void CGame::InstallPile(int16_t n, std::unique_ptr<CPile> pile)
{
    // A number outside 1 to kMaxPiles is ignored, and the pile passed in is destroyed with the
    // parameter. Installing into a taken slot destroys the pile that was there.
    if (n >= 1 && n <= kMaxPiles)
        fPiles[n] = std::move(pile);
}

void CGame::LayOutAndDeal(uint8_t restore)
{
    AdjustLayout(1);
    if (restore)
        ReadGame();
    else
        Deal();
}

void CGame::FillWithFullDeck(CPile *pile)
{
    // i - 1 splits into value and suit: i = 14 gives value 13 % 13 + 1 = 1 and suit 13 / 13 + 1 =
    // 2, and i = 52 gives value 13 of suit 4.
    for (int i = 1; i <= 52; ++i)
        pile->AddNewCard(static_cast<int16_t>((i - 1) % 13 + 1), static_cast<int16_t>((i - 1) / 13 + 1), 0, 0);
}

void CGame::DrawEveryPile()
{
    for (int16_t p = 1; p <= fNumPiles; ++p) {
        fPiles[p]->Draw();
        fPiles[p]->CopyFromOffscreen1();
    }
}

CPile *CGame::GetPile(int16_t n) const
{
    // The limit is the count in use, not kMaxPiles. A null result has to be handled by the caller.
    if (n < 1 || n > fNumPiles)
        return nullptr;
    return fPiles[n].get();
}

bool CGame::IsFoundation(int16_t pile) const
{
    // With a first foundation of 9 and four foundations the range is 9 to 12. With none, the last
    // is one below the first and no pile qualifies.
    return pile >= fFirstFoundation && pile <= LastFoundation();
}

void CGame::IGame(uint8_t)
{
    fShownScore = 0;
    fStartTime = static_cast<uint32_t>(std::time(nullptr));
}

void CGame::ITheGame(uint8_t)
{
    VDebugStr("CGame::ITheGame should not be called! Override it.");
}

void CGame::Deal()
{
    gDoingDeal = 1;
    if (gAutoPlayUpOn)
        SmartAutoPlay();
    gDoingDeal = 0;
}

void CGame::Draw()
{
    RequestDraw(gDrawView, kErase, ViewBounds(gDrawView), ViewBounds(gDrawView));
    for (int16_t i = 1; i <= fNumPiles; ++i)
        fPiles[i]->Draw();
    gScoreLeft = fScoreLeft;
    gScoreTop = fScoreTop;
    DrawScore();
    if (gQuickHelpHackOn == 1)
        DrawSpecialHintPICT(0);
}

void CGame::GetHintRect(KPLRect *out)
{
    *out = {0, static_cast<int16_t>(gWindowWidth - 150), gWindowHeight,
            static_cast<int16_t>(gWindowWidth - 20)};
}

void CGame::AdjustLayout(uint8_t)
{
}

TAVButtonPlaces CGame::ButtonPlaces()
{
    return CornerButtonPlaces();
}

void CGame::FinishShowingMovesToClickedSpace()
{
}

int16_t CGame::ValidMove(int16_t, int16_t, int16_t, int16_t)
{
    VDebugStr("ValidMove doesn't work yet.");
    return 0;
}

void CGame::Click(KPLPoint)
{
    VDebugStr("This should never be called. It must be overridden.");
}

void CGame::CheatClick(KPLPoint pt)
{
    int16_t p, c;
    WhereIsPoint(pt, &p, &c);
    // A point outside every pile names no pile to ask.
    if (p <= 0) {
        TAVPlaySound(7001);
        // Cheat mode lasts for one click, whether or not that click moved a card.
        gCheatMode = 0;
        return;
    }
    CPile *pile = fPiles[p].get();
    pile->TrackMouse(c);
    const int16_t n = pile->GetNumberOfCards();
    // Only a card with another above it can be brought up; the top card itself, where c equals n,
    // gets the refusal sound.
    if (n > 1 && c >= 1 && c < n) {
        TAVPlaySound(7000);
        if (gCountCheat == 1) {
            fCheated = 1;
            ++fCheatCount;
        } else {
            // One uncounted cheat is used up here, and the next one counts again.
            gCountCheat = 1;
        }
        CCard *buried = pile->GetCard(c);
        const int16_t value = buried->fValue, suit = buried->fSuit;
        // Each slot from c up takes the card above it, and the saved card ends on top, face up.
        // With n = 5 and c = 2, slots 2 to 4 receive cards 3 to 5 and slot 5 the old card 2, so
        // the number of cards stays the same.
        for (int16_t i = c; i < n; ++i) {
            CCard *above = pile->GetCard(static_cast<int16_t>(i + 1));
            pile->GetCard(i)->SetCard(above->fValue, above->fSuit, above->fFaceUp, 0);
        }
        pile->GetCard(n)->SetCard(value, suit, 1, 0);
        gDrawView = gOffscreen1;
        pile->Draw();
        pile->CopyFromOffscreen1();
        if (gAutoPlayUpOn)
            SmartAutoPlay();
        gUndoManager.IUndoManager();
        gMovedACard = 1;
    } else {
        TAVPlaySound(7001);
    }
    gCheatMode = 0;
}

int16_t CGame::GetCheatDialogID()
{
    return fCheatDialogID;
}

void CGame::FlipDeck(uint8_t flash)
{
    CPile *stock = GetPile(1);
    if (!stock)
        return;
    if (flash == 1 && (stock->GetNumberOfCards() > 0 || fFlashEmptyStock)) {
        gDrawView = gOffscreen1;
        stock->Hilite();
        stock->CopyFromOffscreen1();
        MyDelay(8);
        gDrawView = gOffscreen1;
        // The qualified name runs CPile's own version even if the stock's class overrides it.
        stock->CPile::Unhilite();
        stock->CopyFromOffscreen1();
    }
    if (fWastePile != 0) {
        // Stops early when the stock runs out: with three cards per flip and two left, two are
        // moved. The count is read again each time because every move takes a card off pile 1.
        for (int i = 1; i <= fCardsPerFlip && stock->GetNumberOfCards() > 0; ++i) {
            const int16_t top = stock->GetNumberOfCards();
            if (i == 1 || fCardsPerFlip == 1) {
                KPLRect rect = stock->CardRect(top);
                MoveCard(gVelocity, &rect, 1, top, fWastePile, 1, kMoveStock);
            } else {
                DoForceMove(1, top, fWastePile, 0, 1, 0, kMoveStock);
            }
        }
    }
    SetOpenHandCursor();
}

void CGame::FixCursor(KPLPoint pt)
{
    const bool overScore = gShowScore && gScoreRect.top <= pt.v && pt.v < gScoreRect.bottom &&
                           gScoreRect.left <= pt.h && pt.h < gScoreRect.right;
    const bool overButton = GetShellHooks().overButton && GetShellHooks().overButton(pt);
    if (overScore || overButton)
        MyShowArrowCursor();
    else
        SetOpenHandCursor();
}

// A miss gives pile 0 and card -1. The loop runs on after a hit, so where piles overlap the
// highest numbered one wins.
void CGame::WhereIsPoint(KPLPoint pt, int16_t *pile, int16_t *card)
{
    *pile = 0;
    *card = -1;
    for (int16_t i = 1; i <= fNumPiles; ++i) {
        int16_t c = fPiles[i]->PtInPile(pt);
        if (c >= 0) {
            *pile = i;
            *card = c;
        }
    }
}

void CGame::WhereIsRect(const KPLRect *rect, int16_t *pile, int16_t *card)
{
    *pile = -1;
    *card = -1;
    int16_t best = 0;
    for (int16_t i = 1; i <= fNumPiles; ++i) {
        CRectHit hit = fPiles[i]->RectInPile(rect);
        // The comparison is strict, so equal overlaps keep the lower numbered pile and a zero
        // overlap leaves both results at -1.
        if (hit.area > best) {
            best = hit.area;
            *pile = i;
            *card = hit.card;
        }
    }
}

void CGame::WhereIsCard(int16_t value, int16_t suit, int16_t *pile, int16_t *card)
{
    for (int16_t i = 1; i <= fNumPiles; ++i) {
        int16_t c = fPiles[i]->WhereIs(value, suit);
        if (c != 0) {
            *pile = i;
            *card = c;
            return;
        }
    }
    *pile = 0;
    *card = 0;
}

int16_t CGame::Score()
{
    int score = 0;
    // GetPile gives null for a number above fNumPiles, and such a foundation adds nothing.
    for (int16_t f = fFirstFoundation; f <= LastFoundation(); ++f)
        if (CPile *pile = GetPile(f))
            score += pile->GetNumberOfCards();
    return static_cast<int16_t>(score);
}

bool CGame::IsScoreBetter(int16_t a, int16_t b)
{
    return a > b;
}

void CGame::CheckPilesForAdjustment()
{
    for (int16_t i = 1; i <= fNumPiles; ++i)
        fPiles[i]->CheckForAdjustment();
}

void CGame::DrawSpecialHintPICT(uint8_t hilite)
{
    // With quick help showing, the game picks the picture and the hilite is blended over it
    // afterwards; otherwise the hilite selects a different picture.
    if (gShowQuickHelp)
        gPictID = gGameChoice == gPokerSquareIndex ? 1501 : 1502;
    else
        gPictID = hilite ? 1601 : 1600;
    GetHintRect(&gDestRect);
    gDrawingMode = kDrawCentredPicture;
    DrawRequest(gDrawView);
    gQuickHelpRect = gDestRect;
    if (gShowQuickHelp && hilite)
        BlendHilite(gQuickHelpRect, 0);
}

void CGame::DrawToOffscreen()
{
    VDebugStr("DrawToOffscreen doesn't work yet.");
}
