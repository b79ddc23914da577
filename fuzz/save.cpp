// The saved game read from any record: a record that is taken encodes to
// itself again, and a game restores its table from it with every card once.
#include <cstdint>
#include <span>
#include <vector>

#include "CSavedGame.h"
#include "FuzzInput.h"
#include "HeadlessGame.h"

using fuzzinput::Expect;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzinput::HeadlessEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CSavedGame saved;
    if (saved.Decode(std::span<const uint8_t>(data, size)) != SavedGameFault::None)
        return 0;
    fuzzinput::ExpectRoundTrip(saved, [](SavedGameFault fault) { return fault == SavedGameFault::None; });

    // The program restores whichever of its two games the record names.
    gSavedGame = saved;
    {
        fuzzinput::Game game(saved.fGameIndex == 12, 1, true);
        Expect(game.CardsOnTable() == 52, "a restored table holds the deck");
    }
    gSavedGame = CSavedGame{};
    return 0;
}
