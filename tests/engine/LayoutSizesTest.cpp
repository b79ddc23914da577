// The two games laid out at every window size of the size table: no column
// may be allowed to grow below the drawing area.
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
