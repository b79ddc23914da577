/*
 * Runs a drag from press to release. TrackCardDrag or TrackMultiCardDrag records the start and
 * lifts the card or run out of off-screen 1, each MouseMoved call follows the pointer and
 * highlights a valid target, and the Finish calls settle on a drop, throw or return and hand it to
 * MoveCard or MoveSequenceOfCards. The state between these calls lives in globals, so only one
 * drag can run at a time and the calls must come in that order. gMouseTrackingMode is 0 for a
 * single card, 1 for a run and 7 once the drag has ended.
 */
#include <cmath>
#include <cstdlib>

#include "CGame.h"
#include "CMovingPileOffView.h"
#include "KPLUtilities.h"
#include "TAVAnimationTimes.h"
#include "TAVCardDrawing.h"
#include "TAVCursors.h"
#include "TAVDragState.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"

int16_t gStartPile = 0;
int16_t gStartCard = 0;
int16_t gStartValue = 0;
int16_t gStartSuit = 0;
KPLRect gStartRect{};
uint32_t gClickDownTime = 0;
int16_t gKindOfMove = 0;
// A ring of recent pointer places: gLastIndex is the newest slot and gNumValidEntries tells how
// many belong to this drag.
std::array<KPLPoint, 10> gLocArray{};
int16_t gLastIndex = 0;
int16_t gNumValidEntries = 1;
uint32_t gLastTicks = 0;
KPLPoint gOldMouse{};
KPLPoint gTheMouse{};
int16_t gXOffset = 0;
int16_t gYOffset = 0;
KPLRect gNewRect{};
// Where the card or run was last drawn, while gNewRect is where the current step puts it.
KPLRect gTempRect{};
KPLRect gLastRect{};
// 1 while a target is picked; only then do gLastPile and gLastCardNumber name a target.
uint8_t gChosen = 0;
uint8_t gChoseChange = 0;
int16_t gLastPile = 0;
int16_t gLastCardNumber = 0;
KPLPoint gCardDragVelocity{};
int32_t gVertOffset = 0;
int32_t gNumCardsToMove = 0;
// Filled from index 1, the lowest card of the run, as is gCardSuits.
std::array<int16_t, CPile::kMaxSlots + 1> gCardValues{};
std::array<int16_t, CPile::kMaxSlots + 1> gCardSuits{};
KPLRect gOffscreenPileDrawinRect{};

// While a drag runs, the pile still holds its cards but off-screen 1 shows
// the table without them, so every restore copies from off-screen 1. Target
// highlights go into off-screen 1 only and reach the window with the next copy.

namespace {
// The area whose highlight changed since the last drawn step.
KPLRect sChangeArea{};

void NoteChange(const KPLRect &area)
{
    // The first change since the last drawn step starts the area and later ones extend it, so a
    // step that ends without drawing does not lose its change.
    sChangeArea = gChoseChange ? RectUnion(sChangeArea, area) : area;
    gChoseChange = 1;
}

void StartTracking(CGame *game, int16_t pile, int16_t card, int32_t mode)
{
    gStartPile = pile;
    gStartCard = card;
    gKindOfMove = kMoveReturn;
    gMouseTrackingMode = mode;
    CPile *p = game->GetPile(pile);
    p->GetCardInfo(card, &gStartValue, &gStartSuit);
    p->GetCardRect(card, &gStartRect);
    // Kept so that AfterRelease can tell a quick click from a held card.
    gClickDownTime = GetFrameCounter();
}

// What both kinds of drag set up before drawing.
void StartDragCommon()
{
    gNotEnoughEmptySpacesFlag = 0;
    SetClosedHandCursor();
    // Gives the release a real pile number even when no target is ever found, since the Finish
    // calls pass gLastPile for a return too.
    gLastPile = gStartPile;
    gLastCardNumber = 0;
    gOldMouse = WindowMouseLoc();
    // The whole ring starts at the press point, so a release without motion measures a travel of
    // zero.
    gLocArray.fill(gOldMouse);
    gLastIndex = 0;
    gNumValidEntries = 1;
    gLastTicks = 0;
    gChosen = 0;
    gChoseChange = 0;
    gTheMouse = gOldMouse;
}

void SamplePointer()
{
    const uint32_t now = GetFrameCounter();
    // The ring moves on at most once per counter value. Further motion within the same one
    // overwrites the newest slot, so a burst of events cannot push out the older places.
    if (now != gLastTicks) {
        gLastIndex = static_cast<int16_t>((gLastIndex + 1) % kDragSamples);
        gLastTicks = now;
        if (gNumValidEntries < kDragSamples)
            ++gNumValidEntries;
    }
    gLocArray[gLastIndex] = gTheMouse;
}

// The pointer held so that the pressed card stays inside the window.
KPLPoint ClampedPointer()
{
    KPLPoint p = gTheMouse;
    // A press on the card makes the offset zero or negative. With offset -20, card width 70 and
    // window width 800, the pointer is held between 20 and 750, which keeps the left edge between
    // 0 and 730. The vertical limit uses the height of one card, so the rest of a run may hang
    // below the window.
    if (p.h < std::abs(gXOffset))
        p.h = static_cast<int16_t>(std::abs(gXOffset));
    else if (p.h + gXOffset + gCardWidth > gWindowWidth)
        p.h = static_cast<int16_t>(gWindowWidth - gCardWidth - gXOffset);
    if (p.v < std::abs(gYOffset))
        p.v = static_cast<int16_t>(std::abs(gYOffset));
    else if (p.v + gYOffset + gCardHeight > gWindowHeight)
        p.v = static_cast<int16_t>(gWindowHeight - gCardHeight - gYOffset);
    return p;
}
} // namespace

