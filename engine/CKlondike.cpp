/*
 * Sets up and plays Klondike with a stock in pile 1, a waste pile, seven columns and four
 * foundations. ITheGame installs the piles and then has them laid out and dealt. ValidMove holds
 * the rules, which the shared search and automatic play consult, while the moves themselves are
 * left to CGame. Clicks either drag cards or turn the stock, and an empty stock is refilled by
 * turning the waste over.
 */
#include "CKlondike.h"

#include <cmath>

#include "CStack.h"
#include "CUndoManager.h"
#include "TAVCardRules.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVSharedRoutines.h"
#include "TAVShellHooks.h"

void CKlondike::ITheGame(uint8_t restore)
{
    fNumPiles = 13;
    fWastePile = kWaste;
    fCardsPerFlip = 3;
    fFlashEmptyStock = 1;
    fFirstFoundation = kFirstFoundationPile;
    fNumFoundations = 4;
    fScoreLeft = 8;
    fScoreTop = 8;
    fWinScore = 52;
    fCheatDialogID = 11112;
    gDrawView = gOffscreen1;
    InstallPile(1, std::make_unique<CDeckWithRedeal>());
    InstallPile(kWaste, std::make_unique<CStack>());
    for (int16_t p = kFirstColumn; p <= kLastColumn; ++p)
        InstallPile(p, std::make_unique<CPile>());
    for (int16_t p = kFirstFoundationPile; p <= kLastFoundationPile; ++p) {
        auto foundation = std::make_unique<CFoundation>();
        // Value 1 is the ace, and the suit follows from the pile number: pile 10 starts suit 1 and
        // pile 13 suit 4. ValidMove reads this suit back as card 0.
        foundation->SetStartCard(1, static_cast<int16_t>(p - 9));
        InstallPile(p, std::move(foundation));
    }
    fWinScore = 52;
    LayOutAndDeal(restore);
    fCheatDialogID = 11112;
    fFlashEmptyStock = 1;
}

void CKlondike::Deal()
{
    gDrawView = gOffscreen1;
    CPile *stock = fPiles[1].get();
    FillWithFullDeck(stock);
    stock->Shuffle();
    DrawEveryPile();
    // Each row starts one column further right and turns only its first card face up, so a
    // column's last card is its face-up one. The columns get 1 to 7 cards, 28 in all, which leaves
    // 24 of the 52 in the stock.
    for (int16_t row = kFirstColumn; row <= kLastColumn; ++row) {
        for (int16_t column = row; column <= kLastColumn; ++column) {
            int16_t value, suit;
            stock->RemoveTopCard(&value, &suit, 1, 0);
            stock->CopyFromOffscreen1();
            fPiles[column]->AddNewCard(value, suit, column == row ? 1 : 0, 1);
            fPiles[column]->CopyFromOffscreen1();
        }
    }
    CGame::Deal();
}

