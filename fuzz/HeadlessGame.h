#pragma once
// A dealt game on the engine alone, as the engine tests run it: no views, no
// sounds, no animations, set-up moves not recorded.
#include <cstdint>
#include <memory>

#include "CCardList.h"
#include "CFreeCell.h"
#include "CGame.h"
#include "CKlondike.h"
#include "CUndoManager.h"
#include "KPLUtilities.h"
#include "TAVCardDrawing.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"
#include "TAVWindowSizes.h"

namespace fuzzinput {

inline void HeadlessEngine()
{
    static KPLTestClock clock{0, 1};
    gWindowSize = 4;
    SetWindowSizeGlobals();
    SetUpOffScreenRectArray();
    gFlyingCardsOn = 0;
    gAutoPlayUpOn = 0;
    gCheatMode = 0;
    gGameStarted = 1;
    gDrawView = nullptr;
    SetShellHooks({});
}

// A fresh game of index 0 (FreeCell) or 12 (Klondike), dealt from a seed, or
// laid out by the saved game when `restore` is set.
class Game {
public:
    Game(bool klondike, uint32_t seed, bool restore = false)
    {
        gTheCardList.ICardList();
        gGame = nullptr;
        gUndoManager.IUndoManager();
        gGameChoice = klondike ? 12 : 0;
        if (klondike)
            game_ = std::make_unique<CKlondike>();
        else
            game_ = std::make_unique<CFreeCell>();
        gGame = game_.get();
        SetRandSeed(seed);
        gDoingUndo = 1;
        game_->ITheGame(restore ? 1 : 0);
        if (!restore)
            game_->IGame(0);
        gDoingUndo = 0;
    }
    ~Game()
    {
        gTheCardList.ICardList();
        gGame = nullptr;
    }
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    CGame &Get() { return *game_; }

    int CardsOnTable() const
    {
        int total = 0;
        for (int16_t p = 1; p <= game_->GetNumberOfPiles(); ++p)
            total += game_->GetPile(p)->GetNumberOfCards();
        return total;
    }

private:
    std::unique_ptr<CGame> game_;
};

} // namespace fuzzinput
