// The undo history read from any pair of records onto a dealt game, then
// undone and redone to both ends: no card is lost or made.
//
// Input: one byte (bit 0: Klondike, else FreeCell; bits 1-7: the length of
// the 'undh' record minus 3, so that 10 is the usual 7 << 1), 'undh', then
// 'undm' to the end.
#include <cstdint>
#include <span>

#include "CUndoManager.h"
#include "FuzzInput.h"
#include "HeadlessGame.h"
#include "TAVGlobals.h"

using fuzzinput::Expect;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzinput::HeadlessEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool klondike = data[0] & 1;
    const size_t headerSize = std::min<size_t>((data[0] >> 1) + 3, size - 1);
    const std::span<const uint8_t> header(data + 1, headerSize), moves(data + 1 + headerSize, size - 1 - headerSize);

    fuzzinput::Game game(klondike, 4242);
    if (!gUndoManager.LoadUndoRecords(header, moves, game.Get().GetNumberOfPiles()))
        return 0;
    // Bounded by the history's length: each step moves the pointer by one.
    for (int i = 0; gCanDoUndo && i <= CUndoManager::kMaxCapacity; ++i)
        gUndoManager.Undo();
    Expect(game.CardsOnTable() == 52, "undoing keeps the deck");
    for (int i = 0; gCanDoRedo && i <= CUndoManager::kMaxCapacity; ++i)
        gUndoManager.Redo();
    Expect(game.CardsOnTable() == 52, "redoing keeps the deck");
    return 0;
}
