#pragma once
#include <cstdint>

#include "KPLView.h"

typedef struct _GtkWidget GtkWidget;

// Call before the toolkit starts: the program is an X program.
void KPLUseX11Backend();

// The view of the single top-level window. Its pixels live in a buffer of
// the window's size (the view's drawable), so everything drawn on the window
// can be read back, and drawing runs with no display at all. A drawing
// request is carried out at once: Invalidate runs Expose into the buffer and
// puts that area on the screen before it returns.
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

    // Carries out what should be on the screen over `area`, into the buffer:
    // called for every Invalidate and for every expose of the drawing area.
    virtual void Expose(KPLRect *area) { (void)area; }

    GtkWidget *window = nullptr;
    GtkWidget *vbox = nullptr;
    GtkWidget *eventBox = nullptr;
    GtkWidget *drawingArea = nullptr;

private:
    static int OnDraw(GtkWidget *widget, void *cr, void *self);
    void Present(const KPLRect &r);
    unsigned long drawHandler_ = 0;
};

extern KPLWindow *gKPLWindow;
extern int16_t gKPLMouseX;
extern int16_t gKPLMouseY;
