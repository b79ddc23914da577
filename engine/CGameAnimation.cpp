/*
 * Shows the movement of cards between piles and, for runs, also moves them in the piles.
 * DoAnimation and DoMultiCardAnimation wipe the cards from the source picture, then pass them by
 * move kind to a return, drag or throw routine, which flies them when gFlyingCardsOn is set and
 * otherwise copies the affected areas to the window. A single card still belongs to its source
 * pile when DoAnimation ends, while a run has left the source and been added to the target.
 * Off-screen 1 serves as the table without the moving cards, so gDrawView is set to it before
 * piles draw.
 */
#include <cmath>
#include <cstdlib>

#include "CGame.h"
#include "KPLUtilities.h"
#include "TAVAnimationTimes.h"
#include "TAVCardDrawing.h"
#include "TAVDrawing.h"
#include "TAVFlight.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"

// The flights themselves (the cubic path on the frame clock) are drawn by
// FlyOneCard and FlyPile. Everything that changes the game's state happens
// here, outside them, so it happens whether or not cards fly.

int16_t DistanceMoved(const KPLRect *a, const KPLRect *b)
{
    // Left 10, top 20 against left 13, top 16 gives 3 + 4 = 7.
    return static_cast<int16_t>(std::abs(a->left - b->left) + std::abs(a->top - b->top));
}

void PlayAppropriateFlyingSound(int16_t kind)
{
    // Returns and drops stay silent here because the release code picks their sounds. Undo has a
    // sound of its own and the remaining kinds share one.
    if (kind == 0 || kind == 1 || kind == 3)
        return;
    TAVPlaySound(kind == 6 ? 5004 : 5003);
}

// Takes the direction from the centre of the card to the centre of its target slot and turns it by
// 45 degrees, so that the flight starts off the straight line. A target level with the card and to
// its right gives angle 0, turned to 45 degrees: at speed 40 both h and v become 28. To the left,
// 180 becomes 135 degrees and gives h -28, v 28, so both paths set out downwards.
KPLPoint CGame::AngledVelocity(const KPLRect &from, int16_t dst, int16_t dstCard)
{
    KPLRect D = fPiles[dst]->CardRect(dstCard);
    const int halfHeight = gCardHeight / 2, halfWidth = gCardWidth / 2;
    const float sourceV = static_cast<float>(from.top + halfHeight);
    const float sourceH = static_cast<float>(from.left + halfWidth);
    const float targetV = static_cast<float>(D.top + halfHeight);
    const float targetH = static_cast<float>(D.left + halfWidth);
    float a = atan2f(targetV - sourceV, targetH - sourceH);
    if (D.left < from.left)
        a -= 0.7853981625f;
    else
        a += 0.7853981625f;
    KPLPoint velocity;
    velocity.h = static_cast<int16_t>(kAngledSpeed * std::cos(a));
    velocity.v = static_cast<int16_t>(kAngledSpeed * std::sin(a));
    return velocity;
}

// Works on the top card of src whatever srcCard says; srcCard only names the home slot of a
// return. An empty source does nothing. No card is added to dst here.
void CGame::DoAnimation(int16_t kind, KPLPoint velocity, KPLRect *rect, int16_t src,
                        int16_t srcCard, int16_t dst, int16_t dstCard, uint8_t flip)
{
    CPile *from = fPiles[src].get();
    const int16_t n = from->GetNumberOfCards();
    if (n == 0)
        return;
    const bool faceUp = from->IsFaceUp(n);
    // A flip keeps the present face because FlipTopCard turns the card further down. In other
    // moves only a face-up card with flip set goes face down; a face-down card is turned up either
    // way.
    const uint8_t newFace = kind == kMoveFlip ? (faceUp ? 1 : 0) : (faceUp && flip ? 0 : 1);
    int16_t value, suit;
    gDrawView = gOffscreen1;
    // Taking the card off and adding it back undrawn wipes it from off-screen 1 while the pile
    // keeps it.
    from->RemoveTopCard(&value, &suit, 1, 1);
    from->AddNewCard(value, suit, newFace, 0);

    switch (kind) {
    case kMoveReturn:
        ReturnCardAnimation(velocity, value, suit, rect, src, srcCard);
        break;
    case kMoveDrop:
        DoDragAnimation(velocity, value, suit, rect, dst, dstCard);
        break;
    case kMoveThrow:
        ThrowCardAnimation(velocity, value, suit, rect, dst, dstCard, kind);
        break;
    case kMoveClick:
    case kMoveAutoPlay:
    case kMoveUndo:
    case kMoveRedo:
    case kMoveStock:
        // These moves have no pointer travel behind them, so the velocity passed in is replaced.
        velocity = AngledVelocity(*rect, dst, dstCard);
        ThrowCardAnimation(velocity, value, suit, rect, dst, dstCard, kind);
        break;
    case kMoveFlip:
        from->FlipTopCard();
        break;
    default:
        break;
    }
}