void CKlondike::AdjustLayout(uint8_t firstTime)
{
    const int W = gWindowWidth, H = gWindowHeight, cw = gCardWidth, ch = gCardHeight;
    const int s = gWindowSize;
    const int16_t d = GetColumnSpacing();

    auto card = [cw, ch](int top, int left) {
        return KPLRect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                       static_cast<int16_t>(top + ch), static_cast<int16_t>(left + cw)};
    };

    const int stockTop = H - 2 * ch;
    const int stockLeft = cw / 5;
    KPLRect r = card(stockTop, stockLeft);
    fPiles[1]->SetPileRects(&r, 0, 0, 52, firstTime);
    fPiles[1]->SetPileBoundaries(0, 0, 0, 0);
    r = card(stockTop, stockLeft + cw + 22);
    fPiles[kWaste]->SetPileRects(&r, 0, 0, 28, firstTime);

    int foundationTop, foundationLeft, foundationDV, foundationDH;
    int columnTop, columnLeft;
    int16_t rows;
    if (s == 1 || s == 2) {
        foundationTop = (H - 4 * ch) / 2;
        foundationLeft = W - 2 * cw;
        foundationDV = ch + 5;
        foundationDH = 0;
        // Centres the columns between the space kept for stock and waste and the foundations at
        // the right. With W 640 and cw 48, k is 72 and the columns start at 120 + 58 / 2 = 149;
        // they end at 515, 29 short of the foundations at 544, the same gap as on the left.
        const int k = cw / 5 + cw + 15;
        columnTop = ch / 5;
        columnLeft = k + cw + (W - 10 * cw - k - 30) / 2;
        rows = s == 1 ? 13 : 12;
    } else {
        foundationTop = ch / 4;
        foundationLeft = (W - 4 * cw - 15) / 2;
        foundationDV = 0;
        foundationDH = cw + 5;
        // With ch 96 the foundations cover 24 to 120 and the columns start at 144, a quarter card
        // below them.
        columnTop = static_cast<int>(std::trunc(1.25 * ch + ch / 4));
        columnLeft = (W - 7 * cw - 30) / 2;
        rows = static_cast<int16_t>(s == 3 ? 11 : (s == 4 ? 14 : 18));
    }
    for (int i = 0; i < 7; ++i) {
        r = card(columnTop, columnLeft + i * (cw + 5));
        CPile *column = fPiles[kFirstColumn + i].get();
        column->SetPileRects(&r, 0, d, 52, firstTime);
        column->SetPileBoundaries(0, d, 0, rows);
    }
    // One of the two steps is 0, so the same loop lays out either a column or a row.
    for (int i = 0; i < 4; ++i) {
        r = card(foundationTop + i * foundationDV, foundationLeft + i * foundationDH);
        CPile *foundation = fPiles[kFirstFoundationPile + i].get();
        foundation->SetPileRects(&r, 0, 0, 13, firstTime);
        foundation->SetPileBoundaries(0, 0, 0, 0);
    }
}

// Callers pass the destination's present card count as dstCard, 0 for an empty pile; a column
// refuses any other number.
int16_t CKlondike::ValidMove(int16_t srcPile, int16_t srcCard, int16_t dstPile, int16_t dstCard)
{
    // Neither the stock nor a foundation can be a source, which also keeps automatic play from
    // moving cards between foundations.
    if (srcPile < kFirstColumn || srcPile > kWaste || dstPile < 1 || dstPile > fNumPiles)
        return 0;
    CPile *src = fPiles[srcPile].get();
    CPile *dst = fPiles[dstPile].get();
    const int16_t n = src->GetNumberOfCards();
    if (srcCard < 1 || srcCard > n || !src->IsFaceUp(srcCard))
        return 0;
    const bool topCard = srcCard == n;
    // Only the waste's top card is in play; the cards under it are not a run.
    if (srcPile == kWaste && !topCard)
        return 0;
    int16_t sv, ss, dv, ds;
    src->GetCardInfo(srcCard, &sv, &ss);
    dst->GetCardInfo(dstCard, &dv, &ds);

    if (dstPile >= kFirstColumn && dstPile <= kLastColumn) {
        if (srcPile == dstPile || dstCard != dst->GetNumberOfCards())
            return 0;
        // An empty column takes only a king, value 13. The moved cards must themselves form a run
        // from srcCard to the top.
        const bool fits = dst->GetNumberOfCards() == 0 ? sv == 13 : BuildsDownAlternating(sv, ss, dv, ds);
        return fits && IsDescendingAlternatingRun(*src, srcCard) ? 1 : 0;
    }

    if (dstPile >= kFirstFoundationPile && dstPile <= kLastFoundationPile) {
        if (!topCard)
            return 0;
        int16_t none, startSuit;
        dst->GetCardInfo(0, &none, &startSuit);
        // An empty foundation counts as showing 0, one below the ace that starts it.
        const int16_t topValue = dst->GetNumberOfCards() == 0 ? 0 : dv;
        return FitsFoundation(sv, ss, topValue, startSuit) ? 1 : 0;
    }
    return 0;
}

void CKlondike::MoveCard(KPLPoint velocity, KPLRect *rect, int16_t src, int16_t srcCard,
                         int16_t dst, uint8_t flip, int16_t kind)
{
    CGame::MoveCard(velocity, rect, src, srcCard, dst, flip, kind);
}

void CKlondike::MoveSequenceOfCards(KPLPoint velocity, KPLRect *rect, int16_t src,
                                    int16_t firstCard, int16_t dst, int16_t kind)
{
    CGame::MoveSequenceOfCards(velocity, rect, src, firstCard, dst, kind);
}

