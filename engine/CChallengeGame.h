#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "KPLFileSpec.h"

class KPLKeyFile;

// Why a stored challenge record was refused.
enum class ChallengeFault {
    None,
    Size,       // not exactly kRecordSize bytes
    Version,    // a version this program does not read
    Name,       // the game name has no terminating zero
    EntryCount, // more than kMaxEntries entries
    EntryName,  // an entry's player name has no terminating zero
};

// One deal (game and seed) kept in a file of its own with the best results
// of the players who played it. The file is a record store holding one
// record, 'chal' 123: this object, big-endian.
class CChallengeGame {
public:
    static constexpr int32_t kRecordSize = 480;
    static constexpr int kNameSize = 50;
    static constexpr int kPlayerNameSize = 24;
    static constexpr int kMaxEntries = 13;
    static constexpr int16_t kVersion = 1;
    static constexpr int16_t kRecordID = 123;
    // The type word of a challenge file's spec: the bytes Q, W, B, 0x8D.
    static constexpr uint32_t kFileType = 0x5157428D;
    // The longest default file name, in bytes.
    static constexpr size_t kMaxFileName = 31;

    struct Entry {
        std::array<char, kPlayerNameSize> name{};
        uint32_t seconds = 0;
        uint32_t score = 0; // the game's score, sign-extended
    };

    CChallengeGame() = default;
    virtual ~CChallengeGame() = default;
    CChallengeGame(const CChallengeGame &) = default;
    CChallengeGame &operator=(const CChallengeGame &) = default;

    // A fresh record: no entries, the current deal's seed and win score (0
    // and -1 without a deal), no game name.
    void IChallengeGame();

    // The default file name of the current deal, at most kMaxFileName bytes
    // of valid UTF-8: "<game> - <player>'s <n><suffix> Game" ("AW Game" in
    // the winnable mode), without the player when too long, then cut with an
    // ellipsis. n counts this deal among the games played (finished: it is
    // already counted).
    std::string MakeFilestring(uint8_t finished) const;

    // Asks where to save the current deal as a challenge and writes a new
    // file there; finished enters the deal's result first. Cancel does
    // nothing.
    void SaveGameAsChallengeGame(uint8_t finished);

    // Enters the current deal's result (when a card was moved and the result
    // makes the table) and writes the file of gChallengeFileSpec.
    void UpdateChallengeStats();

    // Reads the file of gChallengeFileSpec (ask: after the open dialog) into
    // this record and makes its game current. 0; -37 for Cancel or a version
    // this program does not read; else a negative code of the store. Every
    // failure is shown, and leaves a fresh record.
    virtual int32_t Load(uint8_t ask);

    // Writes this record as the whole file at `spec` (create: a missing file
    // is made). 0 or the store's negative code; a failure is shown.
    virtual int32_t WriteFile(const KPLFileSpec *spec, uint8_t create);

    // The record image, field by field.
    void Encode(std::span<uint8_t, kRecordSize> out) const;
    // Takes a record that holds together; anything else leaves this object
    // as it was.
    ChallengeFault Decode(std::span<const uint8_t> in);

    // The entry order: a better score (the current game's judgement on the
    // low 16 bits), for equal scores fewer seconds.
    static bool IsEntryBetter(const Entry &a, const Entry &b);

    int16_t fVersion = kVersion;
    uint16_t fNumEntries = 0;
    uint32_t fSeed = 0;
    int16_t fTargetScore = -1;
    std::array<char, kNameSize> fGameName{};
    std::array<Entry, kMaxEntries> fEntries{};

private:
    // Enters the result into the table; false when it does not make it.
    bool EnterResult();
};

// The useful text (GetUsefulString offset) of the ordinal suffix of n:
// 18 for "th", 19 to 21 for n ending in 1 to 3 outside 11 to 19.
int16_t OrdinalSuffixText(uint32_t n);

// Cuts `text` to at most `maxBytes` bytes of valid UTF-8; a cut one ends in
// the ellipsis character.
std::string CutWithEllipsis(std::string text, size_t maxBytes);

extern CChallengeGame gChallengeGame;
extern KPLKeyFile gChallengeFile;
extern KPLFileSpec gChallengeFileSpec;
// The table row of the current player's latest result, -1 for none.
extern int16_t gCurrentChalPlayerIndex;

// Set up before start-up (a fresh record, the per-user folder, no row) and
// released after exit.
void InitChallengeGlobals();
void DestroyChallengeGlobals();
