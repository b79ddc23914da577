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
    std::vector<uint8_t> once(CSavedGame::kRecordSize), twice(CSavedGame::kRecordSize);
    saved.Encode(std::span<uint8_t, CSavedGame::kRecordSize>(once.data(), once.size()));
    CSavedGame again;
    Expect(again.Decode(once) == SavedGameFault::None, "an encoded record is taken");
    again.Encode(std::span<uint8_t, CSavedGame::kRecordSize>(twice.data(), twice.size()));
    Expect(once == twice, "a record encodes the same after a round trip");

    // The program restores whichever of its two games the record names.
    gSavedGame = saved;
    {
        fuzzinput::Game game(saved.fGameIndex == 12, 1, true);
        Expect(game.CardsOnTable() == 52, "a restored table holds the deck");
    }
    gSavedGame = CSavedGame{};
    return 0;
}
