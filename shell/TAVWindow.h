#pragma once
#include <cstdint>

#include "KPLWindow.h"
#include "TAVPlaceholders.h"

// The main window: the table's drawing area under the menu bar, the three
// in-window buttons, and the routing of keys, presses, moves and releases
// by the mouse-tracking mode.
class TAVWindow : public KPLWindow {
public:
    TAVWindow() = default;
    ~TAVWindow() override = default;

    // Input routing.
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

    void SetUpButtons();
    void HideButtons();
    void UpdateButtons();

    // Window sizes: the size index fixes the window's content and card sizes.
    void FixWindowSize();
    void Size(int16_t width, int16_t height) override;
    void ChangeWindowSize(int16_t index);
    int16_t GetClosestSize(int16_t width, int16_t height);
    KPLPoint DimensionsOfWindowSize(int16_t index);
    void CalculatePerfectDocumentSize(const int32_t screen[4], int32_t rect[4], int16_t *index);
    void DrawSplash();

    // The window's drawing executor: a request is carried out in Expose,
    // which also serves the toolkit's own exposes.
    void DoDraw() override;
    void Expose(KPLRect *area) override;

    CGiveUpButton fGiveUpAfterMove; // picture 8102
    CGiveUpButton fGiveUpBeforeMove; // picture 8100
    CHelpButton fHelpButton;         // picture 8104
};

extern TAVWindow *gTheWindow;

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
