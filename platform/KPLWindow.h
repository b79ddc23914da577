#pragma once
#include <cstdint>
#include <vector>

#include "KPLKeyRepeat.h"
#include "KPLScreenFit.h"
#include "KPLView.h"

typedef struct _GtkWidget GtkWidget;

// Call before the toolkit starts: the program is an X program.
void KPLUseX11Backend();

// The view of the single top-level window. It draws into a buffer of the
// window's size (the view's drawable), so drawing runs with no display at
// all; there the buffer is the window, and everything drawn can be read back.
// A drawing request is carried out at once: Invalidate runs Expose into the
// buffer and puts that area on the screen before it returns. On a screen the
// screen holds the picture: the buffer serves one drawing at a time, only the
// pixels Expose drew are put on the screen, and the buffer's memory goes back
// to the system when drawing pauses for a moment (keepPixels keeps the whole
// picture in the buffer instead, for tests that read it back). The drawing
// area has an X window of its own, drawn outside the toolkit's
// double-buffered frames: the buffer's pixels are put onto it as they are
// where its visual takes them (else they go through the toolkit's drawing).
class KPLWindow : public KPLView {
public:
    KPLWindow() = default;
    ~KPLWindow() override; // the toolkit window is not destroyed

    // Creates the top-level window (when there is a display) and makes this
    // the main window. The flags are not used.
    void Init(unsigned long flags);
    // Gives the window the drawing area that shows its buffer; the caller
    // creates and places it.
    void SetDrawingArea(GtkWidget *area);

    void Show() override;
    void Hide() override;
    void Draw() override { DoDraw(); }
    void Update() { DoDraw(); }
    void Move(int16_t h, int16_t v) override; // the screen position only
    void Size(int16_t width, int16_t height) override;

    virtual short CanClose() { return 1; }
    virtual void Close() { Hide(); }
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void WindowMoved(long, long) {}
    virtual void MouseMoved(KPLPoint, unsigned long, short) {}
    virtual void MouseUp(KPLPoint, unsigned long, short) {}
    void MouseDown(KPLPoint where, unsigned long when, short modifiers) { Click(where, when, modifiers); }
    void GoToFront() {}
    void GoToBack() {}
    void GoBehind(KPLWindow *) {}

    void SetTitle(const char *title);
    // Draws the area now: Expose, then the buffer to the screen. Nothing
    // happens before the drawing area is realised.
    void Invalidate(const KPLRect *r);
    void Invalidate(const KPLRegion *region) { Invalidate(&region->bounds); }
    void GetMouseLoc(KPLPoint *p);
    void GetPosition(KPLPoint *p);
    // What lies around the drawing area out to the window manager's frame:
    // the frame itself and the window's other widgets (the menu bar).
    KPLMargins OuterMargins();

    // Carries out what should be on the screen over `area`, into the buffer:
    // called for every Invalidate and for every expose of the drawing area.
    virtual void Expose(KPLRect *area) { (void)area; }

    // The main window's widgets: a vertical box in the window and an event
    // box at its end (expanding) that takes pointer motion, button and key
    // events; the drawing area is made here and placed by PlaceDrawingArea.
    // Connects the close box, the focus changes, pointer motion (every
    // sample: motion is not compressed) and realises the window. Nothing
    // without a display.
    void BuildMainContent();
    // Puts the drawing area into the event box and shows it.
    void PlaceDrawingArea();
    // Connects the keys on the window, button presses on the event box and
    // button releases on the event box, the window and `menuBar`.
    void ConnectInput(GtkWidget *menuBar);
    // The toolkit window is iconified on the X server.
    void Iconify();
    // False when the picture cannot be loaded.
    bool SetIcon(int16_t pictureId);

    // Input handed on from the toolkit. A key press arrives once per press
    // of a key (the server's repeats of a held key are dropped); keys are
    // the toolkit's key symbols. After the focus is lost no key counts as
    // held. Button presses go to Click, releases to MouseUp and motion with
    // button 1 held to MouseMoved, with gKPLMouseX and gKPLMouseY kept.
    virtual void KeyDown(uint32_t keysym) { (void)keysym; }
    virtual void KeyUp(uint32_t keysym) { (void)keysym; }
    virtual void FocusGained() { Activate(); }
    virtual void FocusLost();
    // The close box: true keeps the window, false lets the toolkit destroy it.
    virtual bool CloseBoxPressed() { return false; }

    // Set before the first drawing: on a screen the buffer keeps the whole
    // picture, pixels Expose left alone included, as it does with no display.
    bool keepPixels = false;

    GtkWidget *window = nullptr;
    GtkWidget *vbox = nullptr;
    GtkWidget *eventBox = nullptr;
    GtkWidget *drawingArea = nullptr;

private:
    friend struct KPLWindowEvents;
    static int OnDraw(GtkWidget *widget, void *cr, void *self);
    void WatchWidget(GtkWidget **slot);
    KPLKeyRepeatFilter fKeys;
    std::vector<GtkWidget **> fWatched; // widget pointers cleared when the toolkit destroys them
    void Present(const KPLRect &r);
    // Around every Expose on a screen: the area is marked undrawn first, and
    // the memory is given back once no drawing followed for a moment.
    void BeginDrawing(const KPLRect &area);
    void EndDrawing();
    unsigned long drawHandler_ = 0;
    std::vector<KPLRect> fDrawing; // the areas of the drawings under way, outermost first
    unsigned fQuietTimer = 0;      // gives the buffer's memory back once drawing pauses
    bool fDrawnLately = false;     // drawn on since the timer last looked
    bool QuietTick();
};

extern KPLWindow *gKPLWindow;
extern int16_t gKPLMouseX;
extern int16_t gKPLMouseY;
