#pragma once
// The statistics windows: one game's statistics for the current player,
// after a game and on request, and the challenge table.
#include <cstdint>
#include <string>
#include <vector>

#include "TAVStatsText.h"

class KPLDialog;

// Result picture ids.
inline constexpr int16_t kResultNeutral = 24002;

// What the statistics window shows.
struct TAVStatsWindowInfo {
    TAVPlayerStats player;
    TAVStatsContext context;              // the shown game; statsTime worked out
    int16_t gameStatus = kResultNeutral;  // the result picture of the last ended game
    int16_t whichPhrase = 0;              // 0 on request, 1 after a clean win, -1 after giving up
    bool cheated = false;                 // the game being played was cheated
};

struct TAVChallengeEntry {
    std::string name;
    uint32_t seconds = 0;
    int32_t score = 0;
};

// What the challenge window shows.
struct TAVChallengeWindowInfo {
    int16_t game = 0;
    bool pokerSquare = false;
    int32_t targetScore = -1;             // a result of this score reads "Win"
    std::vector<TAVChallengeEntry> entries; // best first
    int32_t statsTime = 0;                // the time shown in digit pictures
    int32_t score = 0;                    // the score shown in digit pictures
};

// The name of game index `game` (its Game menu label).
std::string StatsGameName(int16_t game);
// "<player><text 701><name of the shown game>".
std::string StatsWindowTitle(const TAVStatsWindowInfo &info);
// A challenge result's score column.
std::string ChallengeScoreText(int32_t score, int32_t targetScore, bool pokerSquare);

// The modal windows; Return, OK and the window manager's close end them.
void ShowStatisticsWindow(const TAVStatsWindowInfo &info);
void ShowChallengeStatisticsWindow(const TAVChallengeWindowInfo &info);
// Builds the won/lost line and the table of one player into the box
// stored under boxKey.
void FillNormalStatsBox(KPLDialog &dialog, const std::string &boxKey, const TAVPlayerStats &player,
                        const TAVStatsContext &context, bool includeCurrent);

// The program's entry points, reading the statistics model through the
// dialog links: ViewStatistics shows the arrow, reports a pending error,
// opens the challenge window in challenge mode or else the statistics
// window, reports a pending error again and ends the report.
void ViewStatistics();
void ShowStatisticsDialog(int16_t);
void ViewChallengeStatistics();
