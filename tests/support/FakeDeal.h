/*
 * Keeps a deal in plain public fields and answers the TAVDeal interface straight from them, so a
 * test can set up any state and look at it afterwards. Piles and cards are numbered from 1 in the
 * interface but stored from 0, and each access subtracts one. To fill a pile through the
 * interface, call SetCardCount first and SetCard for each place after it; PileRestored only notes
 * the call.
 */
#pragma once
// A deal without a game object: the facts and piles that the saved game, the
// play clock and the statistics read and set.
#include <cstdint>
#include <string>
#include <vector>

#include "TAVDeal.h"

// Dealt makes values 1 to 13 and suits 1 to 4; the zeros of a default card mark a place not yet
// filled. The comparison lets tests compare whole piles at once.
struct FakeCard {
    int16_t value = 0;
    int16_t suit = 0;
    bool faceUp = false;
    bool operator==(const FakeCard &) const = default;
};

class FakeDeal : public TAVDeal {
public:
    std::string name = "Klondike";
    uint32_t seed = 0;
    uint8_t fromWinnable = 0;
    uint8_t cheated = 0;
    int16_t cheatCount = 0;
    uint32_t startTime = 0;
    int16_t winScore = 52;
    int16_t score = 0;
    bool lowerScoreIsBetter = false;
    std::vector<std::vector<FakeCard>> piles; // pile n is piles[n - 1]
    std::vector<int16_t> restored;            // piles told that they were restored
    // Only reported through PileCapacity; SetCardCount doesn't consult it.
    int16_t capacity = 104;                   // of every pile

    // A whole deck in pile order: each pile gets `perPile` cards, the last
    // card of each pile face up.
    static FakeDeal Dealt(int16_t numPiles, int perPile)
    {
        FakeDeal deal;
        deal.piles.resize(static_cast<size_t>(numPiles));
        int card = 0;
        // The card number runs on across piles and stops at 52, so later piles may stay short or
        // empty. In Dealt(4, 13), card 13 opens pile 2 as value 1, suit 2, and card 51 ends pile 4
        // as value 13, suit 4.
        for (auto &pile : deal.piles)
            for (int i = 0; i < perPile && card < 52; ++i, ++card)
                pile.push_back({static_cast<int16_t>(card % 13 + 1), static_cast<int16_t>(card / 13 + 1),
                                i == perPile - 1});
        return deal;
    }

    // The pointer refers to `name` itself and is good only until that string is changed or
    // destroyed.
    const char *Name() const override { return name.c_str(); }
    uint32_t DealSeed() const override { return seed; }
    void SetDealSeed(uint32_t s) override { seed = s; }
    uint8_t FromWinnableList() const override { return fromWinnable; }
    uint8_t Cheated() const override { return cheated; }
    void SetCheated(uint8_t c) override { cheated = c; }
    int16_t CheatCount() const override { return cheatCount; }
    void SetCheatCount(int16_t c) override { cheatCount = c; }
    uint32_t StartTime() const override { return startTime; }
    void SetStartTime(uint32_t s) override { startTime = s; }
    int16_t WinScore() const override { return winScore; }
    int16_t Score() override { return score; }
    // Strict both ways, so an equal score is never better.
    bool IsScoreBetter(int16_t a, int16_t b) override { return lowerScoreIsBetter ? a < b : a > b; }

    int16_t NumPiles() const override { return static_cast<int16_t>(piles.size()); }
    int16_t PileCapacity(int16_t) const override { return capacity; }
    // Pile 0 turns into a huge index, and at() throws for it as for any number past the end.
    int16_t CardCount(int16_t pile) const override { return static_cast<int16_t>(piles.at(static_cast<size_t>(pile - 1)).size()); }
    void GetCard(int16_t pile, int16_t card, int16_t *value, int16_t *suit, bool *faceUp) const override
    {
        const FakeCard &c = piles.at(static_cast<size_t>(pile - 1)).at(static_cast<size_t>(card - 1));
        *value = c.value;
        *suit = c.suit;
        *faceUp = c.faceUp;
    }
    void SetCardCount(int16_t pile, int16_t count) override
    {
        // Growing adds blank face-down cards, and shrinking drops cards from the end of the pile.
        piles.at(static_cast<size_t>(pile - 1)).resize(static_cast<size_t>(count));
    }
    void SetCard(int16_t pile, int16_t card, int16_t value, int16_t suit, bool faceUp) override
    {
        // Replaces an existing place and never extends the pile; a card beyond the count throws.
        piles.at(static_cast<size_t>(pile - 1)).at(static_cast<size_t>(card - 1)) = {value, suit, faceUp};
    }
    // Keeps call order and repeats, so a test can check both.
    void PileRestored(int16_t pile) override { restored.push_back(pile); }
};
