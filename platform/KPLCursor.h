#pragma once
#include <cstdint>

#include "KPLBitmap.h"
#include "KPLLinkedList.h"

typedef struct _GdkCursor GdkCursor;

// A built-in mouse pointer; all loaded cursors form one list.
class KPLCursor : public KPLLinkedList {
public:
    KPLCursor() = default;
    ~KPLCursor() override; // shows the stock arrow first when this one is shown
    KPLCursor *GetNext() { return static_cast<KPLCursor *>(next); }

    int16_t id = -1;
    GdkCursor *cursor = nullptr;
};

constexpr int kKPLCursorCount = 20;

// A cursor picture as XPM text ("32 32 3 1", three colour lines, 32 rows of
// 32 characters) with its hot spot.
struct KPLCursorArt {
    const char *const *xpm;
    int hotX;
    int hotY;
};
extern const KPLCursorArt kKPLCursorArt[kKPLCursorCount];

// The rows of a cursor picture as two 32 x 32 bitmaps: mask (every character
// but '>') and source (neither '>' nor a blank).
void KPLCursorBits(const char *const *xpm, KPLBitmap *source, KPLBitmap *mask);

void LoadAllCursors();                // builds cursors 0 to 19, once; a deleted cursor leaves the list
KPLCursor *FindCursorByID(int16_t id); // null when not loaded
void KPLShowCursor(int16_t id);
void KPLShowArrowCursor();
void KPLShowWatchCursor();
void ShowMouse();
void HideMouse();
void SyncPaletteTable();
