// What the statistics windows show besides the formatted texts: the title,
// the rows of the table, the result pictures, the digit pictures and the
// reported seconds.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "DialogTestData.h"
#include "GameIndexes.h"
#include "TAVStatistics.h"
#include "TAVStatsWindow.h"

namespace {

class StatsWindowText : public ::testing::Test {
protected:
    // These globals choose the game and the time shown, and would otherwise leak into the next
    // test.
    void TearDown() override
    {
        gGameNumStatsToView = 0;
        gGameChoice = 0;
        gStatsTime = -1;
    }
    DialogTestData data;
    RecordedSounds ann{0, "Ann"};
};

// Titled with the game shown, which on request need not be the one played.
TEST_F(StatsWindowText, TheTitleNamesThePlayerAndTheShownGame)
{
    // shown goes to gGameNumStatsToView and played to gGameChoice. Cases where they differ fail if
    // the title follows the wrong one.
    struct Case {
        int16_t shown, played;
        const char *title;
    };
    const Case cases[] = {
        {kKlondike, kKlondike, "Ann's record in Klondike"},
        {kPokerSquares, kKlondike, "Ann's record in Poker Squares"},
        {kFreeCell, kPokerSquares, "Ann's record in FreeCell"},
        {5, kKlondike, "Ann's record in "}, // no name in the texts
    };
    for (const Case &c : cases) {
        gGameNumStatsToView = c.shown;
        gGameChoice = c.played;
        EXPECT_EQ(StatsWindowTitle(ann.Player()), c.title);
    }
}

TEST_F(StatsWindowText, TheTableRowsOfTheShownGame)
{
    CPlayer &p = ann.Player();
    p.fWins[kPokerSquares] = 2;
    p.fGamesPlayed[kPokerSquares] = 3;
    // 210 points over 3 games give the average of 70, and 900 seconds over 3 games give 300, shown
    // as 00:05:00.
    p.fTotalScore[kPokerSquares] = 210;
    p.fTotalSeconds[kPokerSquares] = 900;
    p.fCurrentStreak[kPokerSquares] = -1;
    p.fBestWinStreak[kPokerSquares] = 2;
    p.fQuickestWin[kPokerSquares] = 95;
    p.fTotalSeconds[kKlondike] = 2500;
    gGameNumStatsToView = kPokerSquares;
    gGameChoice = kPokerSquares;
    gStatsTime = 300;

    using Row = std::tuple<int16_t, std::string, std::string>;
    // Turns the rows into tuples, which can be compared as a whole with ==.
    auto rows = [&](uint8_t includeCurrent) {
        std::vector<Row> out;
        for (const TAVStatsRow &r : NormalStatsRows(p, includeCurrent))
            out.emplace_back(r.row, r.label, r.value);
        return out;
    };
    const std::vector<Row> onRequest = {
        {1, "Current streak:", "1 loss"},    {2, "Best winning streak:", "2 wins"},
        {3, "Worst losing streak:", "none"}, {5, "Best score:", "95"},
        {6, "Average score:", "70"},         {7, "Average time:", "00:05:00"},
        {9, "Total time:", "1 hour"}, // 900 + 2500 + the 300 in progress
    };
    EXPECT_EQ(rows(1), onRequest);
    // The last row is the total time. Without the 300 seconds in progress it is 900 + 2500 = 3400,
    // just short of an hour.
    EXPECT_EQ(std::get<2>(rows(0).back()), "under 1 hour");
    gGameNumStatsToView = kKlondike;
    // Index 3 is the row numbered 5, since no row 4 is produced. Its label depends on the game: a
    // best score for Poker Squares, a quickest win for Klondike.
    EXPECT_EQ(std::get<1>(rows(1)[3]), "Quickest win:");
}

TEST_F(StatsWindowText, TheResultAreaPictures)
{
    struct Case {
        const char *what;
        int16_t status, phrase;
        bool cheated, won;
        std::vector<int16_t> pictures;
    };
    // The status picture comes first. Phrase 0 adds nothing to it, and phrase 1 adds 12200 for the
    // clean win. Phrase -1 adds 12198 if the game was won and 12199 if not, whether or not there
    // was cheating.
    const Case cases[] = {
        {"on request", 24002, 0, false, false, {24002}},
        {"clean win", 24004, 1, false, true, {24004, 12200}},
        {"cheated win", 24005, -1, true, true, {24005, 12198}},
        {"given up", 24001, -1, false, false, {24001, 12199}},
        {"cheated, given up", 24005, -1, true, false, {24005, 12199}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultPictures(c.status, c.phrase, c.cheated, c.won), c.pictures) << c.what;
}

TEST_F(StatsWindowText, DigitPicturesOfTimeAndScore)
{
    constexpr int16_t B = kDigitBlank, S = kDigitSeparator, M = kDigitMinus;
    struct TimeCase {
        uint32_t seconds;
        std::vector<int16_t> codes;
    };
    // Leading parts that are zero are dropped, but the separator before the seconds stays: 7 reads
    // as separator, 0, 7. Once there are hours, the minutes take two digits, so 3605 becomes 1,
    // 00, 05.
    const TimeCase times[] = {
        {0, {S, 0, 0}},
        {7, {S, 0, 7}},
        {65, {1, S, 0, 5}},
        {600, {1, 0, S, 0, 0}},
        {3605, {1, S, 0, 0, S, 0, 5}},
        {36000 + 59 * 60 + 59, {1, 0, S, 5, 9, S, 5, 9}},
        {100 * 3600, {1, 0, 0, S, 0, 0, S, 0, 0}},
    };
    for (const TimeCase &c : times)
        EXPECT_EQ(TimeImageCodes(c.seconds), c.codes) << c.seconds << " s";

    struct ScoreCase {
        int32_t score;
        std::vector<int16_t> codes;
    };
    // Scores are padded with blanks to three places, and the minus sign comes before the padding:
    // -45 gives minus, blank, 4, 5. Longer numbers simply grow, as 1005 does.
    const ScoreCase scores[] = {
        {0, {B, B, 0}},  {7, {B, B, 7}},     {-45, {M, B, 4, 5}}, {105, {1, 0, 5}},
        {40, {B, 4, 0}}, {-7, {M, B, B, 7}}, {999, {9, 9, 9}},    {1005, {1, 0, 0, 5}},
        {-1234, {M, 1, 2, 3, 4}},
    };
    for (const ScoreCase &c : scores)
        EXPECT_EQ(ScoreImageCodes(c.score), c.codes) << "score " << c.score;
}

TEST_F(StatsWindowText, TheReportedSecondsOfTheGameInProgress)
{
    struct Case {
        int32_t statsTime;
        int64_t now, start;
        uint32_t banked;
        int32_t seconds;
    };
    // Only -1 asks for a calculation: 5000 - 4000 + 30 = 1030. A 0 is a time already set and is
    // returned as it is. With a start after now the banked 30 are not counted either.
    const Case cases[] = {
        {120, 5000, 1000, 30, 120}, // already set
        {-1, 5000, 4000, 30, 1030}, // the running interval plus the banked seconds
        {-1, 5000, 6000, 30, 0},    // a start in the future counts nothing
        {0, 5000, 4000, 30, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkOutStatsTime(c.statsTime, c.now, c.start, c.banked), c.seconds);
}

TEST_F(StatsWindowText, AChallengeScoreAtTheTargetReadsWin)
{
    EXPECT_EQ(ChallengeScoreText(52, 52, false), "Win");
    // With the last argument true the number is shown even at the target.
    EXPECT_EQ(ChallengeScoreText(52, 52, true), "52");
    EXPECT_EQ(ChallengeScoreText(-3, 52, false), "-3");
}

} // namespace
