#pragma once
#include <cstdint>

// The deal in progress as the saved game, the play clock and the statistics
// see it: a few facts of the game object and the cards of its piles. The
// game object answers through an adapter; without a deal there is none.
class TAVDeal {
public:
    virtual ~TAVDeal() = default;

    virtual const char *Name() const = 0;
    virtual uint32_t DealSeed() const = 0;
    virtual void SetDealSeed(uint32_t seed) = 0;
    virtual uint8_t FromWinnableList() const = 0;
    virtual uint8_t Cheated() const = 0;
    virtual void SetCheated(uint8_t cheated) = 0;
    virtual int16_t CheatCount() const = 0;
    virtual void SetCheatCount(int16_t count) = 0;
    // Start of the play clock's running interval, seconds since the epoch.
    virtual uint32_t StartTime() const = 0;
    virtual void SetStartTime(uint32_t seconds) = 0;
    virtual int16_t WinScore() const = 0;
    virtual int16_t Score() = 0;
    // The game's judgement of two scores: a better than b.
    virtual bool IsScoreBetter(int16_t a, int16_t b) = 0;

    // Piles 1 to NumPiles, cards 1 to CardCount, at most PileCapacity each.
    virtual int16_t NumPiles() const = 0;
    virtual int16_t PileCapacity(int16_t pile) const = 0;
    virtual int16_t CardCount(int16_t pile) const = 0;
    virtual void GetCard(int16_t pile, int16_t card, int16_t *value, int16_t *suit,
                         bool *faceUp) const = 0;
    virtual void SetCardCount(int16_t pile, int16_t count) = 0;
    virtual void SetCard(int16_t pile, int16_t card, int16_t value, int16_t suit, bool faceUp) = 0;
    // The pile's cards were replaced: it adjusts its spacing and draws itself.
    virtual void PileRestored(int16_t pile) = 0;
};

// The current deal: the one set here, else the game object gGame, else null.
TAVDeal *TAVCurrentDeal();
// A deal that stands in for the game object (tests, tools); null for none.
void SetCurrentDeal(TAVDeal *deal);
