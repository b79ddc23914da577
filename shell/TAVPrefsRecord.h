#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "KPLGeometry.h"

// A window size index with its content size.
struct TAVWindowFit {
    int16_t index = 1;
    int16_t width = 0;
    int16_t height = 0;
};

// The largest of the seven window sizes that fits the screen; size 1 when
// none of 7 to 2 fits.
TAVWindowFit BestWindowSizeFor(const KPLRect &screen);

// The preferences record 'pref' (id 0): window size and place, game index,
// the current player's name and count, the save counter and the
// background manager's file list and counts.
struct TAVPrefsRecord {
    static constexpr int32_t kRecordSize = 51264;
    static constexpr uint16_t kVersion = 1;
    static constexpr int kNameSize = 22;
    static constexpr int kPathSize = 256;
    static constexpr int kMaxBackgroundPaths = 200;
    static constexpr int16_t kSavesPerCompaction = 10;

    // The defaults of a new record for a screen: the best-fitting size,
    // centred, game 12.
    void SetDefaults(const KPLRect &screen);

    void Encode(std::span<uint8_t, kRecordSize> out) const;
    // Takes a record of exactly kRecordSize bytes as it stands (the caller
    // checks the version, then Check); false for another size.
    bool Decode(std::span<const uint8_t> in);
    // Brings values read from a file into range: a game index outside 0 to
    // 22 becomes 12; a size index outside 1 to 7 or a width or height below
    // 1 becomes the best-fitting size; a save counter outside 0 to 9 becomes
    // 0; texts are terminated and the path count kept to its array; the
    // window place is moved so that the window is wholly on the screen, or
    // where it cannot be, its title bar and left edge.
    void Check(const KPLRect &screen);

    uint16_t fVersion = kVersion;
    int16_t fWindowSize = 1;
    int32_t fWindowWidth = 0;
    int32_t fWindowHeight = 0;
    int16_t fWindowTop = 0;
    int16_t fWindowLeft = 0;
    int16_t fGameChoice = 12;
    std::array<char, kNameSize> fPlayerName{};
    uint16_t fNumPlayers = 0;
    int16_t fSaveCounter = 0; // 0 to 9; a save that brings it to 0 compacts the store
    int16_t fNumBackgroundPaths = 0;
    std::array<std::array<char, kPathSize>, kMaxBackgroundPaths> fBackgroundPaths{};
    int16_t fNumPictureBackgrounds = 0;
    int16_t fNumPatternBackgrounds = 0;
    int16_t fNumGradientBackgrounds = 0;
    std::array<uint32_t, 3> fReserved{};
};
