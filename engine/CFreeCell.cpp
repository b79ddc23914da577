/*
 * Sets up, deals and lays out FreeCell and decides which moves are legal. ITheGame installs the 17
 * piles before LayOutAndDeal, because Deal and AdjustLayout reach them by number. ValidMove holds
 * the rules for each kind of destination and asks MaxRunLength how many cards the free space can
 * carry. Click starts a drag from a column or cell, and HiliteAllMoves gathers the playable cards
 * in gTheCardList.
 */
#include "CFreeCell.h"

#include <cmath>

#include "CCardList.h"
#include "CStack.h"
#include "TAVCardRules.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVSharedRoutines.h"

void CFreeCell::ITheGame(uint8_t restore)
{
    gDrawView = gOffscreen1;
    fNumPiles = 17;
    fFirstFoundation = kFirstFoundationPile;
    fNumFoundations = 4;
    fWastePile = 0;
    fFlashEmptyStock = 0;
    fWinScore = 52;
    fCheatDialogID = 11109;
    InstallPile(1, std::make_unique<CDeck>());
    for (int16_t p = kFirstColumn; p <= kLastCell; ++p)
        InstallPile(p, std::make_unique<CPile>());
    // In the numbering of GetValueFromKey these are spades, diamonds, hearts and clubs for piles
    // 14 to 17. AdjustLayout puts the first two on the left and the others on the right.
    static constexpr int16_t kStartSuits[] = {1, 3, 4, 2};
    for (int16_t i = 0; i < 4; ++i) {
        auto foundation = std::make_unique<CFoundation>();
        foundation->SetStartCard(1, kStartSuits[i]);
        InstallPile(static_cast<int16_t>(kFirstFoundationPile + i), std::move(foundation));
    }
    fWinScore = 52;
    LayOutAndDeal(restore);
    fCheatDialogID = 11109;
    fFlashEmptyStock = 0;
}

void CFreeCell::Deal()
{
    gDrawView = gOffscreen1;
    CPile *deck = fPiles[1].get();
    FillWithFullDeck(deck);
    DrawEveryPile();
    deck->Shuffle();
    auto dealOne = [&](int16_t column) {
        int16_t value, suit;
        deck->RemoveTopCard(&value, &suit, 1, 0);
        deck->CopyFromOffscreen1();
        fPiles[column]->AddNewCard(value, suit, 1, 1);
        fPiles[column]->CopyFromOffscreen1();
    };
    // Six passes over eight columns deal 48 cards, and the loop after them the last 4, so columns
    // 2 to 5 get seven cards and 6 to 9 get six.
    for (int pass = 0; pass < 6; ++pass)
        for (int16_t p = kFirstColumn; p <= kLastColumn; ++p)
            dealOne(p);
    for (int16_t p = kFirstColumn; p <= 5; ++p)
        dealOne(p);
    CGame::Deal();
}

void CFreeCell::AdjustLayout(uint8_t firstTime)
{
    const int W = gWindowWidth, H = gWindowHeight, cw = gCardWidth, ch = gCardHeight;
    const int s = gWindowSize;
    const bool narrow = s == 2 || s == 3;

    fScoreLeft = 8;
    fScoreTop = static_cast<int16_t>(narrow ? 8 : H - 46);

    // Centres four cells with three gaps of 6: a window 800 wide and cards 71 wide give (800 - 284
    // - 18) / 2 = 249.
    const int x0 = (W - 4 * cw - 18) / 2;
    const int gap = narrow ? 3 : 6;
    int leftPair, rightPair;
    if (narrow) {
        const int r = x0 + 4 * cw + 9;
        leftPair = (x0 - 2 * cw - 101) / 2 + 98;
        rightPair = r + (W - r - 2 * cw - 101) / 2;
    } else {
        // Each foundation pair is centred in the space beside the cells. With the same numbers r
        // is 551, leftPair is (249 - 142 - 6) / 2 = 50 and rightPair is 551 + 50 = 601.
        const int r = x0 + 4 * cw + 18;
        leftPair = (x0 - 2 * cw - 6) / 2;
        rightPair = r + (W - r - 2 * cw - 6) / 2;
    }
    const int16_t rows = static_cast<int16_t>(s == 1 || s == 2 ? 11 : (s == 3 ? 15 : 19));
    const int16_t d = GetColumnSpacing();

    auto card = [cw, ch](int top, int left) {
        return KPLRect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                       static_cast<int16_t>(top + ch), static_cast<int16_t>(left + cw)};
    };
    auto place = [&](int16_t pile, KPLRect r, int16_t dy, int16_t slots, int16_t boundRows) {
        fPiles[pile]->SetPileRects(&r, 0, dy, slots, firstTime);
        fPiles[pile]->SetPileBoundaries(0, dy, 0, boundRows);
    };

    place(1, card(static_cast<int>(std::trunc(H - 1.25 * ch)), 10), 0, 52, 0);
    const int columnTop = static_cast<int>(std::trunc(1.25 * ch + 10));
    // Eight columns have seven gaps of 6 between them, 42 in all.
    const int columnLeft = (W - 8 * cw - 42) / 2;
    for (int i = 0; i < 8; ++i)
        place(static_cast<int16_t>(kFirstColumn + i), card(columnTop, columnLeft + i * (cw + 6)), d,
              52, rows);
    for (int i = 0; i < 4; ++i)
        place(static_cast<int16_t>(kFirstCell + i), card(10, x0 + i * (cw + gap)), 0, 1, 0);
    for (int i = 0; i < 2; ++i) {
        place(static_cast<int16_t>(kFirstFoundationPile + i), card(10, leftPair + i * (cw + gap)), 0,
              13, 0);
        place(static_cast<int16_t>(kFirstFoundationPile + 2 + i),
              card(10, rightPair + i * (cw + gap)), 0, 13, 0);
    }
}

