#pragma once
#include <cstdint>

#include "CMyButton.h"
#include "KPLGeometry.h"
#include "KPLRegion.h"
#include "KPLWindow.h"

// The main window: the table in one of seven fixed sizes under the menu bar,
// the executor of window drawing requests, the three in-window buttons, and
// the routing of keys, presses, moves and releases by the mouse-tracking
// mode. A drawing request (gDrawingMode and its rectangles) is carried out
// by Draw(): the window's buffer is brought up to date over gDestRect and
// that area is put on the screen before Draw() returns.
class TAVWindow : public KPLWindow {
public:
    // ---- input routing -------------------------------------------------------
    short Click(KPLPoint where, unsigned long when, short modifiers) override;
    void MouseMoved(KPLPoint where, unsigned long when, short modifiers) override;
    void MouseUp(KPLPoint where, unsigned long when, short modifiers) override;
    void KeyDown(uint32_t keysym) override;
    void KeyUp(uint32_t keysym) override;
    void FocusGained() override;
    void FocusLost() override;
    bool CloseBoxPressed() override;
    void Close() override;
    void Activate() override;
    void Deactivate() override;
    void WindowMoved(long, long) override {}

    // 1 when a button took the press; a press on the score box starts its
    // tracking and still reaches the game.
    short CheckForButtonClick(KPLPoint where);
    void TrackScorePress();
    void MouseMovedTrackScorePress(KPLPoint where);
    void MouseUpTrackScorePress();
    void FixCursor();
    void GetGWPos(KPLPoint *where) { GetPosition(where); }

    // ---- in-window buttons ----------------------------------------------------
    void SetUpButtons();
    void HideButtons();
    // Places the three buttons for the window size and the game's layout.
    void MoveButtons();
    // Before the first move of a deal the give-up button shows picture 8100,
    // afterwards 8102; the help button always.
    virtual void UpdateButtons();
    // After the whole table was drawn anew: the buttons and the card highlights
    // go back on it.
    void RedrawButtonsAndHighlights();

    // ---- window sizes ------------------------------------------------------
    // Sets the window and card size globals from gWindowSize and sizes the window.
    void FixWindowSize();
    // The single path by which a size reaches the window: a size that is not
    // gWindowSize's becomes the closest index; width and height of 0 or less
    // change nothing.
    void Size(int16_t width, int16_t height) override;
    void ChangeWindowSize(int16_t index);
    // The index 1 to 7 nearest to width x height (sum of the two differences;
    // a tie goes to the smaller index).
    static int16_t GetClosestSize(int16_t width, int16_t height);
    // Window dimensions of an index (v height, h width); the current ones for
    // an index outside 1 to 7.
    static KPLPoint DimensionsOfWindowSize(int16_t index);
    // The largest index whose window fits the screen (1 when none of 2 to 7
    // does), and that window's rectangle at the origin.
    static void CalculatePerfectDocumentSize(const Rect *screen, Rect *rect, int16_t *index);
    // The splash picture centred on the table, put on the screen.
    void DrawSplash();

    // ---- drawing -------------------------------------------------------------
    void DoDraw() override;
    void Expose(KPLRect *area) override;

    CGiveUpButton fGiveUpAfterMove;  // picture 8102
    CGiveUpButton fGiveUpBeforeMove; // picture 8100
    CHelpButton fHelpButton;         // picture 8104

protected:
    // Called once, at the first expose of the drawing area: the rest of the
    // start-up is scheduled here.
    virtual void FirstExpose();

private:
    void Execute(const KPLRect &area);
    void DrawSplashIntoOffscreen();
    // What Execute does for the modes that take more than one call.
    void CopyFromOffscreen1(const KPLRect &from, const KPLRect &to);
    void CopyFromOffscreen2(KPLRect from, KPLRect to);
    // The card back cache's area to where the request's source rectangle says.
    void CopyCardBack(const KPLRect &area);
    void RedrawWholeTable();
    void ShowSplash();

    bool exposedOnce_ = false;
    bool executed_ = false;
};

extern TAVWindow *gTheWindow;
// The next drawing of the window redraws the whole table (after a size change).
extern int32_t gDoUpdateDraw;

// AllocateEverything for the running program: when not even the smallest
// window size can be had, says so on standard error and ends the program
// (status 1) instead of drawing through views that do not exist.
void AllocateEverythingOrExit();
// The main window takes the size nearest width x height at once: the
// off-screen set is made again (at a smaller size while memory runs short;
// when not even the smallest fits, the deal is saved and the program ends
// as AllocateEverythingOrExit does), the card mask and the buttons follow,
// and the next expose redraws the whole table.
void ResizeTable(int16_t width, int16_t height);

// The largest window size index whose table fits a room of width x height;
// 1 when none does.
int16_t LargestSizeWithin(int width, int height);
// The room the table has on the screen: the work area less what lies around
// the drawing area (the window manager's frame and the menu bar); h width,
// v height.
KPLPoint TableRoom();
// The window size steps down to the largest that fits the work area, and
// the window goes to `wanted` (its frame's top-left corner on the screen)
// brought inside the work area, or to the work area's centre when none.
void FitMainWindowToScreen(const KPLPoint *wanted);

extern int16_t gSaveHiliteNumber; // restored after the release of a game click
extern uint8_t gInScore;          // the pointer is inside the pressed score box
extern uint8_t gIsShiftPressed;
extern uint8_t gIsControlPressed;
extern uint8_t gIsMenuPressed;

// Makes the main window and its widgets (no input handlers yet).
void CreateTAVWindow();

// The key rules of the main window: key symbols as the toolkit gives them.
void KeyPress(uint32_t keysym);
void KeyRelease(uint32_t keysym);
// Bit 0 shift, bit 1 control, bit 2 the menu key.
short GetModifiers();
void DoKeyCommand(short key, short modifiers);
void TryUndo();
void TryFlipDeck();
void CheckHiliteKey();
