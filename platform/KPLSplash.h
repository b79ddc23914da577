#pragma once
#include <cstdint>

typedef struct _GtkWidget GtkWidget;

// The picture shown in a window of its own, centred on the screen, while the
// program starts.
class KPLSplash {
public:
    KPLSplash() = default;
    ~KPLSplash() { Destroy(); }
    KPLSplash(const KPLSplash &) = delete;
    KPLSplash &operator=(const KPLSplash &) = delete;

    // False, showing nothing, when the picture cannot be loaded or there is
    // no display.
    bool Show(int16_t pictureId, const char *title);
    // Runs the main loop until the window has been drawn once, has been
    // closed, or timeoutMs have passed, whichever comes first.
    void WaitUntilDrawn(uint32_t timeoutMs);
    // False once destroyed or closed by the player.
    bool Exists() const { return fWindow != nullptr; }
    bool WasDrawn() const { return fDrawn; }
    GtkWidget *Widget() const { return fWindow; }
    void Destroy();

private:
    GtkWidget *fWindow = nullptr; // cleared when the toolkit destroys it
    bool fDrawn = false;
};
