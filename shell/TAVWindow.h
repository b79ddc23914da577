#pragma once
#include <cstdint>

#include "KPLGeometry.h"
#include "KPLRegion.h"
#include "KPLWindow.h"

// The main window: the table in one of seven fixed sizes, and the executor
// of window drawing requests. A request (gDrawingMode and its rectangles) is
// carried out by Draw(): the window's buffer is brought up to date over
// gDestRect and that area is put on the screen before Draw() returns.
class TAVWindow : public KPLWindow {
public:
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

    // Called after the full redraw that follows a size change, so the
    // in-window buttons are drawn again; the main window's button code fills it.
    virtual void UpdateButtons() {}

protected:
    // Called once, at the first expose of the drawing area: the main window
    // schedules the rest of its start-up here.
    virtual void FirstExpose() {}

private:
    void Execute(const KPLRect &area);
    void DrawSplashIntoOffscreen();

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
