/*
 * Checks lists of 32-bit seeds, one list per game: reading and writing their stored record,
 * building them from text, and adding seeds during play. A record is a big-endian 32-bit count
 * followed by that many 32-bit seeds, and a list holds at most 300. The first three tests use
 * local lists; the last works on the shared lists, the chosen game and the record link, and clears
 * its list and the link when done.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "CWinnableGames.h"
#include "TAVRecordLink.h"
#include "TAVSharedState.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Seeds = std::vector<uint32_t>;

TEST(WinnableList, RoundTripsTheRecordByteForByte)
{
    const Bytes record = {0x00, 0x00, 0x00, 0x02, 0xB5, 0x17, 0xC1, 0xFC, 0x00, 0x00, 0x00, 0x07};
    CWinnableList list;
    ASSERT_TRUE(list.Decode(record));
    EXPECT_EQ(list.Seeds(), (Seeds{0xB517C1FC, 7}));
    EXPECT_EQ(list.Encode(), record);

    CWinnableList empty;
    EXPECT_EQ(empty.Encode(), (Bytes{0, 0, 0, 0}));
}

TEST(WinnableList, KeepsTheCountToWhatTheRecordHoldsAndToTheLimit)
{
    // Writes a count that needn't agree with the number of seeds that follow. The seeds are 1, 2,
    // 3 and so on in their lowest byte, so the first one is always 1.
    auto record = [](uint32_t count, size_t seeds) {
        Bytes b((seeds + 1) * 4, 0);
        b[0] = static_cast<uint8_t>(count >> 24);
        b[1] = static_cast<uint8_t>(count >> 16);
        b[2] = static_cast<uint8_t>(count >> 8);
        b[3] = static_cast<uint8_t>(count);
        for (size_t i = 0; i < seeds; ++i)
            b[4 * (i + 1) + 3] = static_cast<uint8_t>(i + 1);
        return b;
    };
    struct Case {
        const char *what;
        Bytes bytes;
        bool taken;
        size_t count;
    } cases[] = {
        {"count says 5, record holds 2", record(5, 2), true, 2},
        {"count 0xFFFFFFFF", record(0xFFFFFFFF, 3), true, 3},
        {"count says 1, record holds 3", record(1, 3), true, 1},
        {"400 seeds held and counted", record(400, 400), true, 300},
        {"a record with a ragged end", [&] { Bytes b = record(2, 2); b.push_back(9); return b; }(), true, 2},
        {"no count at all", Bytes{0, 0, 1}, false, 1},
    };
    for (const Case &c : cases) {
        CWinnableList list;
        // The 99 shows what Decode does with old contents: a record that is taken replaces it,
        // while one too short for a count is refused and leaves it, hence the count of 1 in the
        // last case.
        list.Append(99);
        EXPECT_EQ(list.Decode(c.bytes), c.taken) << c.what;
        EXPECT_EQ(list.Count(), c.count) << c.what;
        if (c.taken && c.count > 0) {
            EXPECT_EQ(list.Seeds().front(), 1u) << c.what;
        }
    }
}

TEST(WinnableList, BuildsTheBuiltInListFromItsText)
{
    struct Case {
        const char *text;
        Seeds seeds;
    } cases[] = {
        {"3 b517c1fc d90c941c 7", {0xB517C1FC, 0xD90C941C, 7}},
        {"3 a b", {0xA, 0xB}},          // a seed short: the count follows what was read
        {"2 a zz b", {0xA}},            // stops at the first unreadable seed
        {"1 1 2", {1}},                 // the count limits
        {"0", {}},
        {"-4 a", {}},
        {"", {}},
        {"x 1", {}},
        {"2 -1 5", {}},                 // no signs
        {"1 123456789", {}},            // more than 32 bits
        {nullptr, {}},                  // no text
    };
    for (const Case &c : cases) {
        CWinnableList list;
        // An old seed that must be gone in every case, even when the text is empty or null.
        list.Append(42);
        list.FromText(c.text);
        EXPECT_EQ(list.Seeds(), c.seeds) << (c.text ? c.text : "(null)");
    }
}

TEST(WinnableGames, AppendsNewSeedsAfterSavingAndStopsAt300)
{
    int saves = 0;
    size_t countAtSave = 0;
    TAVRecordLink link;
    link.savePrefsData = [&] {
        ++saves;
        countAtSave = gWinnableGames[12].Count();
    };
    SetRecordLink(link);
    // AppendRandSeed takes no game number; the seed goes to the list of the game chosen here.
    gGameChoice = 12;
    gWinnableGames[12].Clear();

    EXPECT_EQ(SeedNotThere(12, 555), 1);
    AppendRandSeed(555);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(countAtSave, 0u); // the save sees the list as it was
    EXPECT_EQ(gWinnableGames[12].Seeds(), Seeds{555});
    EXPECT_EQ(SeedNotThere(12, 555), 0);
    EXPECT_EQ(SeedNotThere(11, 555), 1);
    EXPECT_EQ(SeedNotThere(40, 555), 1);

    // 555 is already in the list, so seeds 1 to 299 fill it to 300 without a duplicate.
    for (uint32_t seed = 1; gWinnableGames[12].Count() < 300; ++seed)
        AppendRandSeed(seed);
    AppendRandSeed(0xFFFF);
    EXPECT_EQ(gWinnableGames[12].Count(), 300u);
    EXPECT_EQ(SeedNotThere(12, 0xFFFF), 1);

    gWinnableGames[12].Clear();
    SetRecordLink({});
}

} // namespace
