#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "TAVSharedState.h"

// The player record: options, background, playlist and the statistics of
// every game, stored whole as record 'plyr' (id fPlayerKey), big-endian.
class CPlayer {
public:
    static constexpr int32_t kRecordSize = 27924;
    static constexpr int kNameSize = 22;
    static constexpr int kPathSize = 256;
    static constexpr int kMaxSongs = 100;
    static constexpr char kDefaultName[] = "Sample Player";

    template <typename T>
    using PerGame = std::array<T, kNumGames>;
    using Name = std::array<char, kNameSize>;
    using Path = std::array<char, kPathSize>;

    // Every default, the given name, the option globals from the new record
    // and the new player's song list.
    void IPlayer(const char *name);
    // Makes this player's settings current: options, saved deal and undo
    // history, music, menus, card faces.
    void UsePrefs();
    // Stores the deal, the undo history, the banked time, the options and
    // then the record itself.
    void SaveToPrefs();
    // Writes the record, drawing its id first when it has none.
    void SaveStatsToPrefs();

    // The record image, field by field.
    void Encode(std::span<uint8_t, kRecordSize> out) const;
    // Takes a record of exactly kRecordSize bytes; its texts are cut to
    // their fields and the playlist to its arrays. False for another size.
    bool Decode(std::span<const uint8_t> in);

    // The thirteen options between the record and their globals: exactly 1
    // is on when read, any nonzero global is stored as 1.
    void OptionsToGlobals() const;
    void OptionsFromGlobals();

    int16_t fPlayerKey = -1;
    int16_t fSavedGameKey = -1;
    int16_t fUndoKey = -1;
    Name fPlayerName{};

    // Statistics of each game index.
    PerGame<uint32_t> fWins{};
    PerGame<uint32_t> fGamesPlayed{};
    PerGame<uint32_t> fGamesEnded{};
    PerGame<int32_t> fTotalScore{};
    PerGame<uint32_t> fTotalSeconds{};
    PerGame<int32_t> fCurrentStreak{}; // +n wins, -n losses
    PerGame<uint32_t> fBestWinStreak{};
    PerGame<uint32_t> fWorstLossStreak{};
    PerGame<uint8_t> fStreakRecordNoted{};
    PerGame<uint32_t> fQuickestWin{};
    PerGame<uint32_t> fWinnablePlayed{};
    PerGame<uint32_t> fWinnableWins{};
    PerGame<uint32_t> fTotalUndos{};
    PerGame<uint32_t> fReservedStats{};
    PerGame<uint32_t> fCheatWins{};
    PerGame<uint32_t> fTotalCheats{};

    uint32_t fBankedSeconds = 0; // play time of the deal in progress already counted
    std::array<uint8_t, 8> fReserved{};
    uint32_t fUndosThisGame = 0;

    int16_t fSoundOn = 1;
    int16_t fMusicOn = 1;
    int16_t fShowQuickHelp = 1;
    int16_t fLeftHanded = 0;
    int16_t fWinnableGamesOn = 0;
    int16_t fFlyingCardsOn = 1;
    int16_t fBackgroundType = 4; // 1 pattern, 2 gradient, 3 picture, 4 random
    Path fBackgroundName{};
    int16_t fAutoPlayUpOn = 1;
    int16_t fShowStatsAfterGame = 1;
    int16_t fShowScore = 1;
    int16_t fShowPlayableCards = 1;
    int16_t fAskIfTheyWantToGiveUp = 1;
    int16_t fPlayRandomGames = 0;
    int16_t fUseVoice = 1;
    int16_t fCardFaceOption = 0;
    int16_t fMovieVolume = 180; // 0 to 256
    int16_t fFrozenScore = 0;   // the score before the first cheat
    Name fComparisonPlayer{};

    int16_t fNumSongs = 0;
    std::array<Path, kMaxSongs> fSongNames{};
    std::array<uint8_t, kMaxSongs> fSongOnCD{};
    int16_t fPlaylistLength = 0;
    std::array<int16_t, kMaxSongs> fPlaylist{}; // indexes into fSongNames
    int16_t fMusicFollowsFocus = 1;
    int16_t fUseExtMIDIPlayer = 0;
    Path fMidiCmdLine{};
};

// Copies text into a fixed character field, cut to fit and zero-padded.
template <size_t N>
void SetText(std::array<char, N> &field, const char *text)
{
    field.fill(0);
    for (size_t i = 0; text && text[i] && i + 1 < N; ++i)
        field[i] = text[i];
}
