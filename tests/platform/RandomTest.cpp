/*
 * Draws from the project's generator and the host's rand() in step, so both must be seeded alike
 * and called equally often.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "KPLRandom.h"
#include "KPLUtilities.h"

// The deal generator must give the host C library's rand() sequence.
TEST(Random, MatchesHostRandForSeeds)
{
    // From 2147483648 upwards the seeds have the top bit set and would be negative as signed
    // 32-bit numbers.
    for (uint32_t seed : {0u, 1u, 12345u, 2147483647u, 2147483648u, 3000000000u, 4294967295u}) {
        KPLRandomGenerator ours;
        ours.Seed(seed);
        srand(seed);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(ours.Next(), rand()) << "seed " << seed << " step " << i;
    }
}

TEST(Random, GetRandomReducesLow16BitsModuloN)
{
    SetRandSeed(777);
    srand(777);
    for (uint16_t n : {1, 2, 52, 1000, 65535}) {
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(GetRandom(n), (rand() & 0xFFFF) % n);
    }
}

TEST(Random, ZeroAndOneSeedsAgreeAndZeroRangeGivesZero)
{
    SetRandSeed(0);
    uint16_t a[20];
    for (auto &x : a) x = GetRandom(100);
    SetRandSeed(1);
    for (auto x : a) EXPECT_EQ(GetRandom(100), x);
    // A range of zero must be caught before the modulo, which would otherwise divide by zero.
    EXPECT_EQ(GetRandom(0), 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GetRandom(1), 0);
}
