/*
 * Holds the cards of one pile and keeps their slots, spacing and picture in step. IPile creates
 * the slots, SetPileBoundaries sets how far the pile may spread, and CheckForAdjustment then
 * squeezes or relaxes the spacing as the card count changes. Drawing goes to the view in
 * gDrawView, and the window is updated by separate copies from an off-screen view. Adding,
 * removing, sorting and shuffling change what the slots hold, while the slot rectangles stay where
 * the layout put them.
 */
#include "CPile.h"

#include <utility>

#include "KPLUtilities.h"
#include "TAVCardDrawing.h"
#include "TAVCursors.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"

void CPile::IPile(const KPLRect *first, int16_t dx, int16_t dy, int16_t capacity)
{
    fNumCards = 0;
    // Capacity is held to 0 to 104. Slots above it are null, so code must check fMaxCards before
    // it touches even slot 1.
    fMaxCards = capacity < 0 ? 0 : (capacity > kMaxSlots ? kMaxSlots : capacity);
    fBaseDX = dx;
    fBaseDY = dy;
    fMaxWidth = 0;
    fMaxHeight = 0;
    for (int i = 1; i <= kMaxSlots; ++i)
        fCards[i] = i <= fMaxCards ? std::make_unique<CCard>() : nullptr;
    PlaceSpreadSlots(first, dx, dy, fMaxCards);
    Draw();
}

void CPile::SetPileRects(const KPLRect *first, int16_t dx, int16_t dy, int16_t count,
                         uint8_t reinitialise)
{
    KPLRect start = *first; // first may be one of our own slots
    if (reinitialise) {
        IPile(&start, dx, dy, count);
    } else if (gResponseToResize) {
        fBaseDX = dx;
        fBaseDY = dy;
    } else {
        // Outside a resize the base spacing can only grow. AdjustPileRects passes the squeezed
        // spacing through here, and storing that as the base would stop the pile from spreading
        // again.
        fBaseDX = std::max(fBaseDX, dx);
        fBaseDY = std::max(fBaseDY, dy);
    }
    PlaceSpreadSlots(&start, dx, dy, count);
}

void CPile::PlaceSpreadSlots(const KPLRect *first, int16_t dx, int16_t dy, int16_t count)
{
    if (count > fMaxCards)
        count = fMaxCards;
    for (int i = 1; i <= count; ++i) {
        // With dy 20, slot 3 starts 40 below the first.
        KPLRect r = RectOffset(*first, (i - 1) * dx, (i - 1) * dy);
        fCards[i]->SetRect(&r);
    }
}

void CPile::SetPileBoundaries(int16_t dx, int16_t dy, int16_t columns, int16_t rows)
{
    fCurDX = dx;
    fCurDY = dy;
    // Room for the given columns and rows at full spacing: 7 rows at 20 with a card 96 high give
    // 96 + 6 x 20 = 216.
    fMaxWidth = static_cast<int16_t>(gCardWidth + (columns - 1) * dx);
    fMaxHeight = static_cast<int16_t>(gCardHeight + (rows - 1) * dy);
    // A limit that reaches below the drawing area would hide the lowest cards.
    if (fMaxCards >= 1 && gWindowHeight > 0) {
        int room = gWindowHeight - fCards[1]->fRect.top;
        // Cut to the room left below the first slot, but not under one card height.
        if (fMaxHeight > room)
            fMaxHeight = static_cast<int16_t>(std::max<int>(room, gCardHeight));
    }
}

int16_t CPile::CheckForAdjustment()
{
    const int n = fNumCards;
    const int ch = gCardHeight;
    const int cw = gCardWidth;
    int16_t changed = 0;

    if (fMaxHeight != 0) {
        int16_t before = fCurDY;
        // With a card height of 96, a limit of 216 and a spacing of 20, nine cards need 256, so
        // the spacing drops to 15 (96 + 8 x 15 = 216). Back at seven cards it climbs to 20 again
        // if fBaseDY allows.
        if (ch + fCurDY * (n - 1) > fMaxHeight) {
            // Below a spacing of 0 nothing fits better.
            while (fCurDY > 0 && ch + fCurDY * (n - 1) > fMaxHeight)
                --fCurDY;
        } else if (ch + fCurDY * (n - 1) < fMaxHeight) {
            while (fCurDY + 1 <= fBaseDY && ch + (fCurDY + 1) * (n - 1) <= fMaxHeight)
                ++fCurDY;
        }
        if (fCurDY != before) {
            AdjustPileRects();
            changed = 1;
        }
    }

    int16_t before = fCurDX;
    int k = 1;
    // The horizontal spacing is searched afresh from 1; k stops at the first value that is too
    // big, so k - 1 is the widest that fits, or 0. Four cards 71 wide under a limit of 131 and a
    // base of 25 stop at 21 and get 20.
    while (!(k > fBaseDX || cw + k * (n - 1) > fMaxWidth))
        ++k;
    fCurDX = static_cast<int16_t>(k - 1);
    if (fCurDX != before) {
        AdjustPileRects();
        changed = 1;
    }
    return changed;
}

