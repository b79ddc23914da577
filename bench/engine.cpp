// Headless engine speed: deals, and moves with their undo and redo, with no
// views, no sound and no flying cards.
#include <memory>

#include <benchmark/benchmark.h>

#include "CFreeCell.h"
#include "CKlondike.h"
#include "CUndoManager.h"
#include "KPLUtilities.h"
#include "TAVGlobals.h"

namespace {
void Headless()
{
    gWindowSize = 7;
    gWindowWidth = 1460;
    gWindowHeight = 850;
    gCardWidth = 108;
    gCardHeight = 150;
    gFlyingCardsOn = 0;
    gGameStarted = 1;
}

template <class Game> std::unique_ptr<Game> DealGame(uint32_t seed, bool autoplay)
{
    auto game = std::make_unique<Game>();
    gGame = game.get();
    gUndoManager.IUndoManager();
    gAutoPlayUpOn = autoplay;
    SetRandSeed(seed);
    gDoingUndo = 1;
    game->ITheGame(0);
    game->IGame(0);
    gDoingUndo = 0;
    return game;
}

template <class Game> void BM_Deal(benchmark::State &state)
{
    Headless();
    KPLTestClock clock;
    uint32_t seed = 1;
    for (auto _ : state) {
        auto game = DealGame<Game>(seed++, true);
        benchmark::DoNotOptimize(game->Score());
        gGame = nullptr;
    }
    state.SetItemsProcessed(state.iterations());
}

// Each column's top card to a free cell, then undo, redo and undo again.
void BM_FreeCellMoveUndoRedo(benchmark::State &state)
{
    Headless();
    KPLTestClock clock;
    auto game = DealGame<CFreeCell>(11, false);
    int64_t operations = 0;
    for (auto _ : state) {
        for (int16_t p = CFreeCell::kFirstColumn; p <= CFreeCell::kLastColumn; ++p) {
            CPile *column = game->GetPile(p);
            const int16_t n = column->GetNumberOfCards();
            KPLRect rect = column->CardRect(n);
            game->MoveCard(gVelocity, &rect, p, n, CFreeCell::kFirstCell, 0, kMoveClick);
            gUndoManager.Undo();
            gUndoManager.Redo();
            gUndoManager.Undo();
            operations += 4;
        }
    }
    state.SetItemsProcessed(operations);
    gGame = nullptr;
}

// Three-card deals through the whole stock and back, undone and redone.
void BM_KlondikeStockUndoRedo(benchmark::State &state)
{
    Headless();
    KPLTestClock clock;
    auto game = DealGame<CKlondike>(5, false);
    int64_t operations = 0;
    for (auto _ : state) {
        for (int i = 0; i < 9; ++i) // eight deals and the turn of the waste
            game->FlipDeck(0);
        operations += 9;
        while (gCanDoUndo) {
            gUndoManager.Undo();
            ++operations;
        }
        while (gCanDoRedo) {
            gUndoManager.Redo();
            ++operations;
        }
        gUndoManager.IUndoManager();
    }
    state.SetItemsProcessed(operations);
    gGame = nullptr;
}
} // namespace

BENCHMARK(BM_Deal<CFreeCell>)->Name("BM_DealFreeCell");
BENCHMARK(BM_Deal<CKlondike>)->Name("BM_DealKlondike");
BENCHMARK(BM_FreeCellMoveUndoRedo);
BENCHMARK(BM_KlondikeStockUndoRedo);
BENCHMARK_MAIN();
