// Card flights at the largest window (size 7: 1460 x 850, cards 108 x 150)
// with the program's own pictures: frames per second and the longest frame
// of a click move and of a run, each frame composed in off-screen 2 and
// copied to the window. The frame clock advances one millisecond per read,
// so every read draws a frame and the flight runs as fast as frames can be
// made. Headless, the copy ends in the window's buffer; with a display (run
// under Xvfb) the window is on the screen and every copy is presented there
// before the next frame starts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include "BenchTable.h"
#include "KPLUtilities.h"
#include "TAVCardDrawing.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVFlight.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVSharedRoutines.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"

namespace {
using Clock = std::chrono::steady_clock;

// Wall time between successive reads of the frame clock: each read after the
// first ends a frame.
struct FrameTimer {
    std::vector<double> framesMs;
    Clock::time_point last{};
    uint32_t ticks = 0;
    bool started = false;

    void Install()
    {
        SetFrameClock([this] {
            const Clock::time_point now = Clock::now();
            if (started)
                framesMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            started = true;
            last = now;
            return ++ticks;
        });
    }
    void Restart()
    {
        framesMs.clear();
        started = false;
    }
};

void Report(benchmark::State &state, const FrameTimer &timer, double totalMs, size_t frames)
{
    const double longest = timer.framesMs.empty() ? 0 : *std::max_element(timer.framesMs.begin(), timer.framesMs.end());
    state.counters["frames_per_s"] = totalMs > 0 ? 1000.0 * static_cast<double>(frames) / totalMs : 0;
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames_per_flight"] =
        state.iterations() > 0 ? static_cast<double>(frames) / static_cast<double>(state.iterations()) : 0;
}

// A click move: the top card of a column flies to a free cell across the table.
void ClickMoveFlight(benchmark::State &state, bool useDisplay)
{
    Table table(useDisplay);
    if (useDisplay && !table.onScreen) {
        state.SkipWithError("no display");
        return;
    }
    Deal deal;
    FrameTimer timer;
    timer.Install();
    double totalMs = 0, longest = 0;
    size_t frames = 0;
    CPile *from = deal.game.GetPile(9);
    KPLRect start = from->CardRect(from->GetNumberOfCards());
    KPLRect to = deal.game.GetPile(10)->CardRect(1);
    const KPLPoint velocity = deal.game.AngledVelocity(start, 10, 1);
    for (auto _ : state) {
        timer.Restart();
        const Clock::time_point began = Clock::now();
        FlyOneCard(13, 4, &start, &to, velocity, kMoveClick);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        frames += timer.framesMs.size();
        for (double f : timer.framesMs)
            longest = std::max(longest, f);
    }
    SetFrameClock({});
    timer.framesMs.assign(1, longest);
    Report(state, timer, totalMs, frames);
}

// A run of twelve cards flies from one column to another.
void RunFlight(benchmark::State &state, bool useDisplay)
{
    Table table(useDisplay);
    if (useDisplay && !table.onScreen) {
        state.SkipWithError("no display");
        return;
    }
    Deal deal;
    FrameTimer timer;
    timer.Install();
    const int16_t count = 12;
    int16_t values[count + 1], suits[count + 1];
    for (int16_t i = 1; i <= count; ++i) {
        values[i] = static_cast<int16_t>(14 - i);
        suits[i] = static_cast<int16_t>(1 + i % 4);
    }
    const int16_t dy = GetColumnSpacing();
    CPile *source = deal.game.GetPile(2);
    const KPLRect first = source->CardRect(1);
    KPLRect from{first.top, first.left, static_cast<int16_t>(first.top + gCardHeight + dy * (count - 1)), first.right};
    KPLRect to = deal.game.GetPile(9)->CardRect(1);
    double totalMs = 0, longest = 0;
    size_t frames = 0;
    for (auto _ : state) {
        timer.Restart();
        const Clock::time_point began = Clock::now();
        FlyPile(count, values, suits, &from, &to, {-20, 30}, dy, kMoveClick);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        frames += timer.framesMs.size();
        for (double f : timer.framesMs)
            longest = std::max(longest, f);
    }
    SetFrameClock({});
    timer.framesMs.assign(1, longest);
    Report(state, timer, totalMs, frames);
}
} // namespace

int main(int argc, char **argv)
{
    bool display = false;
    if (!UseBuiltData(&display))
        return 1;

    benchmark::RegisterBenchmark("ClickMoveFlight/buffer", ClickMoveFlight, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RunFlight/buffer", RunFlight, false)->Unit(benchmark::kMillisecond);
    if (display) {
        benchmark::RegisterBenchmark("ClickMoveFlight/x11", ClickMoveFlight, true)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RunFlight/x11", RunFlight, true)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
