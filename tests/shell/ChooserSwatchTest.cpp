// The background chooser's swatches: the little pictures beside each name.
#include <cstdint>

#include <gtest/gtest.h>

#include "CBackgroundManager.h"
#include "KPLPixels.h"
#include "TableFixture.h"
#include "TAVBackground.h"
#include "TAVBackgroundChooser.h"

using namespace tabletest;

namespace {

// The numbers after the name are a black start and a red end colour. The step is rounded down, so
// the last row, 63, has 1023 * 63 = 64449 red and does not quite reach 65535.
TEST(ChooserSwatch, GradientStepsEachRowAsTheTableDoes)
{
    PictureDir dir;
    dir.Text(10000, "1");
    dir.Text(10001, "Alpha 0000 0000 0000 ffff 0000 0000");
    dir.Install();
    // Called after Install(), so that the manager loads the test's gradient; FREE() at the end
    // releases it again.
    gBGManager.IBGManager();
    // Black to red over 64 rows: 65535 / 64 = 1023 more red in every row.
    const auto swatch = MakeGradientSwatch(0, 64, 64);
    ASSERT_TRUE(swatch);
    for (int y : {0, 1, 2, 32, 63})
        for (int x : {0, 1, 63})
            EXPECT_EQ(swatch->Get(x, y), KPLPixelOf(KPLColor{static_cast<uint16_t>(1023 * y), 0, 0}))
                << x << ", " << y;
    EXPECT_EQ(MakeGradientSwatch(3, 64, 64), nullptr) << "no such gradient";
    gBGManager.FREE();
}

// The two halves of the picture differ, so each pixel shows which column it came from. Tiled, x =
// 25 is column 25 - 20 = 5, in the left half, and 55 is column 15, in the right. Stretched to 240,
// each column is 12 wide, so 119 still belongs to column 9 and 120 starts column 10.
TEST(ChooserSwatch, PatternsAreTiledAndEverythingElseStretched)
{
    auto picture = KPLPixels::Create(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            picture->Row(y)[x] = x < 10 ? 0x0000FFu : 0xFF0000u;
    const auto tiled = ComposeSwatch(picture.get(), kBGPattern, 64, 64);
    const auto stretched = ComposeSwatch(picture.get(), kBGPicture, 240, 180);
    ASSERT_TRUE(tiled && stretched);
    EXPECT_EQ(tiled->Get(5, 5), 0x0000FFu);
    EXPECT_EQ(tiled->Get(15, 5), 0xFF0000u);
    EXPECT_EQ(tiled->Get(25, 35), 0x0000FFu) << "the tile repeats from the top-left";
    EXPECT_EQ(tiled->Get(55, 63), 0xFF0000u);
    EXPECT_EQ(stretched->Get(119, 179), 0x0000FFu) << "left half stretched over 120 columns";
    EXPECT_EQ(stretched->Get(120, 0), 0xFF0000u);
    // Column 31 tells the two ways apart: stretched to 64 it comes from 31 * 20 / 64 = 9, the left
    // half, while tiling would give column 11, the right half.
    EXPECT_EQ(ComposeSwatch(picture.get(), kBGRandom, 64, 64)->Get(31, 0), 0x0000FFu);
    EXPECT_EQ(ComposeSwatch(nullptr, kBGPattern, 64, 64), nullptr);
    EXPECT_EQ(ComposeSwatch(picture.get(), 0, 64, 64), nullptr);
}

} // namespace