int CFreeCell::MaxRunLength(int16_t dstPile) const
{
    int emptyCells = 0;
    for (int16_t p = kFirstCell; p <= kLastCell; ++p)
        if (fPiles[p]->GetNumberOfCards() == 0)
            ++emptyCells;
    int16_t emptyColumns = 0;
    // The destination is left out because an empty column being filled cannot also hold cards in
    // passing. Two free cells and one other empty column allow (2 + 1) * 2 = 6 cards; counting an
    // empty destination too would wrongly give 12.
    for (int16_t p = kFirstColumn; p <= kLastColumn; ++p)
        if (p != dstPile && fPiles[p]->GetNumberOfCards() == 0)
            ++emptyColumns;
    return static_cast<int>((emptyCells + 1) * PowersOfTwo(emptyColumns));
}

int16_t CFreeCell::ValidMove(int16_t srcPile, int16_t srcCard, int16_t dstPile, int16_t dstCard)
{
    if (srcPile < 1 || srcPile > fNumPiles || dstPile < 1 || dstPile > fNumPiles)
        return 0;
    CPile *src = fPiles[srcPile].get();
    CPile *dst = fPiles[dstPile].get();
    const int16_t n = src->GetNumberOfCards();
    if (srcCard < 1 || srcCard > n)
        return 0;
    int16_t sv, ss, dv, ds;
    src->GetCardInfo(srcCard, &sv, &ss);
    dst->GetCardInfo(dstCard, &dv, &ds);
    const bool topCard = srcCard == n;

    // A cell takes one card, and only when empty. The srcPile test keeps foundation cards from
    // coming back.
    if (dstPile >= kFirstCell && dstPile <= kLastCell)
        return topCard && srcPile <= kLastCell && dst->GetNumberOfCards() == 0 ? 1 : 0;

    if (dstPile >= kFirstFoundationPile && dstPile <= kLastFoundationPile) {
        if (!topCard || srcPile > kLastCell)
            return 0;
        // An empty foundation has no card to compare with, so its start suit is read through card
        // 0 and passed with value 0.
        if (dst->GetNumberOfCards() == 0) {
            int16_t none, startSuit;
            dst->GetCardInfo(0, &none, &startSuit);
            return FitsFoundation(sv, ss, 0, startSuit) ? 1 : 0;
        }
        return FitsFoundation(sv, ss, dv, ds) ? 1 : 0;
    }

    if (dstPile >= kFirstColumn && dstPile <= kLastColumn) {
        if (srcPile < kFirstColumn || srcPile > kLastCell || srcPile == dstPile)
            return 0;
        // Cards land only on the end of a column; for an empty one dstCard must be 0.
        if (dstCard != dst->GetNumberOfCards())
            return 0;
        const bool fits = dst->GetNumberOfCards() == 0 || BuildsDownAlternating(sv, ss, dv, ds);
        if (!fits)
            return 0;
        // A single card needs neither the run test nor spare room.
        if (topCard)
            return 1;
        if (!IsDescendingAlternatingRun(*src, srcCard))
            return 0;
        // With 7 cards in the column and srcCard 5, the run is 7 - 5 + 1 = 3 cards long.
        if (n - srcCard + 1 > MaxRunLength(dstPile)) {
            // The flag tells a proper run that lacks room from a move that breaks the rules; both
            // return 0.
            gNotEnoughEmptySpacesFlag = 1;
            return 0;
        }
        return 1;
    }
    return 0;
}

void CFreeCell::HiliteAllMoves()
{
    for (int16_t p = kFirstColumn; p <= kLastCell; ++p) {
        CPile *pile = fPiles[p].get();
        for (int16_t c = pile->GetNumberOfCards(); c >= 1; --c) {
            int16_t dp, dc;
            // A card gets one entry however many places it could go, with its kind taken from the
            // destination found. At most 52 cards can qualify, well within the list's 104.
            if (FindValidMove(p, c, &dp, &dc))
                gTheCardList.AddEntry(p, c, KindOfEntry(dp));
        }
    }
    gTheCardList.HiliteEm();
}

void CFreeCell::Click(KPLPoint pt)
{
    int16_t pile, card;
    WhereIsPoint(pt, &pile, &card);
    // Foundations, the deal source and empty places start no drag. A cell holds one card, so it
    // takes the single-card path below.
    if (pile < kFirstColumn || pile > kLastCell || card < 1)
        return;
    if (card == fPiles[pile]->GetNumberOfCards())
        TrackCardDrag(pile, card, nullptr);
    else
        TrackMultiCardDrag(pile, card, nullptr);
}

TAVButtonPlaces CFreeCell::ButtonPlaces()
{
    TAVButtonPlaces places = CornerButtonPlaces();
    if (gWindowSize == 1) {
        // The last foundation reaches into the corner: both buttons go below
        // the foundations, right of the columns.
        const int16_t below = static_cast<int16_t>(10 + gCardHeight + 10);
        // Only the vertical places change. A card height of 96 puts help at 116 to 136 and giveUp
        // at 141 to 166.
        places.help.top = below;
        places.help.bottom = static_cast<int16_t>(below + 20);
        places.giveUp.top = static_cast<int16_t>(below + 25);
        places.giveUp.bottom = static_cast<int16_t>(below + 50);
    }
    return places;
}