KPLPoint DragRingTravel()
{
    // The 11 is the ring size of ten plus one and keeps the sum from going negative. With newest
    // slot 3 and four valid entries, (3 - 4 + 11) % 10 = 0 is the oldest; with all ten valid it is
    // slot 4.
    const int16_t oldest = static_cast<int16_t>((gLastIndex - gNumValidEntries + 11) % kDragSamples);
    const KPLPoint &a = gLocArray[oldest];
    const KPLPoint &b = gLocArray[gLastIndex];
    return {static_cast<int16_t>(b.v - a.v), static_cast<int16_t>(b.h - a.h)};
}

// Only starts the drag and returns 1 at once; the motion and release calls carry it on.
int16_t CGame::TrackCardDrag(int16_t pile, int16_t card, int16_t *)
{
    StartTracking(this, pile, card, 0);
    StartColorDragGraphics();
    return 1;
}

int16_t CGame::TrackMultiCardDrag(int16_t pile, int16_t card, int16_t *)
{
    StartTracking(this, pile, card, 1);
    StartColorMultiDragGraphics();
    return 1;
}

void CGame::StartColorDragGraphics()
{
    StartDragCommon();
    CPile *p = fPiles[gStartPile].get();
    const KPLRect card = p->CardRect(gStartCard);

    // Out of the picture, not out of the game.
    gDrawView = gOffscreen1;
    int16_t value, suit;
    // This lifts the top card, so gStartCard must be the top of its pile for the picture to match
    // the card being dragged.
    p->RemoveTopCard(&value, &suit, 1, 1);
    p->AddNewCard(value, suit, 1, 0);

    gTempRect = card;
    CopyOffscreen1IntoOffscreen2(gTempRect);
    gNewRect = card;
    gDrawView = gOffscreen1;
    // The distance from pointer to card corner stays fixed for the whole drag: a press at h 120 on
    // a card with left edge 100 gives -20, and every step adds that to the pointer.
    gXOffset = static_cast<int16_t>(card.left - gTheMouse.h);
    gYOffset = static_cast<int16_t>(card.top - gTheMouse.v);
    // The first step restores a margin around the card as well.
    gTempRect = RectInset(gTempRect, -2, -2);
}

void CGame::StartColorMultiDragGraphics()
{
    StartDragCommon();
    CPile *p = fPiles[gStartPile].get();
    gVertOffset = p->fCurDY;
    gNumCardsToMove = p->GetNumberOfCards() - gStartCard + 1;
    // Measured while the pile still has its full count, because the last card's place closes the
    // rectangle.
    const KPLRect run = RectUnion(gStartRect, p->CardRect(p->GetNumberOfCards()));

    gDrawView = gOffscreen1;
    for (int32_t i = gNumCardsToMove; i >= 1; --i)
        p->RemoveTopCard(&gCardValues[i], &gCardSuits[i], 1, 1);

    gDrawView = gMovingPileOffView;
    // The run is drawn from the origin with each card gVertOffset below the one before: at 20, the
    // third card starts at 40.
    gOffscreenPileDrawinRect = RectOffset(gStartRect, -gStartRect.left, -gStartRect.top);
    for (int32_t i = 1; i <= gNumCardsToMove; ++i) {
        DrawCard(gCardValues[i], gCardSuits[i], &gOffscreenPileDrawinRect, 1);
        gOffscreenPileDrawinRect = RectOffset(gOffscreenPileDrawinRect, 0, gVertOffset);
    }

    gDrawView = gOffscreen1;
    // Added back undrawn and in ascending order, so that ValidMove and CardRect see the full pile
    // during the drag.
    for (int32_t i = 1; i <= gNumCardsToMove; ++i)
        p->AddNewCard(gCardValues[i], gCardSuits[i], 1, 0);

    gTempRect = run;
    gNewRect = run;
    gXOffset = static_cast<int16_t>(run.left - gTheMouse.h);
    gYOffset = static_cast<int16_t>(run.top - gTheMouse.v);
    CopyOffscreen1IntoOffscreen2(run);
    gDrawView = gOffscreen1;
}

