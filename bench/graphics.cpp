// The drawing costs of one animation frame at the largest card (108 x 150)
// and window (1460 x 850), and the card-sheet shrink of a size change.
#include <benchmark/benchmark.h>

#include "KPLView.h"
#include "KPLWindow.h"

namespace {
constexpr int kWindowW = 1460, kWindowH = 850, kCardW = 108, kCardH = 150;

struct Table {
    KPLImage faces, screen;
    KPLOffView facesView, offscreen;
    KPLWindow window;
    KPLRegion whole, cardMask, cardClip;
    Table()
    {
        faces.Init(nullptr, 1404, 1800, 8);
        faces.AllocateBits();
        for (int y = 0; y < 1800; ++y)
            for (int x = 0; x < 1404; ++x)
                faces.pixels->Row(y)[x] = static_cast<uint32_t>(x * 7 + y * 13);
        facesView.SetImage(&faces);
        screen.Init(nullptr, kWindowW, kWindowH, 8);
        screen.AllocateBits();
        offscreen.SetImage(&screen);
        KPLRect all{0, 0, kWindowH, kWindowW};
        whole.Set(&all);
        offscreen.SetMask(&whole); // the off-screen's mask is the whole view
        KPLRound card{{0, 0, kCardH, kCardW}, 8, 8};
        cardMask.Set(&card);
        window.Init(0);
        window.Size(kWindowW, kWindowH);
    }
};

// One card face drawn through the card mask, as a face request does it.
void CardThroughMask(benchmark::State &state)
{
    Table t;
    KPLRect src{2 * kCardH, 5 * kCardW, 3 * kCardH, 6 * kCardW};
    int step = 0;
    for (auto _ : state) {
        int16_t left = static_cast<int16_t>(100 + (step * 37) % 1200), top = static_cast<int16_t>(50 + (step * 11) % 600);
        ++step;
        KPLRect dst{top, left, static_cast<int16_t>(top + kCardH), static_cast<int16_t>(left + kCardW)};
        t.cardMask.Offset(dst.left, dst.top);
        t.offscreen.GetMask()->Intersect(&t.cardMask, &t.cardClip);
        t.offscreen.PushMask(&t.cardClip);
        t.offscreen.Draw(&t.faces, 1, &src, &dst);
        t.offscreen.PopMask();
        t.cardMask.Offset(static_cast<int16_t>(-dst.left), static_cast<int16_t>(-dst.top));
        benchmark::DoNotOptimize(t.screen.pixels->Data());
    }
}
BENCHMARK(CardThroughMask);

// One card-sized rectangle from the off-screen into the window's buffer.
void WindowCopyOfACard(benchmark::State &state)
{
    Table t;
    KPLRect r{300, 600, 300 + kCardH, 600 + kCardW};
    for (auto _ : state) {
        t.window.CopyUnclipped(t.screen.pixels.get(), &r, &r);
        benchmark::DoNotOptimize(t.window.Pixels()->Data());
    }
}
BENCHMARK(WindowCopyOfACard);

// The 13 x 4 sheet of faces (1404 x 600) shrunk to each card size.
void ShrinkSheet(benchmark::State &state)
{
    const int cw = static_cast<int>(state.range(0)), ch = static_cast<int>(state.range(1));
    auto sheet = KPLPixels::Create(1404, 600);
    auto cache = KPLPixels::Create(1404, 1800);
    for (auto _ : state) {
        StretchBlit(*cache, KPLClip{}, *sheet, 0, 0, 1404, 600, 0, 0, 13 * cw, 4 * ch);
        benchmark::DoNotOptimize(cache->Data());
    }
}
BENCHMARK(ShrinkSheet)->Args({38, 53})->Args({48, 68})->Args({56, 80})->Args({72, 100})->Args({90, 125})->Args({108, 150});
} // namespace

BENCHMARK_MAIN();
