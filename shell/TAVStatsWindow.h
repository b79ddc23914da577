#pragma once
// The statistics windows: one game's statistics for the current player,
// after a game and on request, and the challenge table.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TAVScoreDigits.h"

class CPlayer;
class KPLDialog;

// The pictures of the result area from top to bottom: on request
// (whichPhrase 0) the result picture alone; after a game it stands over the
// phrase: 12200 after a win (1), after giving up (-1) 12198 for a cheated
// won game, else 12199.
std::vector<int16_t> ResultPictures(int16_t gameStatus, int16_t whichPhrase, bool cheated, bool gameWon);

// The seconds of the game being reported: statsTime unless it is -1, else
// the running interval (now - startTime) plus the banked seconds, at least 0.
int32_t WorkOutStatsTime(int32_t statsTime, int64_t now, int64_t startTime, uint32_t bankedSeconds);

// Digit picture codes (TAVScoreDigits.h): 0 to 9 the digits, kDigitBlank a
// blank place (no picture), kDigitSeparator the time separator, kDigitMinus
// the minus sign.
inline constexpr int16_t kDigitSeparator = kDigitColon;
// The play time from left to right: "h:mm:ss" without the leading zeros
// before the first digit, always ":ss" (7 seconds ":07", 3605 "1:00:05");
// every hour digit shows, also past 99 hours.
std::vector<int16_t> TimeImageCodes(uint32_t seconds);
// The score from left to right in three places (blank leading zeros) after
// a minus sign when negative; a score of four digits or more shows them all.
std::vector<int16_t> ScoreImageCodes(int32_t score);

// One labelled row of the statistics table.
struct TAVStatsRow {
    int16_t row;
    std::string label;
    std::string value;
};
// The rows of the table for game gGameNumStatsToView (rows 0, 4 and 8 stay
// empty); includeCurrent as for CreateTotalTimeString.
std::vector<TAVStatsRow> NormalStatsRows(const CPlayer &player, uint8_t includeCurrent);

// The player's name, text 701 and the name of the game shown, not the one
// being played.
std::string StatsWindowTitle(const CPlayer &player);

// Builds the won/lost line and the table of one player into the box
// stored under boxKey.
void FillNormalStatsBox(KPLDialog &dialog, const std::string &boxKey, const CPlayer &player);

// The modal statistics window of game gGameNumStatsToView for the current
// player; OK, Return and the window manager's close end it. The argument
// is not used.
void ShowStatisticsDialog(int16_t);

// The challenge table: the results of one deal, best first.
struct TAVChallengeEntry {
    std::string name;
    uint32_t seconds = 0;
    int32_t score = 0;
};
struct TAVChallengeTable {
    int32_t targetScore = -1; // a result of this score reads "Win"
    std::vector<TAVChallengeEntry> entries;
    int currentRow = -1;      // the current player's latest result, -1 for none
};
// What the challenge window shows.
struct TAVChallengeWindowInfo {
    TAVChallengeTable table;
    int16_t game = 0;
    bool pokerSquare = false;
    int32_t statsTime = 0; // the time drawn in digit pictures
    int32_t score = 0;     // the score drawn in digit pictures
};
// A result's score column: "Win" for the target score (not in the
// poker-square game), else the number.
std::string ChallengeScoreText(int32_t score, int32_t targetScore, bool pokerSquare);
// The list marks the current row, else the last one.
void ShowChallengeStatisticsWindow(const TAVChallengeWindowInfo &info);
// The challenge game hands its table to the window here; without it the
// challenge window is not shown.
void SetChallengeTableSource(std::function<TAVChallengeTable()> source);
// The table of gChallengeGame with the row gCurrentChalPlayerIndex.
TAVChallengeTable ChallengeTableOfTheChallengeGame();
// Makes the challenge window show gChallengeGame.
void ConnectChallengeTable();
// The challenge window of the game being played: its table, the reported
// time, and the score (the score before the first cheat of a cheated game;
// 0 before a game started).
void ViewChallengeStatistics();

// The statistics command's window: the arrow, a pending error reported,
// the challenge window in challenge mode or else the statistics window, a
// pending error reported again; then no game is being reported (gStatsTime
// -1).
void ViewStatistics();
