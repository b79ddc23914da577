/*
 * Draws picture buttons and follows a press on them. TrackButtonPress makes a button current,
 * DoMouseMoved switches its look as the pointer crosses its edge, and DoMouseUp runs DoCommand if
 * the pointer is still inside. Each look is built on off-screen 1 and then copied to the window.
 */
#include "CMyButton.h"

#include "CGame.h"
#include "KPLUtilities.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"

CMyButton *gCurrentButtonToTrack = nullptr;
uint8_t gInButton = 0;

namespace {
// The button's picture centred in its area on off-screen 1 (or the table
// when hidden), then on the window; the area the picture took.
KPLRect DrawLook(const KPLRect &area, bool shown, int16_t pictID)
{
    gDrawView = gOffscreen1;
    if (shown) {
        gDestRect = area;
        gPictID = pictID;
        gDrawingMode = kDrawCentredPictureInset;
        DrawRequest(gOffscreen1);
    } else {
        RequestDraw(gOffscreen1, kErase, area, area);
    }
    // Read back after the request, as drawing the centred picture can leave a smaller rectangle
    // here than the area passed in.
    const KPLRect drawn = gDestRect;
    CopyToWindow(kCopyFromOffscreen1, drawn);
    return drawn;
}

KPLRect Placement(int top, int left, int bottom, int right)
{
    return {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
            static_cast<int16_t>(right)};
}
} // namespace

void CMyButton::DoCommand()
{
    VDebugStr("You should override this function and make your own damn Button");
}

void CMyButton::Move()
{
    VDebugStr("CButton::Move should be overridden");
}

void CMyButton::IButton(int16_t pictID)
{
    fPictID = pictID;
    // Cleared before Move, so that PlaceAt stores the rectangle without drawing anything.
    fVisible = 0;
    Move();
}

void CMyButton::Draw()
{
    fButtonRect = DrawLook(fButtonRect, fVisible != 0, fPictID);
}

void CMyButton::Hilite()
{
    // The returned rectangle is dropped, so the hit area stays that of the unpressed picture.
    DrawLook(fButtonRect, fVisible != 0, static_cast<int16_t>(fPictID + 1));
}

uint8_t CMyButton::PtInButton(KPLPoint where) const
{
    return fVisible && where.v >= fButtonRect.top && where.v < fButtonRect.bottom && where.h >= fButtonRect.left &&
           where.h < fButtonRect.right;
}

int16_t CMyButton::TrackButtonPress()
{
    gMouseTrackingMode = 2;
    gCurrentButtonToTrack = this;
    if (fVisible) {
        gInButton = 1;
        Hilite();
    } else {
        gInButton = 0;
    }
    return 1;
}

void CMyButton::DoMouseMoved(KPLPoint where)
{
    const bool inside = PtInButton(where);
    // A redraw happens only on a crossing; gInButton records which look is on the window.
    if (inside && gInButton != 1) {
        gInButton = 1;
        Hilite();
    } else if (!inside && gInButton == 1) {
        gInButton = 0;
        Draw();
    }
}

void CMyButton::DoMouseUp()
{
    // The command runs while the press is still being tracked.
    if (gInButton == 1) {
        // Back to the unpressed look first, so the button isn't left pressed while the command
        // runs.
        Draw();
        DoCommand();
    }
    gCurrentButtonToTrack = nullptr;
    gMouseTrackingMode = 7;
}

void CMyButton::Show()
{
    if (fVisible)
        return;
    fVisible = 1;
    Draw();
}

void CMyButton::Hide()
{
    if (!fVisible)
        return;
    fVisible = 0;
    Draw();
}

void CMyButton::PlaceAt(const KPLRect &r)
{
    // Kept because both branches below leave fVisible at 0, and Show draws only from that state.
    const uint8_t wasShown = fVisible;
    // In place the old look is erased; after a size change the whole table
    // is drawn again anyway.
    if (r.left == fButtonRect.left)
        Hide();
    else
        fVisible = 0;
    fButtonRect = r;
    if (wasShown)
        Show();
}

void CGiveUpButton::DoCommand()
{
    if (GetShellHooks().giveUp)
        GetShellHooks().giveUp();
}

TAVButtonPlaces CornerButtonPlaces()
{
    // With a window 800 wide both buttons span 740 to 780, help from 5 to 25 and give up from 30
    // to 55.
    return {Placement(30, gWindowWidth - 60, 55, gWindowWidth - 20),
            Placement(5, gWindowWidth - 60, 25, gWindowWidth - 20)};
}

namespace {
// The game knows where its piles leave room; before there is one, the corner.
TAVButtonPlaces CurrentButtonPlaces()
{
    return gGame ? gGame->ButtonPlaces() : CornerButtonPlaces();
}
} // namespace

void CGiveUpButton::Move()
{
    PlaceAt(CurrentButtonPlaces().giveUp);
}

void CHelpButton::DoCommand()
{
    if (GetShellHooks().displayHelp)
        GetShellHooks().displayHelp();
}

void CHelpButton::Move()
{
    PlaceAt(CurrentButtonPlaces().help);
}

void CDrawButton::Move()
{
    // For a window 600 high and a card of 96, 252 centres the card and 72 lifts it, so top is 180.
    const int top = static_cast<int>((gWindowHeight - gCardHeight) / 2 - 0.75 * gCardHeight);
    const int left = gCardWidth / 3;
    PlaceAt(Placement(top, left, top + gCardHeight, left + gCardWidth));
}