int16_t CKlondike::IsMoveSafe(int16_t pile, int16_t card)
{
    // Automatic play leaves the waste alone until the stock has run out.
    if (pile == fWastePile && fPiles[1]->GetNumberOfCards() > 0)
        return 0;
    return CPileDragGame2::IsMoveSafe(pile, card);
}

void CKlondike::Click(KPLPoint pt)
{
    int16_t pile, card;
    WhereIsPoint(pt, &pile, &card);
    if (pile == 1) {
        CPile *stock = fPiles[1].get();
        stock->TrackMouse(card);
        // The stock is turned while it has cards; once empty, it takes the whole waste back. With
        // both empty the click does nothing more.
        if (stock->GetNumberOfCards() > 0)
            FlipDeck(0);
        else if (fPiles[kWaste]->GetNumberOfCards() > 0)
            FlipPile(kWaste, 1);
        return;
    }
    if (pile < kFirstColumn || pile > kWaste || card < 1)
        return;
    CPile *p = fPiles[pile].get();
    // The top card is dragged alone, a face-up card below it takes those above along, and a
    // face-down one stays put.
    if (card == p->GetNumberOfCards())
        TrackCardDrag(pile, card, nullptr);
    else if (p->IsFaceUp(card))
        TrackMultiCardDrag(pile, card, nullptr);
}

// On a stock of two or more cards this turns one card instead of three and counts as a cheat;
// other clicks go to CGame.
void CKlondike::CheatClick(KPLPoint pt)
{
    int16_t pile, card;
    WhereIsPoint(pt, &pile, &card);
    CPile *stock = fPiles[1].get();
    if (pile != 1 || stock->GetNumberOfCards() <= 1) {
        CGame::CheatClick(pt);
        gCheatMode = 0;
        return;
    }
    stock->TrackMouse(card);
    fCardsPerFlip = 1;
    ++fCheatCount;
    // From now on DrawScore shows the frozenScore value, if that hook is set, in place of Score().
    fCheated = 1;
    TAVPlaySound(7000);
    FlipDeck(0);
    // Must be put back, or ordinary flips would go on turning single cards.
    fCardsPerFlip = 3;
    if (gAutoPlayUpOn)
        SmartAutoPlay();
    // Stands after the flip and the automatic play, so the undo manager is set up anew once their
    // moves are done.
    gUndoManager.IUndoManager();
    gMovedACard = 1;
    gCheatMode = 0;
}

void CKlondike::FlipDeck(uint8_t flash)
{
    CPile *stock = fPiles[1].get();
    if (stock->GetNumberOfCards() == 0) {
        if (fPiles[fWastePile]->GetNumberOfCards() == 0)
            return;
        if (flash) {
            gDrawView = gOffscreen1;
            stock->Hilite();
            stock->CopyFromOffscreen1();
            MyDelay(8);
            gDrawView = gOffscreen1;
            stock->CPile::Unhilite();
            stock->CopyFromOffscreen1();
        }
        FlipPile(fWastePile, 1);
        return;
    }
    // Switched off so that no automatic play breaks in while the cards are being turned. It must
    // be restored before SmartAutoPlay, which returns at once when the setting is 0.
    const uint8_t autoPlay = gAutoPlayUpOn;
    gAutoPlayUpOn = 0;
    CGame::FlipDeck(flash);
    gAutoPlayUpOn = autoPlay;
    SmartAutoPlay();
}

TAVButtonPlaces CKlondike::ButtonPlaces()
{
    TAVButtonPlaces places = CornerButtonPlaces();
    if (gWindowSize == 1 || gWindowSize == 2) {
        // The foundations stand in a column below the help button: the
        // give-up button goes to the foot of the table, left of them.
        const int right = gWindowWidth - 2 * gCardWidth - 20;
        // Tied to the foundation column in AdjustLayout: with a window 640 wide and cards of 48,
        // the button covers 484 to 524, 20 short of the foundations at 544. Change both together.
        places.giveUp = {static_cast<int16_t>(gWindowHeight - 30), static_cast<int16_t>(right - 40),
                         static_cast<int16_t>(gWindowHeight - 5), static_cast<int16_t>(right)};
    }
    return places;
}
