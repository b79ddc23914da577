// Telling a key's first press from the server's repeats.
#include <gtest/gtest.h>

#include "KPLKeyRepeat.h"

namespace {

TEST(KeyRepeatFilter, OnlyTheFirstPressOfAHeldKeyCounts)
{
    KPLKeyRepeatFilter keys;
    struct Step {
        char what; // p press, r release, c focus lost
        uint16_t code;
        bool counts;
    };
    const Step steps[] = {
        {'p', 38, true},  {'p', 38, false}, {'p', 38, false}, // held: the server repeats it
        {'p', 50, true},                                      // a second key while the first is held
        {'p', 50, false}, {'r', 38, false}, {'p', 38, true},  // released and pressed again
        {'r', 50, false}, {'r', 50, false},                   // a release of a key not held is harmless
        {'c', 0, false},  {'p', 38, true},                    // after the focus is lost nothing is held
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << s.what << " " << s.code);
        if (s.what == 'p')
            EXPECT_EQ(keys.Press(s.code), s.counts);
        else if (s.what == 'r')
            keys.Release(s.code);
        else
            keys.Clear();
    }
    EXPECT_TRUE(keys.IsHeld(38));
    EXPECT_FALSE(keys.IsHeld(50));
}

} // namespace
