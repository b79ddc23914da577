/*
 * Turns the main window's key, mouse and focus events into calls on the application, the buttons
 * and the game. A press is offered to the buttons, then the score box, then the game; the kind of
 * tracking it starts is kept in gMouseTrackingMode, by which MouseMoved and MouseUp choose their
 * receiver until the release sets it back to 7, no tracking. Undo, deck flips and game clicks take
 * the card highlight down first and put it back afterwards, so the table changes without it.
 */
#include "TAVWindow.h"

#include "CCardList.h"
#include "CGame.h"
#include "CPile.h"
#include "CTimer.h"
#include "CUndoManager.h"
#include "KPLToolkit.h"
#include "KPLUtilities.h"
#include "TAVApp.h"
#include "TAVCursors.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVMusic.h"
#include "TAVPreferences.h"
#include "TAVStatistics.h"

// The highlight number Click set aside, 0 for none; MouseUp reads it too, so it has to outlive the
// press.
int16_t gSaveHiliteNumber = 0;
uint8_t gInScore = 0;
uint8_t gIsShiftPressed = 0;
uint8_t gIsControlPressed = 0;
uint8_t gIsMenuPressed = 0;

namespace {

// X key symbols of the modifier keys; the left and right key of a pair set and clear the same
// flag.
constexpr uint32_t kShiftL = 0xFFE1, kShiftR = 0xFFE2, kControlL = 0xFFE3, kControlR = 0xFFE4, kMenu = 0xFF67;

// Top and left edges inside, bottom and right outside.
bool InRect(KPLPoint p, const KPLRect &r)
{
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

} // namespace

void CreateTAVWindow()
{
    // The drawing request is cleared before the window exists, so that a first expose finds no
    // stale one. The content is built only when Init left no error.
    gDrawingMode = kNoDrawing;
    gTheWindow = nullptr;
    gTheWindow = new TAVWindow;
    gTheWindow->Init(0);
    if (gErrorCode == 0)
        gTheWindow->BuildMainContent();
}

void TAVWindow::FirstExpose()
{
    ScheduleFinishInit();
}

// ---- Keys ----

short GetModifiers()
{
    // Shift and the menu key held together give 1 | 4 = 5.
    return static_cast<short>((gIsShiftPressed ? 1 : 0) | (gIsControlPressed ? 2 : 0) | (gIsMenuPressed ? 4 : 0));
}

void KeyPress(uint32_t keysym)
{
    // Modifier keys change their flag and return, so gCurrentKeyPressed keeps the last ordinary
    // key and no keystroke is passed on.
    switch (keysym) {
    case kShiftL:
    case kShiftR:
        gIsShiftPressed = 1;
        return;
    case kControlL:
    case kControlR:
        gIsControlPressed = 1;
        return;
    case kMenu:
        gIsMenuPressed = 1;
        return;
    default:
        break;
    }
    // The low byte serves as the key code: letters keep their character code, and Backspace,
    // 0xFF08, becomes 8, which DoKeyCommand takes as undo.
    const auto key = static_cast<uint8_t>(keysym & 0xFF);
    gCurrentKeyPressed = key;
    if (gKPLApp)
        gKPLApp->KeyStroke(key, GetModifiers());
}

void KeyRelease(uint32_t keysym)
{
    switch (keysym) {
    case kShiftL:
    case kShiftR:
        gIsShiftPressed = 0;
        return;
    case kControlL:
    case kControlR:
        gIsControlPressed = 0;
        return;
    case kMenu:
        gIsMenuPressed = 0;
        return;
    default:
        break;
    }
    // A space stands for no key held; FocusLost leaves the same value.
    gCurrentKeyPressed = ' ';
    gApp.DoKeyUp(static_cast<short>(keysym & 0xFF));
}

void DoKeyCommand(short key, short modifiers)
{
    // Undo and the deck flip are tested before the modifiers, so they work with Control held too.
    if (key == 8) {
        TryUndo();
        return;
    }
    if (key == ' ') {
        TryFlipDeck();
        return;
    }
    // With Control held the other letters end here; otherwise Control with a card key would also
    // change the highlight.
    if (modifiers & 2) {
        if (key == 'z' && gGame && gTheWindow)
            gTheWindow->Iconify();
        return;
    }
    if (!gGame)
        return;
    if (key == 'm') {
        NextSong();
        return;
    }
    // A value of 0 means the key names no card value, and the present highlight stays.
    if (const int16_t value = GetValueFromKey(static_cast<char>(key)); value != 0) {
        gTheCardList.fKey = static_cast<char>(key);
        gTheCardList.SetHiliteNumber(value);
    }
}

void TryUndo()
{
    if (gCanDoUndo != 1)
        return;
    // The highlight belongs to the cards as they lie now, so it comes off before Undo changes them
    // and is set again by number for the new position.
    const int16_t saved = gTheCardList.GetHiliteNumber();
    if (saved != 0)
        gTheCardList.SetHiliteNumber(0);
    gUndoManager.Undo();
    if (saved != 0)
        gTheCardList.SetHiliteNumber(saved);
}

void TryFlipDeck()
{
    if (!gGame)
        return;
    const int16_t saved = gTheCardList.GetHiliteNumber();
    if (saved != 0)
        gTheCardList.SetHiliteNumber(0);
    gGame->FlipDeck(1);
    if (saved != 0)
        gTheCardList.SetHiliteNumber(saved);
    // The flip may change what UpdateButtons goes by, so the give-up button is chosen anew.
    if (gTheWindow)
        gTheWindow->UpdateButtons();
}

void CheckHiliteKey()
{
    if (!gGame)
        return;
    const bool held = IsKeyDown(130);
    // The key reverses the gShowPlayableCards setting: with the setting off, holding it shows all
    // moves; with the setting on, holding it hides them. When they are not to be shown, only the
    // all-moves highlight is removed, and one for a single card value stays.
    if (held != (gShowPlayableCards != 0))
        gTheCardList.SetHiliteNumber(CCardList::kAllMoves);
    else if (gTheCardList.GetHiliteNumber() == CCardList::kAllMoves)
        gTheCardList.SetHiliteNumber(0);
}

void TAVWindow::KeyDown(uint32_t keysym)
{
    KeyPress(keysym);
}

void TAVWindow::KeyUp(uint32_t keysym)
{
    KeyRelease(keysym);
}

void TAVWindow::FocusGained()
{
    Activate();
}

void TAVWindow::FocusLost()
{
    // The releases of keys held now go to another window: forget them, or
    // Control stays down and every later letter is taken as a control key.
    gIsShiftPressed = 0;
    gIsControlPressed = 0;
    gIsMenuPressed = 0;
    gCurrentKeyPressed = ' ';
    // The position -1, -1 lies outside the table, so the pointer no longer counts as being over
    // anything on it.
    gKPLMouseX = -1;
    gKPLMouseY = -1;
    Deactivate();
}

// ---- Mouse ----

short TAVWindow::Click(KPLPoint where, unsigned long, short)
{
    gTimer.Reset();
    if (CheckForButtonClick(where) == 1)
        return 1;
    if (gGameStarted == 1 && gGame) {
        // Written at each game click, 0 included, so that a number from an earlier click is not
        // restored.
        gSaveHiliteNumber = gTheCardList.GetHiliteNumber();
        if (gSaveHiliteNumber != 0)
            gTheCardList.SetHiliteNumber(0);
        if (gCheatMode == 1)
            gGame->CheatClick(where);
        else
            gGame->Click(where);
        // Mode 7 here means the click started no tracking, so the highlight returns at once.
        // During a drag it stays down until MouseUp restores it.
        if (gSaveHiliteNumber != 0 && gMouseTrackingMode == 7)
            gTheCardList.SetHiliteNumber(gSaveHiliteNumber);
        UpdateButtons();
    }
    return 1;
}

short TAVWindow::CheckForButtonClick(KPLPoint where)
{
    for (CMyButton *button : {static_cast<CMyButton *>(&fGiveUpAfterMove), static_cast<CMyButton *>(&fGiveUpBeforeMove),
                              static_cast<CMyButton *>(&fHelpButton)})
        if (button->PtInButton(where))
            return button->TrackButtonPress();
    if (InRect(where, gScoreRect))
        TrackScorePress();
    return 0;
}

void TAVWindow::TrackScorePress()
{
    if (gShowScore != 1)
        return;
    // From here on moves and the release go to the score box methods, and gInScore tells them
    // whether the box is drawn highlighted.
    gMouseTrackingMode = 3;
    gInScore = 1;
    if (gGame)
        gGame->HiliteScore();
}

void TAVWindow::MouseMovedTrackScorePress(KPLPoint where)
{
    const bool inside = InRect(where, gScoreRect);
    // The box is redrawn only when the pointer crosses its edge, not at each move.
    if (inside && gInScore == 0) {
        gInScore = 1;
        if (gGame)
            gGame->HiliteScore();
    } else if (!inside && gInScore == 1) {
        gInScore = 0;
        if (gGame)
            gGame->DrawScore();
    }
}

void TAVWindow::MouseUpTrackScorePress()
{
    // A release outside the box opens nothing: the move out of it has already set gInScore to 0
    // and redrawn the plain score.
    if (gInScore != 1)
        return;
    if (gGame)
        gGame->DrawScore();
    JustViewStatistics(gGameChoice);
}

void TAVWindow::MouseMoved(KPLPoint where, unsigned long, short)
{
    // 0 is a drag of one card, 1 of several, 2 a pressed button, 3 the score box, 5 a popped-up
    // card. Mode 6 needs no moves and is dealt with in MouseUp alone.
    switch (gMouseTrackingMode) {
    case 0:
        if (gGame)
            gGame->MouseMovedColorDragGraphics();
        break;
    case 1:
        if (gGame)
            gGame->MouseMovedColorMultiDragGraphics();
        break;
    case 2:
        if (gCurrentButtonToTrack)
            gCurrentButtonToTrack->DoMouseMoved(where);
        else
            VDebugStr("button is nil");
        break;
    case 3:
        MouseMovedTrackScorePress(where);
        break;
    case 5:
        if (gPopUpCardPile)
            gPopUpCardPile->PopUpCardMouseMoved();
        break;
    default:
        break;
    }
}

void TAVWindow::MouseUp(KPLPoint, unsigned long, short)
{
    switch (gMouseTrackingMode) {
    case 0:
        if (gGame)
            gGame->FinishColorDragGraphics();
        break;
    case 1:
        if (gGame)
            gGame->FinishColorMultiDragGraphics();
        break;
    case 2:
        if (gCurrentButtonToTrack)
            gCurrentButtonToTrack->DoMouseUp();
        break;
    case 3:
        MouseUpTrackScorePress();
        break;
    case 5:
        if (gPopUpCardPile)
            gPopUpCardPile->PopUpCardMouseUp();
        break;
    case 6:
        if (gGame)
            gGame->FinishShowingMovesToClickedSpace();
        break;
    default:
        break;
    }
    // The highlight Click took down comes back only after the tracking has finished and the cards
    // have been put down.
    if (gSaveHiliteNumber != 0)
        gTheCardList.SetHiliteNumber(gSaveHiliteNumber);
    UpdateButtons();
    // Reset last, so that the finishing calls above still run under the mode of their gesture;
    // later moves are then ignored until a new press.
    gMouseTrackingMode = 7;
}

void TAVWindow::FixCursor()
{
    if (!gGame) {
        MyShowArrowCursor();
        return;
    }
    KPLPoint where;
    GetMouseLoc(&where);
    // The topmost row, v = 0, is left out although InRect counts a top edge as inside.
    if (InRect(where, bounds) && where.v > 0)
        gGame->FixCursor(where);
}

// ---- Buttons ----

void TAVWindow::SetUpButtons()
{
    fGiveUpAfterMove.IButton(8102);
    fGiveUpBeforeMove.IButton(8100);
    fHelpButton.IButton(8104);
}

void TAVWindow::HideButtons()
{
    fGiveUpAfterMove.Hide();
    fGiveUpBeforeMove.Hide();
    fHelpButton.Hide();
}

void TAVWindow::MoveButtons()
{
    fGiveUpAfterMove.Move();
    fGiveUpBeforeMove.Move();
    fHelpButton.Move();
}

// A cheated game counts as begun even when gMovedACard is not 1. Without a game, gMovedACard alone
// decides.
void TAVWindow::UpdateButtons()
{
    // The two give-up buttons share a place: the one going is erased before
    // the one coming is drawn.
    const bool beforeFirstMove = gMovedACard != 1 && !(gGame && gGame->fCheated == 1);
    if (beforeFirstMove) {
        fGiveUpAfterMove.Hide();
        fGiveUpBeforeMove.Show();
    } else {
        fGiveUpBeforeMove.Hide();
        fGiveUpAfterMove.Show();
    }
    fHelpButton.Show();
}

void TAVWindow::RedrawButtonsAndHighlights()
{
    // None of them is on the new table, whatever their flags say: the request
    // that set off the redraw may have been the drawing of one of them.
    fGiveUpAfterMove.fVisible = 0;
    fGiveUpBeforeMove.fVisible = 0;
    fHelpButton.fVisible = 0;
    UpdateButtons();
    if (gOffscreen1)
        gTheCardList.HiliteEm();
}

// ---- The window ----

void TAVWindow::Activate()
{
    ActivateMovie(1);
}

void TAVWindow::Deactivate()
{
    gTimer.Stop();
    ActivateMovie(0);
}

void TAVWindow::Close()
{
    KPLWindow::Close();
    gDoneFlag = 1;
}

bool TAVWindow::CloseBoxPressed()
{
    // The code that opened a dialog goes on when it ends, and may still draw.
    if (!KPLInNestedLoop())
        DisposeAllTheOffscreenStuff();
    // The position is stored before the main loops are left, while the window can still be asked
    // for it.
    KPLPoint where;
    GetGWPos(&where);
    if (gPrefsData) {
        gPrefsData->fWindowTop = where.v;
        gPrefsData->fWindowLeft = where.h;
    }
    // A dialog open at the time ends as if cancelled; the program ends then.
    KPLLeaveAllMainLoops();
    return false;
}
