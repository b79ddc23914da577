// The preferences record read from any bytes and brought into range, as the
// program does at start-up: what Check leaves is in range and round-trips.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "FuzzInput.h"
#include "TAVPrefsRecord.h"

using fuzzinput::Expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto record = std::make_unique<TAVPrefsRecord>();
    if (!record->Decode(std::span<const uint8_t>(data, size)))
        return 0;
    // A fixed screen, so that the same input gives the same result on every machine.
    const KPLRect screen{0, 0, 1024, 1280};
    // Decode may take values that are out of range; the expectations below are about what Check
    // leaves, so it has to run first.
    record->Check(screen);
    Expect(record->fGameChoice >= 0 && record->fGameChoice <= 22, "the game index is in range");
    Expect(record->fWindowSize >= 1 && record->fWindowSize <= 7, "the size index is in range");
    Expect(record->fSaveCounter >= 0 && record->fSaveCounter <= 9, "the save counter is in range");
    // Checked ahead of the loop over the paths, which trusts this count as its bound.
    Expect(record->fNumBackgroundPaths >= 0 && record->fNumBackgroundPaths <= TAVPrefsRecord::kMaxBackgroundPaths,
           "the path count fits its array");
    Expect(std::memchr(record->fPlayerName.data(), 0, record->fPlayerName.size()) != nullptr,
           "the player's name is terminated");
    for (int i = 0; i < record->fNumBackgroundPaths; ++i)
        Expect(std::strlen(record->fBackgroundPaths[i].data()) < TAVPrefsRecord::kPathSize, "a path is terminated");

    // The record encoded here is the corrected one, and the copy decoded from it does not go
    // through Check again.
    fuzzinput::ExpectRoundTrip(*record, [](bool taken) { return taken; });
    return 0;
}