// One motion step of either kind of drag.
static void FollowPointer(CGame *game, bool run)
{
    gOldMouse = gTheMouse;
    gTheMouse = WindowMouseLoc();
    SamplePointer();

    const KPLPoint p = ClampedPointer();
    gNewRect.top = static_cast<int16_t>(p.v + gYOffset);
    gNewRect.left = static_cast<int16_t>(p.h + gXOffset);
    gNewRect.right = static_cast<int16_t>(gNewRect.left + gCardWidth);
    gNewRect.bottom = static_cast<int16_t>(gNewRect.top + (run ? RunHeight(gNumCardsToMove, gVertOffset) : gCardHeight));

    int16_t pile = -1, card = -1;
    // The target is the pile that the moving rectangle overlaps most, not the one under the
    // pointer. No overlap gives -1, and ValidMove is then not asked.
    game->WhereIsRect(&gNewRect, &pile, &card);
    if (pile > 0 && game->ValidMove(gStartPile, gStartCard, pile, card)) {
        CPile *target = game->GetPile(pile);
        if (!gChosen) {
            gDrawView = gOffscreen1;
            target->HiliteCard(card, 0);
            NoteChange(target->CardRect(card));
            gLastPile = pile;
            gLastCardNumber = card;
            gChosen = 1;
        } else if (pile != gLastPile || card != gLastCardNumber) {
            // gLastPile still names the old target here. The noted area covers both cards, so
            // losing one highlight and gaining the other show in the same copy.
            CPile *old = game->GetPile(gLastPile);
            gDrawView = gOffscreen1;
            old->UnhiliteCard(gLastCardNumber);
            target->HiliteCard(card, 0);
            NoteChange(RectUnion(old->CardRect(gLastCardNumber), target->CardRect(card)));
            gLastPile = pile;
            gLastCardNumber = card;
        }
    } else if (gChosen) {
        CPile *old = game->GetPile(gLastPile);
        gDrawView = gOffscreen1;
        old->UnhiliteCard(gLastCardNumber);
        NoteChange(old->CardRect(gLastCardNumber));
        gChosen = 0;
    }

    if (RectEqual(gTempRect, gNewRect))
        return;
    // A run is always redrawn in one copy over both places.
    const bool overlapping = run || RectsOverlap(gTempRect, gNewRect);
    // Added to the old place, so that the copy which erases the card there also brings the changed
    // highlight to the window.
    if (gChoseChange) {
        gTempRect = RectUnion(gTempRect, sChangeArea);
        gChoseChange = 0;
    }
    if (run) {
        const int16_t count = static_cast<int16_t>(gNumCardsToMove);
        const int16_t dy = static_cast<int16_t>(gVertOffset);
        ComposeMovingImage(gTempRect, gNewRect, overlapping, [count, dy](const KPLRect &at) {
            gDrawView = gOffscreen2;
            // DrawPileOfCards is given the place of the first card, so the full height of the run
            // is cut back to that of one card.
            const KPLRect cardSized{at.top, at.left, static_cast<int16_t>(at.top + gCardHeight), at.right};
            DrawPileOfCards(count, dy, &cardSized);
        });
    } else {
        ComposeMovingImage(gTempRect, gNewRect, overlapping, [](const KPLRect &at) {
            gDrawView = gOffscreen2;
            DrawCard(gStartValue, gStartSuit, &at, 1);
        });
    }
    gTempRect = gNewRect;
}

void CGame::MouseMovedColorDragGraphics()
{
    FollowPointer(this, false);
}

void CGame::MouseMovedColorMultiDragGraphics()
{
    FollowPointer(this, true);
}

// The release: a drop when a pile is highlighted, else a throw when the
// pointer was travelling towards one, else a return.
static void DecideRelease(CGame *game)
{
    gLastRect = gNewRect;
    gKindOfMove = gChosen ? kMoveDrop : kMoveReturn;
    const KPLPoint travel = DragRingTravel();
    // A highlighted target wins over a throw, so the throw search runs only when nothing is
    // highlighted.
    if (gThrowsAllowed && !gChosen) {
        game->DoWackyMove(gStartPile, gStartCard, &gNewRect, &gLastPile, &gLastCardNumber, &gChosen, travel);
        if (gChosen)
            gKindOfMove = kMoveThrow;
    }
    gCardDragVelocity = travel;
    if (gKindOfMove == kMoveDrop) {
        // A drop starts its flight with only part of the pointer's travel. The integer division
        // turns a travel smaller than the divisor into 0.
        gCardDragVelocity.v = static_cast<int16_t>(travel.v / kDropVelocityDivisor);
        gCardDragVelocity.h = static_cast<int16_t>(travel.h / kDropVelocityDivisor);
    }
    SetOpenHandCursor();
}