void CPile::AdjustPileRects()
{
    if (fMaxCards < 1)
        return;
    gDrawView = gOffscreen1;
    // Must come before the slots move, since Erase works out its area from the current rectangles.
    Erase();
    // The old top is remembered so that the copy to the window also covers the strip a shrinking
    // pile gives up.
    KPLRect oldTop = CardRect(fNumCards);
    KPLRect first = fCards[1]->fRect;
    SetPileRects(&first, fCurDX, fCurDY, fMaxCards, 0);
    Draw();
    KPLRect area = RectUnion(RectUnion(fCards[1]->fRect, oldTop), CardRect(fNumCards));
    CopyToWindow(kCopyFromOffscreen1, area);
}

void CPile::Draw()
{
    if (fMaxCards < 1)
        return;
    if (fNumCards == 0) {
        DrawEmptyPile(&fCards[1]->fRect);
        return;
    }
    // Bottom to top, so that each card lies over the one before it.
    for (int i = 1; i <= fNumCards; ++i)
        fCards[i]->Draw();
}

void CPile::DrawTopCard()
{
    if (fNumCards == 0)
        Draw();
    else
        fCards[fNumCards]->Draw();
}

void CPile::GetCardRect(int16_t card, KPLRect *out) const
{
    if (card < 0) {
        VDebugStr("GetCardRect: card index is %d", card);
        return;
    }
    // Out of range leaves the caller's rectangle untouched; CardRect therefore answers an all-zero
    // one.
    if (card > fMaxCards || fMaxCards < 1)
        return;
    *out = fCards[card == 0 ? 1 : card]->fRect;
}

KPLRect CPile::CardRect(int16_t card) const
{
    KPLRect r{};
    GetCardRect(card, &r);
    return r;
}

CCard *CPile::GetCard(int16_t card) const
{
    if (card < 1 || card > fMaxCards)
        return nullptr;
    return fCards[card].get();
}

bool CPile::IsFaceUp(int16_t card) const
{
    return card >= 1 && card <= fNumCards && fCards[card]->fFaceUp;
}

void CPile::GetPileRect(KPLRect *out)
{
    *out = RectUnion(CardRect(1), CardRect(fNumCards));
}

void CPile::GetMaxPileRect(KPLRect *out) const
{
    KPLRect r = CardRect(1);
    r.bottom = static_cast<int16_t>(r.top + fMaxHeight);
    r.right = static_cast<int16_t>(r.left + fMaxWidth);
    *out = r;
}

void CPile::Erase()
{
    KPLRect pile, limit;
    GetPileRect(&pile);
    GetMaxPileRect(&limit);
    KPLRect r = RectIntersect(pile, limit);
    if (RectIsEmpty(r))
        return;
    RequestDraw(gDrawView, kErase, r, r);
}

void CPile::CopyFromOffscreen1()
{
    KPLRect r;
    GetPileRect(&r);
    CopyToWindow(kCopyFromOffscreen1, r);
}

void CPile::CopyFromOffscreen2()
{
    KPLRect r;
    GetPileRect(&r);
    CopyToWindow(kCopyFromOffscreen2, r);
}

void CPile::CopyCardFromOffscreen1(int16_t card)
{
    CopyToWindow(kCopyFromOffscreen1, CardRect(card));
}

void CPile::CopyCardFromOffscreen2(int16_t card)
{
    CopyToWindow(kCopyFromOffscreen2, CardRect(card));
}

void CPile::Unhilite()
{
    Draw();
}

void CPile::AddNewCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw)
{
    // A full pile refuses the card and keeps its count, so the caller must make sure there is room
    // or the card is lost.
    if (fNumCards >= fMaxCards) {
        VDebugStr("AddNewCard: pile of %d cards is full", fMaxCards);
        return;
    }
    ++fNumCards;
    fCards[fNumCards]->SetCard(value, suit, faceUp, draw);
}

void CPile::ClearSlot(int16_t card)
{
    fCards[card]->SetCard(0, 0, 1, 0);
}

void CPile::RemoveTopCard(int16_t *value, int16_t *suit, uint8_t redrawTop, uint8_t draw)
{
    // An empty pile answers value 0 and suit 0 and draws nothing.
    if (fNumCards == 0) {
        *value = 0;
        *suit = 0;
        return;
    }
    CCard *top = fCards[fNumCards].get();
    *value = top->fValue;
    *suit = top->fSuit;
    top->SetCard(0, 0, 1, draw);
    --fNumCards;
    if (redrawTop)
        DrawTopCard();
}

int16_t CPile::PtInPile(KPLPoint pt)
{
    if (fNumCards > 0) {
        // Searched from the top down, because where cards overlap the upper one is what the player
        // sees.
        for (int16_t i = fNumCards; i >= 1; --i)
            if (fCards[i]->PtInMe(pt))
                return i;
        return -1;
    }
    if (fMaxCards >= 1 && fCards[1]->PtInMe(pt))
        return 0;
    return -1;
}

