#include "CGame.h"
#include "KPLUtilities.h"
#include "TAVCursors.h"
#include "TAVDragState.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"

int16_t gStartPile = 0;
int16_t gStartCard = 0;
int16_t gStartValue = 0;
int16_t gStartSuit = 0;
KPLRect gStartRect{};
uint32_t gClickDownTime = 0;
int16_t gKindOfMove = 0;
KPLRect gNewRect{};
KPLRect gLastRect{};
uint8_t gChosen = 0;
int16_t gLastPile = 0;
int16_t gLastCardNumber = 0;
KPLPoint gCardDragVelocity{};

// A press starts tracking; the release decides between a drop, a throw, a
// return and a click. Until the pointer's motion is followed, the card stays
// in its slot, so a release is a return that may turn into a click move.

namespace {
void StartDrag(CGame *game, int16_t pile, int16_t card, int32_t mode)
{
    gStartPile = pile;
    gStartCard = card;
    gKindOfMove = kMoveReturn;
    gMouseTrackingMode = mode;
    CPile *p = game->GetPile(pile);
    p->GetCardInfo(card, &gStartValue, &gStartSuit);
    p->GetCardRect(card, &gStartRect);
    gClickDownTime = GetFrameCounter();
    gNotEnoughEmptySpacesFlag = 0;
    SetClosedHandCursor();
    gLastPile = gStartPile;
    gLastCardNumber = 0;
    gChosen = 0;
    gNewRect = gStartRect;
    if (mode == 1) {
        KPLRect top = p->CardRect(p->GetNumberOfCards());
        gNewRect = {gStartRect.top, gStartRect.left, top.bottom, top.right};
    }
}

void DecideRelease()
{
    gLastRect = gNewRect;
    gKindOfMove = gChosen ? kMoveDrop : kMoveReturn;
    KPLPoint velocity{};
    gCardDragVelocity = velocity;
    if (gKindOfMove == kMoveDrop) {
        gCardDragVelocity.v = static_cast<int16_t>(velocity.v / 4);
        gCardDragVelocity.h = static_cast<int16_t>(velocity.h / 4);
    }
    SetOpenHandCursor();
}
} // namespace

int16_t CGame::TrackCardDrag(int16_t pile, int16_t card, int16_t *)
{
    StartDrag(this, pile, card, 0);
    return 1;
}

int16_t CGame::TrackMultiCardDrag(int16_t pile, int16_t card, int16_t *)
{
    StartDrag(this, pile, card, 1);
    return 1;
}

void CGame::FinishColorDragGraphics()
{
    DecideRelease();
    FinishCardDrag();
}

void CGame::FinishColorMultiDragGraphics()
{
    DecideRelease();
    FinishMultiCardDrag();
}

void CGame::FinishCardDrag()
{
    MoveCard(gCardDragVelocity, &gLastRect, gStartPile, gStartCard, gLastPile, 0, gKindOfMove);
    if (gKindOfMove == kMoveDrop || gKindOfMove == kMoveThrow) {
        TAVPlaySound(5001);
    } else if (gKindOfMove == kMoveReturn) {
        if (DistanceMoved(&gStartRect, &gLastRect) > 8) {
            TAVPlaySound(5002);
        } else if (GetFrameCounter() - gClickDownTime <= 500 && DoubleClick(gStartPile, gStartCard)) {
            gKindOfMove = kMoveClick;
            TAVPlaySound(5001);
        }
    }
    gMouseTrackingMode = 7;
}

void CGame::FinishMultiCardDrag()
{
    MoveSequenceOfCards(gCardDragVelocity, &gLastRect, gStartPile, gStartCard, gLastPile,
                        gKindOfMove);
    if (gKindOfMove == kMoveDrop || gKindOfMove == kMoveThrow) {
        TAVPlaySound(5001);
    } else if (gKindOfMove == kMoveReturn) {
        if (DistanceMoved(&gStartRect, &gLastRect) > 8) {
            TAVPlaySound(5002);
        } else if (GetFrameCounter() - gClickDownTime <= 500 && DoubleClick(gStartPile, gStartCard)) {
            gKindOfMove = kMoveClick;
            TAVPlaySound(5001);
        }
        if (gNotEnoughEmptySpacesFlag == 1) {
            if (GetShellHooks().showError)
                GetShellHooks().showError(4);
            gNotEnoughEmptySpacesFlag = 0;
        }
    }
    gMouseTrackingMode = 7;
}