void CGame::FinishColorDragGraphics()
{
    DecideRelease(this);
    FinishCardDrag();
}

void CGame::FinishColorMultiDragGraphics()
{
    DecideRelease(this);
    FinishMultiCardDrag();
}

// Compares the direction of the throw with the direction from the card to the top card of every
// other pile that would take it, and picks the smallest angle. Foundations and the pile from
// FindValidMove count at half their angle, so one 100 degrees off scores 50 and beats a plain pile
// 60 degrees off. dstPile and dstCard are written only when a pile is found.
void CGame::DoWackyMove(int16_t srcPile, int16_t srcCard, const KPLRect *rect, int16_t *dstPile,
                        int16_t *dstCard, uint8_t *found, KPLPoint velocity)
{
    constexpr float kPi = 3.14159265f;
    constexpr float kTwoPi = 6.2831853f;
    // About 119.88 degrees either side of the throw.
    constexpr float kCutOff = 2.0923007049f;

    *found = 0;
    // A card let go with the pointer almost still is not thrown.
    if (std::abs(velocity.h) + std::abs(velocity.v) <= kThrowMinTravel)
        return;
    int16_t preferred = 0, preferredCard = 0;
    if (FindValidMove(srcPile, srcCard, &preferred, &preferredCard) != 1)
        preferred = 0;

    // 0 straight up, growing clockwise on the screen.
    const float bearing = atan2f(static_cast<float>(velocity.h), static_cast<float>(-velocity.v));
    float best = kPi;
    for (int16_t i = 1; i <= fNumPiles; ++i) {
        if (i == srcPile)
            continue;
        const int16_t n = fPiles[i]->GetNumberOfCards();
        if (!ValidMove(srcPile, srcCard, i, n))
            continue;
        const KPLRect R = fPiles[i]->CardRect(n);
        const float pileBearing =
            atan2f(static_cast<float>(R.left - rect->left), static_cast<float>(rect->top - R.top));
        // Bearings lie between -pi and pi, so a plain difference can go the long way round: 170
        // and -170 degrees differ by 340, which becomes 20.
        float d = std::fabs(pileBearing - bearing);
        if (d > kPi)
            d = std::fabs(kTwoPi - d);
        // Foundations and the pile the game would choose pull from any direction.
        if (IsFoundation(i) || i == preferred)
            d /= 2;
        if (d < best && d < kCutOff) {
            best = d;
            *dstPile = i;
            *dstCard = static_cast<int16_t>(n + 1);
            *found = 1;
        }
    }
}

// After the move: the sounds, and a short press that went nowhere becomes a
// click move to the card's best destination.
static void AfterRelease(CGame *game)
{
    if (gKindOfMove == kMoveDrop || gKindOfMove == kMoveThrow) {
        TAVPlaySound(5001);
    } else if (gKindOfMove == kMoveReturn) {
        // A return from farther away is a cancelled drag and gets its sound. A nearer one counts
        // as a click if the press was short enough and DoubleClick makes a move; a slow press on
        // the spot stays silent.
        if (DistanceMoved(&gStartRect, &gLastRect) > kClickDistance) {
            TAVPlaySound(5002);
        } else if (GetFrameCounter() - gClickDownTime <= kClickMs && game->DoubleClick(gStartPile, gStartCard)) {
            gKindOfMove = kMoveClick;
            TAVPlaySound(5001);
        }
    }
}

void CGame::FinishCardDrag()
{
    // The return has to be finished before AfterRelease, which may start a click move with the
    // same card.
    MoveCard(gCardDragVelocity, &gLastRect, gStartPile, gStartCard, gLastPile, 0, gKindOfMove);
    AfterRelease(this);
    gMouseTrackingMode = 7;
}

void CGame::FinishMultiCardDrag()
{
    MoveSequenceOfCards(gCardDragVelocity, &gLastRect, gStartPile, gStartCard, gLastPile, gKindOfMove);
    // AfterRelease can turn a return into a click move, while the test below asks how the drag
    // itself ended.
    const int16_t kind = gKindOfMove;
    AfterRelease(this);
    if (kind == kMoveReturn && gNotEnoughEmptySpacesFlag == 1) {
        if (GetShellHooks().showError)
            GetShellHooks().showError(4);
        // Cleared even when no error hook is installed, so that the message belongs to this drag
        // alone.
        gNotEnoughEmptySpacesFlag = 0;
    }
    gMouseTrackingMode = 7;
}