void CGame::ReturnCardAnimation(KPLPoint velocity, int16_t value, int16_t suit, KPLRect *rect,
                                int16_t pile, int16_t card)
{
    CPile *home = fPiles[pile].get();
    KPLRect H = home->CardRect(card);
    gDrawView = gOffscreen1;
    // Already home: the card is only put back into off-screen 1, and nothing is copied to the
    // window.
    if (RectEqual(*rect, H)) {
        home->DrawTopCard();
        return;
    }
    if (gFlyingCardsOn) {
        // A longer way home is passed as kind 0 and a short hop as 3. PlayAppropriateFlyingSound
        // is silent for both.
        FlyOneCard(value, suit, rect, &H, velocity, DistanceMoved(rect, &H) > kShortReturnDistance ? 0 : 3);
        gDrawView = gOffscreen1;
        home->DrawTopCard();
        return;
    }
    home->DrawTopCard();
    // Overlapping places are updated together in one copy. When they lie apart, a union would also
    // copy the table between them, so each is copied by itself.
    if (RectsOverlap(*rect, H)) {
        CopyToWindow(kCopyFromOffscreen1, RectUnion(*rect, H));
    } else {
        CopyToWindow(kCopyFromOffscreen1, *rect);
        home->DrawTopCard();
        CopyToWindow(kCopyFromOffscreen1, H);
    }
}

void CGame::DoDragAnimation(KPLPoint velocity, int16_t value, int16_t suit, KPLRect *rect,
                            int16_t dst, int16_t dstCard)
{
    CPile *target = fPiles[dst].get();
    // dstCard is the slot the card will take, so the highlighted card under it is dstCard - 1,
    // which is slot 0 on an empty pile.
    KPLRect P = target->CardRect(static_cast<int16_t>(dstCard - 1));
    KPLRect D = target->CardRect(dstCard);
    gDrawView = gOffscreen1;
    target->UnhiliteCard(static_cast<int16_t>(dstCard - 1));
    if (gFlyingCardsOn) {
        CopyToWindowOutsideCard(P, *rect);
        FlyOneCard(value, suit, rect, &D, velocity, kMoveDrop);
        return;
    }
    // Without a flight the card is composed in off-screen 2 over the clean table, and one copy
    // changes its old place, the target and the new slot together. Off-screen 1 stays without the
    // card.
    KPLRect U = RectUnion(RectUnion(*rect, P), D);
    gDrawView = gOffscreen2;
    RequestDraw(gOffscreen2, kCopyFromOffscreen1, U, U);
    DrawCard(value, suit, &D, 1);
    CopyToWindow(kCopyFromOffscreen2, U);
    gDrawView = gOffscreen1;
}

void CGame::ThrowCardAnimation(KPLPoint velocity, int16_t value, int16_t suit, KPLRect *rect,
                               int16_t dst, int16_t dstCard, int16_t kind)
{
    KPLRect D = fPiles[dst]->CardRect(dstCard);
    if (gFlyingCardsOn) {
        FlyOneCard(value, suit, rect, &D, velocity, kind);
        return;
    }
    *rect = RectInset(*rect, -2, -2);
    // Only the old place is restored here; the card is not drawn at its new slot. The caller's
    // rectangle has been changed as well, grown by 2 pixels on each side.
    CopyToWindow(kCopyFromOffscreen1, *rect);
}

