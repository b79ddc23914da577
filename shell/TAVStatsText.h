#pragma once
// The texts and digit pictures of the statistics windows, worked out from a
// player's statistics.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int16_t kTAVGameCount = 23;

// One game's statistics as the windows read them from the player record.
struct TAVGameStats {
    uint32_t fWins = 0;
    uint32_t fGamesPlayed = 0;
    uint32_t fGamesEnded = 0;
    int32_t fTotalScore = 0;
    uint32_t fTotalSeconds = 0;
    int32_t fCurrentStreak = 0;
    uint32_t fBestWinStreak = 0;
    uint32_t fWorstLossStreak = 0;
    uint32_t fQuickestWin = 0; // seconds; the best score in the poker-square game
    uint32_t fWinnablePlayed = 0;
    uint32_t fWinnableWins = 0;
    uint32_t fTotalUndos = 0;
    uint32_t fCheatWins = 0;
    uint32_t fTotalCheats = 0;
};

struct TAVPlayerStats {
    std::string name;
    std::array<TAVGameStats, kTAVGameCount> games{};
};

// What the texts depend on besides the player record.
struct TAVStatsContext {
    int16_t game = 0;              // the game whose statistics are shown
    int16_t gameChoice = 0;        // the game being played
    int16_t pokerSquareIndex = 14; // its quickest-win row is the best score
    bool gameWon = false;          // the game being played is won
    int32_t statsTime = -1;        // seconds of the game being reported, -1 none
    bool fromWinnableList = false; // the game being played is a winnable deal
};

// The shown game's entry; an index outside the games reads as no games.
const TAVGameStats &StatsOf(const TAVPlayerStats &player, const TAVStatsContext &context);

std::string CreateWinLossString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateStreakString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateBestStreakString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateWorstStreakString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateTimeString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateScoreString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateAverageTimeString(const TAVPlayerStats &player, const TAVStatsContext &context);
// With includeCurrent the seconds of the game in progress count too, when
// it is the shown game and not won (after a game they are in the totals).
std::string CreateTotalTimeString(const TAVPlayerStats &player, const TAVStatsContext &context,
                                  bool includeCurrent);
std::string CreateAWWinsString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateAverageUndosString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateWICString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateAverageCheatsString(const TAVPlayerStats &player, const TAVStatsContext &context);
std::string CreateGSOString(const TAVPlayerStats &player, const TAVStatsContext &context);

// "hh:mm:ss"; the hours are not cut at 60, a negative time reads "-hh:mm:ss".
std::string MakeTimeString(int64_t seconds);
// A random blurb (texts 2001 on, as many as text 2000 says), or general
// text 29 during a winnable deal.
std::string CreateRandomBlurbString(const TAVStatsContext &context);

// The seconds of the game being reported: statsTime when it is set, else
// the running interval (now - startTime) plus the banked seconds.
int32_t WorkOutStatsTime(int32_t statsTime, int64_t now, int64_t startTime, uint32_t bankedSeconds);

// Digit picture codes: 0 to 9 the digits, 11 a blank place (no picture), 12
// the time separator, 13 the minus sign; the picture is 10000 + code.
inline constexpr int16_t kDigitBlank = 11;
inline constexpr int16_t kDigitSeparator = 12;
inline constexpr int16_t kDigitMinus = 13;
// The play time from left to right: "h:mm:ss" without leading zeros before
// the first digit, always ":ss" (7 seconds ":07", 3605 "1:00:05").
std::vector<int16_t> TimeImageCodes(uint32_t seconds);
// The score from left to right in three places (blank leading zeros) with a
// leading minus sign; a score of four digits takes one more place.
std::vector<int16_t> ScoreImageCodes(int32_t score);

// One labelled row of the statistics table.
struct TAVStatsRow {
    int16_t row;
    std::string label;
    std::string value;
};
// The rows of the table (rows 0, 4 and 8 stay empty).
std::vector<TAVStatsRow> NormalStatsRows(const TAVPlayerStats &player, const TAVStatsContext &context,
                                         bool includeCurrent);

// The pictures of the result area from top to bottom: on request
// (whichPhrase 0) the result picture alone; after a game it over the
// phrase: 12200 after a win (1), after giving up (-1) 12198 for a cheated
// won game, else 12199.
std::vector<int16_t> ResultPictures(int16_t gameStatus, int16_t whichPhrase, bool cheated, bool gameWon);
