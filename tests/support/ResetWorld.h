#pragma once
// The engine's global state as a freshly started program has it, so that a
// test (or a simulated restart within one) starts from a known world.
#include "CCardList.h"
#include "CGame.h"
#include "CUndoManager.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"

// The current game belongs to the world, as it does in the program, and is
// deleted here; a fixture that lends gGame a game of its own takes it back
// (gGame = nullptr) before calling this.
inline void ResetWorld()
{
    // First: a test's hooks capture its locals, and resetting the undo
    // history below calls one after the test body has returned.
    SetShellHooks({});
    gTheCardList.ICardList();
    delete gGame;
    gGame = nullptr;
    gGameChoice = 0;
    gGameStarted = 0;
    gGameWon = 0;
    gMovedACard = 0;
    gPlayingChallengeGame = 0;
    gDoingUndo = 0;
    gDoingDeal = 0;
    gCheatMode = 0;
    gCountCheat = 1;
    gNotEnoughEmptySpacesFlag = 0;
    gMouseTrackingMode = 7;
    gDrawView = nullptr;
    gUndoManager.SetUndoCounter(nullptr);
    gUndoManager.IUndoManager();
}
