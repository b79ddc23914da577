#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The games by index, in the order of the Game menu. This header needs
// nothing else of the engine so that the picture tools can read it too.

// The rule class a deal of the game is made with; kNone while the game
// cannot be played.
enum class TAVRules : uint8_t { kNone, kFreeCell, kKlondike };

struct TAVGameEntry {
    int16_t index;
    int16_t menuLabel; // also the Game menu command
    std::string_view name;
    TAVRules rules;

    constexpr bool Playable() const { return rules != TAVRules::kNone; }
};

inline constexpr std::array<TAVGameEntry, 23> kGameTable{{
    {0, 303, "Accordion", TAVRules::kNone},
    {1, 304, "Baker's Dozen", TAVRules::kNone},
    {2, 305, "Beleaguered Castle", TAVRules::kNone},
    {3, 306, "Bisley", TAVRules::kNone},
    {4, 307, "Bristol", TAVRules::kNone},
    {5, 308, "Busy Aces", TAVRules::kNone},
    {6, 309, "Calculation", TAVRules::kNone},
    {7, 310, "Canfield", TAVRules::kNone},
    {8, 311, "Clock", TAVRules::kNone},
    {9, 312, "Eight Off", TAVRules::kNone},
    {10, 313, "FreeCell", TAVRules::kFreeCell},
    {11, 314, "Gold Rush", TAVRules::kNone},
    {12, 315, "Klondike", TAVRules::kKlondike},
    {13, 316, "Monte Carlo", TAVRules::kNone},
    {14, 317, "Poker Squares", TAVRules::kNone},
    {15, 318, "Pyramid", TAVRules::kNone},
    {16, 319, "Scorpion", TAVRules::kNone},
    {17, 320, "Spider", TAVRules::kNone},
    {18, 321, "Three Shuffles and a Draw", TAVRules::kNone},
    {19, 322, "Tournament", TAVRules::kNone},
    {20, 323, "Westcliff", TAVRules::kNone},
    {21, 324, "Whitehead", TAVRules::kNone},
    {22, 325, "Yukon", TAVRules::kNone},
}};

inline constexpr int16_t kNumGames = static_cast<int16_t>(kGameTable.size());

// The index of the game called `name`; -1 when none is.
constexpr int16_t GameIndexOf(std::string_view name)
{
    for (const TAVGameEntry &g : kGameTable)
        if (g.name == name)
            return g.index;
    return -1;
}

constexpr bool GameTableIsInOrder()
{
    for (int16_t i = 0; i < kNumGames; ++i)
        if (kGameTable[i].index != i || kGameTable[i].menuLabel != kGameTable[0].menuLabel + i)
            return false;
    return true;
}
static_assert(GameTableIsInOrder(), "rows are indexed and labelled in order");

// The game played in place of an unknown one, and the games with rules of
// their own beside the table's.
inline constexpr int16_t kKlondikeIndex = GameIndexOf("Klondike");
inline constexpr int16_t kFreeCellIndex = GameIndexOf("FreeCell");
inline constexpr int16_t kBakersDozenIndex = GameIndexOf("Baker's Dozen");
inline constexpr int16_t kPokerSquareIndex = GameIndexOf("Poker Squares");
inline constexpr int16_t kCasinoIndex = GameIndexOf("Canfield");
inline constexpr int16_t kThreeShufflesIndex = GameIndexOf("Three Shuffles and a Draw");
