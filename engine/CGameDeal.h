/*
 * Adapts a CGame to the TAVDeal interface, so that code using the interface needs no pile or card
 * types. It holds no deal data of its own: each call reads or changes the live game.
 */
#pragma once
#include "TAVDeal.h"

class CGame;

// A game object seen as a deal by the saved game, the play clock and the
// statistics.
class CGameDeal : public TAVDeal {
public:
    // May be created without a game, but then Bind has to run before any other method.
    explicit CGameDeal(CGame *game = nullptr) : fGame(game) {}
    void Bind(CGame *game) { fGame = game; }

    const char *Name() const override;
    uint32_t DealSeed() const override;
    void SetDealSeed(uint32_t seed) override;
    uint8_t FromWinnableList() const override;
    uint8_t Cheated() const override;
    void SetCheated(uint8_t cheated) override;
    int16_t CheatCount() const override;
    void SetCheatCount(int16_t count) override;
    uint32_t StartTime() const override;
    void SetStartTime(uint32_t seconds) override;
    int16_t WinScore() const override;
    int16_t Score() override;
    bool IsScoreBetter(int16_t a, int16_t b) override;

    int16_t NumPiles() const override;
    int16_t PileCapacity(int16_t pile) const override;
    int16_t CardCount(int16_t pile) const override;
    void GetCard(int16_t pile, int16_t card, int16_t *value, int16_t *suit, bool *faceUp) const override;
    void SetCardCount(int16_t pile, int16_t count) override;
    void SetCard(int16_t pile, int16_t card, int16_t value, int16_t suit, bool faceUp) override;
    void PileRestored(int16_t pile) override;

private:
    // Not owned. The game must outlive its use here, and Bind must be called again when the game
    // object is replaced.
    CGame *fGame;
};
