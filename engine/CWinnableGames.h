#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "TAVSharedState.h"

// Deal seeds known to be winnable, one list per game; stored as record
// 'Wins' (id = game index): u32 count, then count u32 seeds.
class CWinnableList {
public:
    static constexpr size_t kMaxSeeds = 300;

    const std::vector<uint32_t> &Seeds() const { return fSeeds; }
    size_t Count() const { return fSeeds.size(); }
    void Clear() { fSeeds.clear(); }

    // The record image: (count + 1) x 4 bytes.
    std::vector<uint8_t> Encode() const;
    // Takes as many seeds as the count asks for, the record holds and the
    // limit allows; false (list untouched) for a record without a count.
    bool Decode(std::span<const uint8_t> in);
    // The built-in list of a game: a decimal count, then that many seeds in
    // hexadecimal, each after a blank. Reading stops at the first seed that
    // cannot be read; a missing text gives an empty list.
    void FromText(const char *text);

    bool Contains(uint32_t seed) const;
    // Adds a seed unless the list is full; false when it was refused.
    bool Append(uint32_t seed);

private:
    std::vector<uint32_t> fSeeds;
};

extern std::array<CWinnableList, kNumGames> gWinnableGames;

// 1 when seed is not in the list of game index game (an empty list included).
uint8_t SeedNotThere(int16_t game, uint32_t seed);
// Writes every preference first, then appends the seed to the list of
// gGameChoice (it reaches the file with the next save of the preferences).
void AppendRandSeed(uint32_t seed);
