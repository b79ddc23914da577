// A winnable list read from any record, and from any built-in text: never
// more than the limit, and a record round-trips.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "CWinnableGames.h"
#include "FuzzInput.h"

using fuzzinput::Expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CWinnableList list;
    if (list.Decode(std::span<const uint8_t>(data, size))) {
        Expect(list.Count() <= CWinnableList::kMaxSeeds, "the list keeps to its limit");
        const std::vector<uint8_t> once = list.Encode();
        CWinnableList again;
        Expect(again.Decode(once) && again.Seeds() == list.Seeds(), "a record round-trips");
        for (uint32_t seed : list.Seeds())
            Expect(list.Contains(seed), "a read seed is in the list");
    }
    CWinnableList text;
    text.FromText(std::string(reinterpret_cast<const char *>(data), size).c_str());
    Expect(text.Count() <= CWinnableList::kMaxSeeds, "a built-in list keeps to its limit");
    return 0;
}