CRectHit CPile::RectInPile(const KPLRect *rect)
{
    // Only the top card can be hit. Its number comes back whatever the overlap, so the caller has
    // to judge by the area.
    if (fNumCards > 0)
        return {fCards[fNumCards]->RectInMe(rect), fNumCards};
    if (fMaxCards >= 1) {
        int16_t area = fCards[1]->RectInMe(rect);
        if (area > 0)
            return {area, 0};
    }
    return {-1, -1};
}

void CPile::GetCardInfo(int16_t card, int16_t *value, int16_t *suit)
{
    if (card < 1 || card > fNumCards) {
        *value = 0;
        *suit = 0;
        return;
    }
    *value = fCards[card]->fValue;
    *suit = fCards[card]->fSuit;
}

int16_t CPile::WhereIs(int16_t value, int16_t suit)
{
    for (int16_t i = 1; i <= fNumCards; ++i) {
        int16_t v, s;
        GetCardInfo(i, &v, &s);
        if (v == value && s == suit)
            return i;
    }
    return 0;
}

int16_t CPile::TrackMouse(int16_t card)
{
    SetClosedHandCursor();
    gDrawView = gOffscreen1;
    // The highlight is copied to the window and taken back at once, so the card flashes and both
    // views agree again at the end.
    HiliteCard(card, 10);
    CopyFromOffscreen1();
    UnhiliteCard(card);
    CopyFromOffscreen1();
    return 1;
}

// Moves the cards of one value to the bottom by swapping neighbours, which keeps the order within
// both groups. Sorting 5, 1, 7, 1 for value 1 gives 1, 1, 5, 7.
void CPile::Sort(int16_t value)
{
    for (int i = 1; i <= fNumCards; ++i) {
        if (fCards[i]->fValue != value)
            continue;
        for (int j = i; j > 1 && fCards[j - 1]->fValue != value; --j) {
            CCard &a = *fCards[j - 1];
            CCard &b = *fCards[j];
            std::swap(a.fValue, b.fValue);
            std::swap(a.fSuit, b.fSuit);
            std::swap(a.fFaceUp, b.fFaceUp);
        }
    }
}

void CPile::Shuffle()
{
    TAVPlaySound(5000);
    const int n = fNumCards;
    for (int i = 1; i <= n - 1; ++i) {
        // Each position trades with itself or a later one: of 52 cards, position 51 can trade with
        // 51 or 52. The face flag isn't swapped, so it stays with the slot.
        int j = i + GetRandom(static_cast<uint16_t>(n - i + 1));
        if (j < 1 || j > n) {
            VDebugStr("Hey... There was a problem while shuffling the deck.");
            continue;
        }
        std::swap(fCards[i]->fValue, fCards[j]->fValue);
        std::swap(fCards[i]->fSuit, fCards[j]->fSuit);
    }
}

void CPile::FlipTopCard()
{
    if (fNumCards == 0)
        return;
    CCard *top = fCards[fNumCards].get();
    const uint8_t face = top->fFaceUp;
    const KPLRect R = top->fRect;
    int16_t value, suit;
    gDrawView = gOffscreen1;
    // Takes the card off and redraws what lies below, which gives the background copied next.
    RemoveTopCard(&value, &suit, 1, 1);
    // Off-screen 2 keeps the clean background under the card for every frame.
    gDrawView = gOffscreen2;
    RequestDraw(gOffscreen2, kCopyFromOffscreen1, R, R);

    // Rows cut from the top and the bottom in frames 1 to 12; entry 0 is unused. A card 96 high is
    // down to 42 in frames 6 and 7, and the face changes between those two.
    static constexpr int kNarrow[] = {0, 2, 4, 8, 12, 18, 27, 27, 18, 12, 8, 4, 2};
    // With flying cards off only frame 13 runs. It can't be skipped, because it puts the removed
    // card back, turned over.
    for (int frame = gFlyingCardsOn ? 1 : 13; frame <= 13; ++frame) {
        const uint32_t noted = GetFrameCounter();
        gDrawView = gOffscreen1;
        RequestDraw(gOffscreen1, kCopyFromOffscreen2, R, R);
        if (frame == 13) {
            AddNewCard(value, suit, face ? 0 : 1, 1);
        } else {
            KPLRect r = R;
            r.top = static_cast<int16_t>(r.top + kNarrow[frame]);
            r.bottom = static_cast<int16_t>(r.bottom - kNarrow[frame]);
            DrawCard(value, suit, &r, frame <= 6 ? face : static_cast<uint8_t>(face ? 0 : 1));
        }
        CopyToWindow(kCopyFromOffscreen1, R);
        // Holds the frame until the counter has moved on by more than 8; the unsigned difference
        // stays right when the counter wraps.
        while (GetFrameCounter() - noted <= 8) {
        }
    }
}

void CNoEmptyPlayPile::Draw()
{
    if (fNumCards > 0) {
        CPile::Draw();
        return;
    }
    // Outside cheat mode an empty pile leaves the view as it is.
    if (gCheatMode && fMaxCards >= 1) {
        RequestDraw(gDrawView, kErase, fCards[1]->fRect, fCards[1]->fRect);
    }
}
