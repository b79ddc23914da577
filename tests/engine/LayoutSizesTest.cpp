// The two games laid out at every window size of the size table: no column
// may be allowed to grow below the drawing area, and no in-window button may
// cover a pile.
#include "EngineTestSupport.h"
#include "TAVSharedRoutines.h"
#include "TAVWindowSizes.h"

using namespace enginetest;

class LayoutSizes : public EngineTest {};

TEST_F(LayoutSizes, ColumnLimitsStayInsideTheWindowAtEverySize)
{
    for (int16_t size = kSmallestWindowSize; size <= kLargestWindowSize; ++size) {
        gWindowSize = size;
        SetWindowSizeGlobals();
        const TAVWindowSizeEntry *e = GetWindowSizeEntry(size);
        EXPECT_EQ(GetColumnSpacing(), e->columnSpacing);
        for (int which = 0; which < 2; ++which) {
            CGame &g = which == 0 ? static_cast<CGame &>(Deal<CKlondike>(3)) : static_cast<CGame &>(Deal<CFreeCell>(3));
            for (int16_t p = 1; p <= g.GetNumberOfPiles(); ++p) {
                KPLRect limit;
                g.GetPile(p)->GetMaxPileRect(&limit);
                if (g.GetPile(p)->fMaxHeight == 0)
                    continue;
                EXPECT_LE(limit.bottom, gWindowHeight) << (which ? "FreeCell" : "Klondike") << " size " << size
                                                       << " pile " << p;
            }
        }
    }
}

namespace {
bool Meet(const KPLRect &a, const KPLRect &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// All a pile may cover: the room its cards may grow into, else its first card.
KPLRect PileArea(const CPile &pile)
{
    KPLRect r = pile.CardRect(1);
    if (pile.fMaxHeight > 0)
        pile.GetMaxPileRect(&r);
    return r;
}
} // namespace

TEST_F(LayoutSizes, ButtonsCoverNoPileAndStayOnTheTableAtEverySize)
{
    for (int16_t size = kSmallestWindowSize; size <= kLargestWindowSize; ++size) {
        gWindowSize = size;
        SetWindowSizeGlobals();
        for (int which = 0; which < 2; ++which) {
            CGame &g = which == 0 ? static_cast<CGame &>(Deal<CKlondike>(3)) : static_cast<CGame &>(Deal<CFreeCell>(3));
            CGiveUpButton giveUp;
            CHelpButton help;
            giveUp.Move();
            help.Move();
            const char *game = which ? "FreeCell" : "Klondike";
            // The pictures are wider than their places and drawn centred on them.
            KPLRect buttons[] = {giveUp.fButtonRect, help.fButtonRect};
            for (KPLRect &b : buttons) {
                b.left = static_cast<int16_t>(b.left - 4);
                b.right = static_cast<int16_t>(b.right + 4);
                EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= gWindowWidth && b.bottom <= gWindowHeight)
                    << game << " size " << size;
                for (int16_t p = 1; p <= g.GetNumberOfPiles(); ++p)
                    EXPECT_FALSE(Meet(b, PileArea(*g.GetPile(p)))) << game << " size " << size << " pile " << p;
            }
            EXPECT_FALSE(Meet(buttons[0], buttons[1])) << game << " size " << size;
        }
    }
}