// Takes cards srcCard to the top off src and leaves them on dst, face up. The landing step adds
// the run to dst whatever the kind, so a return needs dst equal to src. A srcCard outside the pile
// does nothing.
void CGame::DoMultiCardAnimation(int16_t kind, KPLPoint velocity, KPLRect *rect, int16_t src,
                                 int16_t srcCard, int16_t dst, int16_t dstCard, int16_t dy)
{
    CPile *from = fPiles[src].get();
    CPile *to = fPiles[dst].get();
    const int16_t top = from->GetNumberOfCards();
    if (srcCard < 1 || srcCard > top)
        return;
    // With seven cards and srcCard 5 the run has 3 cards. They come off from the top down, so
    // values[1] is the lowest card of the run and entry 0 stays unused.
    const int16_t n = static_cast<int16_t>(top - srcCard + 1);
    std::array<int16_t, CPile::kMaxSlots + 1> values{}, suits{};

    gDrawView = gOffscreen1;
    int16_t value, suit;
    from->RemoveTopCard(&value, &suit, 1, 1);
    from->AddNewCard(value, suit, 1, 0);
    for (int16_t i = n; i >= 1; --i)
        from->RemoveTopCard(&values[i], &suits[i], i == 1 ? 1 : 0, 1);

    if (IsFoundation(src)) {
        KPLRect edge;
        from->GetPileRect(&edge);
        edge.left = static_cast<int16_t>(edge.right - 2);
        CopyToWindow(kCopyFromOffscreen1, edge);
    }

    switch (kind) {
    case kMoveReturn:
        ReturnPileAnimation(velocity, n, values.data(), suits.data(), rect, src, srcCard, dy);
        break;
    case kMoveDrop:
        DoDragPileAnimation(velocity, n, values.data(), suits.data(), rect, dst, dstCard, dy);
        break;
    case kMoveThrow:
        ThrowPileAnimation(velocity, n, values.data(), suits.data(), rect, dst, dstCard, dy, kind);
        break;
    case kMoveClick:
    case kMoveAutoPlay:
    case kMoveUndo:
    case kMoveRedo:
        velocity = AngledVelocity(*rect, dst, dstCard);
        ThrowPileAnimation(velocity, n, values.data(), suits.data(), rect, dst, dstCard, dy, kind);
        break;
    default:
        break;
    }

    // Landing: the run takes its place in the target pile.
    gDrawView = gOffscreen1;
    // The landing slot is measured before the run is added. R is the run's rectangle moved so that
    // its corner lies on that slot, with its size kept.
    const int16_t m = to->GetNumberOfCards();
    KPLRect F = to->CardRect(static_cast<int16_t>(m + 1));
    KPLRect R = RectOffset(*rect, F.left - rect->left, F.top - rect->top);
    KPLRect limit;
    to->GetMaxPileRect(&limit);
    // Clipped to the largest area the pile may take, so that erasing for a long run does not reach
    // beyond it.
    KPLRect clipped = RectIntersect(R, limit);
    if (!RectIsEmpty(clipped) && !IsFoundation(dst)) {
        RequestDraw(gDrawView, kErase, clipped, clipped);
    }
    // Ascending order rebuilds the run as it was. The cards go on undrawn, so the pile is drawn
    // once, after CheckForAdjustment has run.
    for (int16_t i = 1; i <= n; ++i)
        to->AddNewCard(values[i], suits[i], 1, 0);
    to->CheckForAdjustment();
    gDrawView = gOffscreen1;
    to->Draw();

    KPLRect area;
    to->GetPileRect(&area);
    // The copy has to cover all that changed: the target pile, the run's shape where it lands, and
    // the source pile too when cards leave a foundation for a play pile.
    if (IsFoundation(dst)) {
        KPLRect slot1 = to->CardRect(1);
        area = RectUnion(area, RectOffset(*rect, slot1.left - rect->left, slot1.top - rect->top));
    } else if (IsFoundation(src)) {
        KPLRect source;
        from->GetPileRect(&source);
        area = RectUnion(area, source);
    }
    area = RectUnion(area, R);
    CopyToWindow(kCopyFromOffscreen1, area);
}

void CGame::ReturnPileAnimation(KPLPoint velocity, int16_t count, const int16_t *values,
                                const int16_t *suits, KPLRect *rect, int16_t pile, int16_t card,
                                int16_t dy)
{
    // When called from DoMultiCardAnimation, home holds only the cards below the run, which is
    // added back after this returns.
    CPile *home = fPiles[pile].get();
    KPLRect H = home->CardRect(card);
    gDrawView = gOffscreen1;
    // Only the corner is compared, because rect may have the height of a whole run while H is the
    // place of one card.
    if (rect->top == H.top && rect->left == H.left) {
        home->Draw();
        return;
    }
    if (gFlyingCardsOn) {
        // A longer return of a run is passed as kind 2, which PlayAppropriateFlyingSound does not
        // silence, unlike the 0 used for a single card.
        FlyPile(count, values, suits, rect, &H, velocity, dy, DistanceMoved(rect, &H) > kShortReturnDistance ? 2 : 3);
        gDrawView = gOffscreen1;
        home->Draw();
        return;
    }
    home->Draw();
    if (RectsOverlap(*rect, H)) {
        CopyToWindow(kCopyFromOffscreen1, RectUnion(*rect, H));
    } else {
        CopyToWindow(kCopyFromOffscreen1, *rect);
        home->DrawTopCard();
        home->CopyCardFromOffscreen1(home->GetNumberOfCards());
    }
}

void CGame::DoDragPileAnimation(KPLPoint velocity, int16_t count, const int16_t *values,
                                const int16_t *suits, KPLRect *rect, int16_t dst, int16_t dstCard,
                                int16_t dy)
{
    CPile *target = fPiles[dst].get();
    KPLRect P = target->CardRect(static_cast<int16_t>(dstCard - 1));
    KPLRect D = target->CardRect(dstCard);
    gDrawView = gOffscreen1;
    target->UnhiliteCard(static_cast<int16_t>(dstCard - 1));
    // The target without its highlight reaches the window first, leaving out the place where the
    // run is still shown.
    CopyToWindowOutsideCard(P, *rect);
    if (gFlyingCardsOn)
        FlyPile(count, values, suits, rect, &D, velocity, dy, kMoveDrop);
    else
        CopyToWindow(kCopyFromOffscreen1, RectUnion(*rect, D));
}

void CGame::ThrowPileAnimation(KPLPoint velocity, int16_t count, const int16_t *values,
                               const int16_t *suits, KPLRect *rect, int16_t dst, int16_t dstCard,
                               int16_t dy, int16_t kind)
{
    KPLRect D = fPiles[dst]->CardRect(dstCard);
    // Without a flight only the run's old place is restored; the landing step of
    // DoMultiCardAnimation draws the run on its target.
    if (gFlyingCardsOn)
        FlyPile(count, values, suits, rect, &D, velocity, dy, kind);
    else
        CopyToWindow(kCopyFromOffscreen1, *rect);
}
