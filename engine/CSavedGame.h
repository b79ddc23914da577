#pragma once
#include <array>
#include <cstdint>
#include <span>

class TAVDeal;

// Card byte of the saved game: bit 7 face up, bits 5-4 suit - 1, bits 3-0
// the value 1 to 13; bit 6 is never set.
uint8_t EncodeCardByte(int16_t value, int16_t suit, bool faceUp);
// False (outputs untouched) for a byte that holds no card.
bool DecodeCardByte(uint8_t byte, int16_t *value, int16_t *suit, bool *faceUp);

// Why a stored saved game was refused.
enum class SavedGameFault {
    None,
    Size,      // not exactly kRecordSize bytes
    Name,      // the game name has no terminating zero
    GameIndex, // outside 0 to 22
    PileCount, // a pile holds more than kMaxCards or a negative count
    Card,      // a byte inside a pile's count holds no card
    CardSet,   // the 52 cards are not each present exactly once
    Path,      // the challenge path has no terminating zero
};

// The deal in progress, kept between runs as record 'save' of the
// preferences store: its name and index, seed and flags, and every pile's
// cards. A name of "No Game" means that nothing is saved.
class CSavedGame {
public:
    static constexpr int32_t kRecordSize = 5960;
    static constexpr int kNameSize = 50;
    static constexpr int kMaxPiles = 53;
    static constexpr int kMaxCards = 104;
    static constexpr int kPathSize = 256;
    static constexpr char kNoGame[] = "No Game";

    struct Pile {
        int16_t count = 0;
        std::array<uint8_t, kMaxCards> cards{}; // card 1 first; zeros past count
    };

    CSavedGame() { ISavedGame(); }

    // "No Game", no cards, no seed, not won, not cheated, no challenge; the
    // game index, the winnable flag and the challenge path stay.
    void ISavedGame();
    // Reads the current player's 'save' record, and gives its challenge file
    // to gChallengeFileSpec; a missing or damaged record leaves "No Game", so
    // a new deal is dealt. Without a player's key only the game index is
    // taken from gGameChoice.
    void Load();
    // Writes the record under the player's key, drawing a key first when the
    // player has none.
    void WriteFile();

    bool IsNoGame() const;

    // The record image, field by field.
    void Encode(std::span<uint8_t, kRecordSize> out) const;
    // Takes a record that holds together; anything else leaves this object
    // as it was.
    SavedGameFault Decode(std::span<const uint8_t> in);

    // Fills this object from the deal (its piles, seed and flags) with the
    // game index gGameChoice and the challenge file of gChallengeFileSpec.
    void TakeFromDeal(const TAVDeal &deal);
    // Lays the saved cards out on the deal's piles and gives it the seed and
    // the cheat state. False, with the deal untouched, when the saved piles do
    // not fit its pile table or a pile's capacity.
    bool ApplyToDeal(TAVDeal &deal) const;

    std::array<char, kNameSize> fName{};
    int16_t fGameIndex = 0;
    uint32_t fSeed = 0;
    uint8_t fWon = 0;
    uint8_t fFromWinnableList = 0;
    uint8_t fCheated = 0;
    int16_t fCheatCount = 0;
    std::array<Pile, kMaxPiles> fPiles{}; // piles 1 to 53
    uint8_t fChallenge = 0;
    std::array<char, kPathSize> fChallengePath{};
    uint32_t fChallengeType = 0;
};

extern CSavedGame gSavedGame;

// Fills gSavedGame from the current deal and writes it; nothing without a deal.
void SaveDealInProgress();
// Tells the player that the saved deal could not be used and a new one is
// dealt (error message 27).
void TellSavedDealLost();
