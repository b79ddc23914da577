// A challenge record read from any bytes: a taken record keeps its counts
// and names inside their fields, and it round-trips.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "CChallengeGame.h"
#include "FuzzInput.h"

using fuzzinput::Expect;
using fuzzinput::Terminated;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto challenge = std::make_unique<CChallengeGame>();
    // A copy taken before Decode, as the only record of what the object held if the bytes are
    // refused.
    const CChallengeGame fresh = *challenge;
    const ChallengeFault fault = challenge->Decode(std::span<const uint8_t>(data, size));
    if (fault != ChallengeFault::None) {
        Expect(challenge->fNumEntries == fresh.fNumEntries && challenge->fSeed == fresh.fSeed,
               "a refused record leaves the object as it was");
        return 0;
    }
    Expect(size == CChallengeGame::kRecordSize, "only a record of the right size is taken");
    // This has to hold before the loop below, which uses the count to index fEntries.
    Expect(challenge->fNumEntries <= CChallengeGame::kMaxEntries, "the entry count fits the table");
    Expect(Terminated(challenge->fGameName), "the game name ends inside its field");
    for (int i = 0; i < challenge->fNumEntries; ++i)
        Expect(Terminated(challenge->fEntries[i].name), "an entry's name ends inside its field");

    // The round trip wants a yes or no, so the lambda turns the fault code into one. It runs last,
    // on a record whose count and names have already passed.
    fuzzinput::ExpectRoundTrip(*challenge, [](ChallengeFault f) { return f == ChallengeFault::None; });
    return 0;
}
