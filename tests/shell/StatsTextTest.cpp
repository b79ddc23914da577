/*
 * Checks the texts that the statistics window builds from a player's counters. Most tests hand a
 * table of cases to Check, which makes a fresh player, lets the case fill in counters, and
 * compares the formatted text. The formatters take the game to show from the global
 * gGameNumStatsToView, and the total time also depends on gGameChoice, gStatsTime and gGameWon.
 * Labels come from the texts loaded with LoadTexts, or from built-in ones when none are loaded.
 */
#include <functional>
#include <string>

#include "PrefsTestEnv.h"
#include "TAVStatistics.h"
#include "TAVStatsText.h"

namespace {

using namespace prefs_test;

// The quotes keep the blanks that belong to a label: "W " and " L " give "W 1 L 3". The short
// labels differ from the built-in "Won:" and "Lost:", so a result shows which source was used.
const char kTexts[] =
    "703 \"W \"\n706 \" L \"\n717 \"hour\"\n718 \"hours\"\n720 \"under \"\n809 \"none\"\n"
    "810 \"win\"\n811 \"wins\"\n812 \"loss\"\n813 \"losses\"\n816 \"no wins yet\"\n";

struct TextCase {
    const char *what;
    std::function<void(CPlayer &)> set; // statistics of game 12 unless it says otherwise
    // Both plain formatter functions and lambdas that bind an extra argument fit in here.
    std::function<std::string(const CPlayer &)> format;
    std::string text;
};

class StatsText : public PrefsEnv {
protected:
    void Check(const TextCase *begin, const TextCase *end)
    {
        for (const TextCase *c = begin; c != end; ++c) {
            CPlayer p;
            // Set before the case's own function runs, so that a case can choose another game. The
            // other globals are not reset between cases.
            gGameNumStatsToView = 12;
            c->set(p);
            EXPECT_EQ(c->format(p), c->text) << c->what;
        }
    }
};

TEST_F(StatsText, MakeTimeStringShowsEveryHour)
{
    // Hours do not wrap into days and may take three digits: 100 * 3600 + 59 gives "100:00:59". A
    // negative time gets a single sign in front, so -65 reads "-00:01:05".
    const std::pair<int64_t, const char *> cases[] = {
        {0, "00:00:00"}, {7, "00:00:07"}, {65, "00:01:05"}, {3661, "01:01:01"},
        {61 * 3600, "61:00:00"}, {100 * 3600 + 59, "100:00:59"}, {-65, "-00:01:05"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(MakeTimeString(seconds), text) << seconds;
}

TEST_F(StatsText, TheWindowRowsReadTheViewedGame)
{
    LoadTexts(kTexts);
    auto none = [](CPlayer &) {};
    // Averages and whole percentages drop the fraction towards zero: -10 points over 4 games give
    // -2, 2 wins of 3 give 66%, and 7 cheats over 1 + 2 wins give 2. Average time and undos divide
    // by ordinary and winnable deals together, 10 / (3 + 2) = 2. Untouched games are the ended
    // minus the played, (4 - 3) of 4 = 25%. Records that contradict themselves are held within 0
    // and 100%, and an empty record must not divide by zero.
    const TextCase cases[] = {
        {"won/lost before any game", none, CreateWinLossString, "W 0 L 0 (0.0%)"},
        {"won/lost", [](CPlayer &p) { p.fWins[12] = 1; p.fGamesPlayed[12] = 4; }, CreateWinLossString,
         "W 1 L 3 (25.0%)"},
        {"won/lost beyond the games played", [](CPlayer &p) { p.fWins[12] = 5; p.fGamesPlayed[12] = 3; },
         CreateWinLossString, "W 5 L 0 (100.0%)"},
        {"won/lost of another game", [](CPlayer &p) { p.fWins[3] = 2; p.fGamesPlayed[3] = 2; gGameNumStatsToView = 3; },
         CreateWinLossString, "W 2 L 0 (100.0%)"},
        {"no streak", none, CreateStreakString, "none"},
        {"streak +1", [](CPlayer &p) { p.fCurrentStreak[12] = 1; }, CreateStreakString, "1 win"},
        {"streak +3", [](CPlayer &p) { p.fCurrentStreak[12] = 3; }, CreateStreakString, "3 wins"},
        {"streak -1", [](CPlayer &p) { p.fCurrentStreak[12] = -1; }, CreateStreakString, "1 loss"},
        {"streak -4", [](CPlayer &p) { p.fCurrentStreak[12] = -4; }, CreateStreakString, "4 losses"},
        {"no best streak", none, CreateBestStreakString, "none"},
        {"best streak 1", [](CPlayer &p) { p.fBestWinStreak[12] = 1; }, CreateBestStreakString, "1 win"},
        {"worst streak 6", [](CPlayer &p) { p.fWorstLossStreak[12] = 6; }, CreateWorstStreakString, "6 losses"},
        {"quickest before a win", [](CPlayer &p) { p.fQuickestWin[12] = 40; }, CreateTimeString, "no wins yet"},
        {"quickest", [](CPlayer &p) { p.fWins[12] = 1; p.fQuickestWin[12] = 65; }, CreateTimeString, "00:01:05"},
        {"best score of the poker-square game",
         [](CPlayer &p) { p.fWins[14] = 1; p.fQuickestWin[14] = 87; gGameNumStatsToView = 14; }, CreateTimeString,
         "87"},
        {"average score of nothing", none, CreateScoreString, "0"},
        {"negative average score", [](CPlayer &p) { p.fTotalScore[12] = -10; p.fGamesPlayed[12] = 4; },
         CreateScoreString, "-2"},
        {"average time over both deal kinds",
         [](CPlayer &p) { p.fTotalSeconds[12] = 7200; p.fGamesPlayed[12] = 1; p.fWinnablePlayed[12] = 1; },
         CreateAverageTimeString, "01:00:00"},
        {"average time of nothing", none, CreateAverageTimeString, "00:00:00"},
        {"winnable wins", [](CPlayer &p) { p.fWinnableWins[12] = 2; p.fWinnablePlayed[12] = 3; }, CreateAWWinsString,
         "2 (66%)"},
        {"winnable wins beyond the games", [](CPlayer &p) { p.fWinnableWins[12] = 5; p.fWinnablePlayed[12] = 3; },
         CreateAWWinsString, "5 (100%)"},
        {"winnable wins of nothing", none, CreateAWWinsString, "0 (0%)"},
        {"average undos",
         [](CPlayer &p) { p.fTotalUndos[12] = 10; p.fGamesPlayed[12] = 3; p.fWinnablePlayed[12] = 2; },
         CreateAverageUndosString, "2"},
        {"average undos of nothing", none, CreateAverageUndosString, "0"},
        {"wins including cheats",
         [](CPlayer &p) { p.fCheatWins[12] = 1; p.fWins[12] = 1; p.fGamesPlayed[12] = 4; }, CreateWICString, "50%"},
        {"wins including cheats beyond the games",
         [](CPlayer &p) { p.fCheatWins[12] = 2; p.fWins[12] = 1; p.fGamesPlayed[12] = 2; }, CreateWICString, "100%"},
        {"wins including cheats of nothing", none, CreateWICString, "0%"},
        {"average cheats", [](CPlayer &p) { p.fTotalCheats[12] = 7; p.fCheatWins[12] = 1; p.fWins[12] = 2; },
         CreateAverageCheatsString, "2"},
        {"average cheats without wins", [](CPlayer &p) { p.fTotalCheats[12] = 7; }, CreateAverageCheatsString, "0"},
        {"games left untouched", [](CPlayer &p) { p.fGamesEnded[12] = 4; p.fGamesPlayed[12] = 3; },
         CreateGSOString, "25%"},
        {"games left untouched beyond the ended", [](CPlayer &p) { p.fGamesEnded[12] = 2; p.fGamesPlayed[12] = 3; },
         CreateGSOString, "0%"},
        {"games left untouched of nothing", none, CreateGSOString, "-"},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST_F(StatsText, TotalTimeCountsHoursAndTheGameInProgress)
{
    LoadTexts(kTexts);
    gGameChoice = 12;
    gGameWon = 0;
    // Binds the flag that says whether the game in progress is to be added, leaving a function of
    // the player alone as TextCase needs.
    auto total = [](uint8_t current) {
        return [current](const CPlayer &p) { return CreateTotalTimeString(p, current); };
    };
    // Totals run over all games and show whole hours. On request, 220 stored minutes plus 40 in
    // progress are 260, which reads "4 hours". After giving up, the 260 already contain the 40, so
    // the flag is 0 and they are not added twice. If another game is viewed or the game is won,
    // the 40 are left out and 220 minutes read "3 hours". A gStatsTime of -1 adds nothing.
    const TextCase cases[] = {
        {"nothing yet", [](CPlayer &) { gStatsTime = -1; }, total(1), "under 1 hour"},
        {"exactly one hour", [](CPlayer &p) { p.fTotalSeconds[12] = 3600; }, total(0), "1 hour"},
        {"two hours over two games", [](CPlayer &p) { p.fTotalSeconds[0] = 3600; p.fTotalSeconds[22] = 3600; },
         total(0), "2 hours"},
        {"61 hours", [](CPlayer &p) { p.fTotalSeconds[12] = 61 * 3600; }, total(0), "61 hours"},
        {"on request during a game of 40 minutes",
         [](CPlayer &p) { p.fTotalSeconds[12] = 220 * 60; gStatsTime = 40 * 60; }, total(1), "4 hours"},
        {"the same game after giving up", [](CPlayer &p) { p.fTotalSeconds[12] = 260 * 60; gStatsTime = 40 * 60; },
         total(0), "4 hours"},
        {"a game in progress of another game",
         [](CPlayer &p) { p.fTotalSeconds[12] = 220 * 60; gStatsTime = 40 * 60; gGameNumStatsToView = 3; },
         total(1), "3 hours"},
        {"a won game in progress",
         [](CPlayer &p) { p.fTotalSeconds[12] = 220 * 60; gStatsTime = 40 * 60; gGameWon = 1; }, total(1),
         "3 hours"},
    };
    Check(std::begin(cases), std::end(cases));
    // Check leaves the globals as the last case set them, and later tests read them too.
    gGameWon = 0;
    gStatsTime = -1;
}

// LoadTexts is not called here, so the labels must come from the program itself.
TEST_F(StatsText, MissingTextsFallBackToBuiltInTexts)
{
    CPlayer p;
    gGameNumStatsToView = 12;
    p.fCurrentStreak[12] = -2;
    EXPECT_EQ(CreateStreakString(p), "2 losses");
    EXPECT_EQ(CreateTimeString(p), "no wins yet");
    EXPECT_EQ(CreateWinLossString(p), "Won: 0    Lost: 0 (0.0%)");
    gGameNumStatsToView = 99; // kept inside the arrays
    EXPECT_EQ(CreateScoreString(p), "0");
}

} // namespace
