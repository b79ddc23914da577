// The texts, rows, result pictures and digit pictures of the statistics
// windows, worked out from small player records.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DialogTestData.h"
#include "KPLUtilities.h"
#include "TAVStatsText.h"

namespace {

constexpr int16_t kKlondike = 12, kFreeCell = 10, kPokerSquares = 14;

class StatsText : public ::testing::Test {
protected:
    DialogTestData data;

    // A player with one game's entry set and a little time in another game.
    static TAVPlayerStats Player(int16_t game, const TAVGameStats &entry)
    {
        TAVPlayerStats p;
        p.name = "Ann";
        p.games[static_cast<size_t>(game)] = entry;
        return p;
    }
    static TAVStatsContext Viewing(int16_t game)
    {
        TAVStatsContext c;
        c.game = game;
        c.gameChoice = game;
        return c;
    }
};

TEST_F(StatsText, BeforeAnyGameEveryRowReadsItsEmptyValue)
{
    const TAVPlayerStats p = Player(kKlondike, {});
    const TAVStatsContext c = Viewing(kKlondike);
    EXPECT_EQ(CreateWinLossString(p, c), "Won: 0 Lost: 0 (0.0%)");
    EXPECT_EQ(CreateStreakString(p, c), "none");
    EXPECT_EQ(CreateBestStreakString(p, c), "none");
    EXPECT_EQ(CreateWorstStreakString(p, c), "none");
    EXPECT_EQ(CreateTimeString(p, c), "no wins yet");
    EXPECT_EQ(CreateScoreString(p, c), "0");
    EXPECT_EQ(CreateAverageTimeString(p, c), "00:00:00");
    EXPECT_EQ(CreateTotalTimeString(p, c, true), "under 1 hour");
    EXPECT_EQ(CreateAWWinsString(p, c), "0 (0%)");
    EXPECT_EQ(CreateAverageUndosString(p, c), "0");
    EXPECT_EQ(CreateWICString(p, c), "0%");
    EXPECT_EQ(CreateAverageCheatsString(p, c), "0");
    EXPECT_EQ(CreateGSOString(p, c), "-");
}

TEST_F(StatsText, FormattersOfOneGamesEntry)
{
    using Formatter = std::string (*)(const TAVPlayerStats &, const TAVStatsContext &);
    struct Case {
        const char *what;
        Formatter format;
        TAVGameStats entry;
        std::string text;
        int16_t game = kKlondike;
    };
    const Case cases[] = {
        {"won and lost", CreateWinLossString, {.fWins = 3, .fGamesPlayed = 4}, "Won: 3 Lost: 1 (75.0%)"},
        {"a third", CreateWinLossString, {.fWins = 1, .fGamesPlayed = 3}, "Won: 1 Lost: 2 (33.3%)"},
        {"more wins than games", CreateWinLossString, {.fWins = 5, .fGamesPlayed = 4}, "Won: 5 Lost: 0 (100.0%)"},
        {"streak +1", CreateStreakString, {.fCurrentStreak = 1}, "1 win"},
        {"streak +3", CreateStreakString, {.fCurrentStreak = 3}, "3 wins"},
        {"streak -1", CreateStreakString, {.fCurrentStreak = -1}, "1 loss"},
        {"streak -4", CreateStreakString, {.fCurrentStreak = -4}, "4 losses"},
        {"best 1", CreateBestStreakString, {.fBestWinStreak = 1}, "1 win"},
        {"best 7", CreateBestStreakString, {.fBestWinStreak = 7}, "7 wins"},
        {"worst 1", CreateWorstStreakString, {.fWorstLossStreak = 1}, "1 loss"},
        {"worst 2", CreateWorstStreakString, {.fWorstLossStreak = 2}, "2 losses"},
        {"quickest", CreateTimeString, {.fWins = 2, .fQuickestWin = 125}, "00:02:05"},
        {"best score", CreateTimeString, {.fWins = 1, .fQuickestWin = 88}, "88", kPokerSquares},
        {"no best score yet", CreateTimeString, {.fQuickestWin = 88}, "no wins yet", kPokerSquares},
        {"average score", CreateScoreString, {.fGamesPlayed = 4, .fTotalScore = 402}, "100"},
        {"negative average", CreateScoreString, {.fGamesPlayed = 4, .fTotalScore = -402}, "-100"},
        {"average time", CreateAverageTimeString,
         {.fGamesPlayed = 2, .fTotalSeconds = 7260, .fWinnablePlayed = 1}, "00:40:20"},
        {"winnable wins", CreateAWWinsString, {.fWinnablePlayed = 3, .fWinnableWins = 2}, "2 (66%)"},
        {"winnable wins over games", CreateAWWinsString, {.fWinnablePlayed = 1, .fWinnableWins = 2}, "2 (100%)"},
        {"average undos", CreateAverageUndosString,
         {.fGamesPlayed = 2, .fWinnablePlayed = 1, .fTotalUndos = 10}, "3"},
        {"wins including cheats", CreateWICString, {.fWins = 1, .fGamesPlayed = 4, .fCheatWins = 1}, "50%"},
        {"cheated wins over games", CreateWICString, {.fWins = 2, .fGamesPlayed = 2, .fCheatWins = 3}, "100%"},
        {"average cheats", CreateAverageCheatsString, {.fWins = 1, .fCheatWins = 2, .fTotalCheats = 7}, "2"},
        {"games without a move", CreateGSOString, {.fGamesPlayed = 3, .fGamesEnded = 4}, "25%"},
        {"every game moved", CreateGSOString, {.fGamesPlayed = 2, .fGamesEnded = 2, .fWinnablePlayed = 0}, "0%"},
        {"more recorded than ended", CreateGSOString, {.fGamesPlayed = 5, .fGamesEnded = 4}, "0%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.format(Player(c.game, c.entry), Viewing(c.game)), c.text) << c.what;
}

TEST_F(StatsText, TotalTimeCountsEveryGameAndTheGameInProgress)
{
    struct Case {
        const char *what;
        uint32_t recorded;     // in the shown game
        uint32_t elsewhere;    // in another game
        int32_t inProgress;    // gStatsTime
        bool includeCurrent;
        bool gameWon;
        int16_t playing;       // the game being played
        std::string text;
    };
    const Case cases[] = {
        {"on request, 3:40 + 0:40", 13200, 0, 2400, true, false, kKlondike, "4 hours"},
        {"after giving up, 4:20 recorded", 15600, 0, 2400, false, false, kKlondike, "4 hours"},
        {"exactly one hour", 3600, 0, -1, true, false, kKlondike, "1 hour"},
        {"two hours", 7199, 1, -1, true, false, kKlondike, "2 hours"},
        {"under an hour", 3599, 0, -1, true, false, kKlondike, "under 1 hour"},
        {"a won game is already counted", 3000, 0, 1200, true, true, kKlondike, "under 1 hour"},
        {"another game is being played", 3000, 0, 1200, true, false, kFreeCell, "under 1 hour"},
        {"the current game tips it", 3000, 0, 600, true, false, kKlondike, "1 hour"},
        {"past 60 hours", 61 * 3600, 0, -1, false, false, kKlondike, "61 hours"},
        {"past 32 bits of seconds", 4000000000u, 4000000000u, -1, false, false, kKlondike, "2222222 hours"},
    };
    for (const Case &c : cases) {
        TAVPlayerStats p = Player(kKlondike, {.fTotalSeconds = c.recorded});
        p.games[kFreeCell].fTotalSeconds = c.elsewhere;
        TAVStatsContext ctx = Viewing(kKlondike);
        ctx.gameChoice = c.playing;
        ctx.gameWon = c.gameWon;
        ctx.statsTime = c.inProgress;
        EXPECT_EQ(CreateTotalTimeString(p, ctx, c.includeCurrent), c.text) << c.what;
    }
}

TEST_F(StatsText, TimesShowWholeHours)
{
    struct Case {
        int64_t seconds;
        const char *text;
    };
    const Case cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {61, "00:01:01"}, {3599, "00:59:59"},
        {3600, "01:00:00"}, {61 * 3600, "61:00:00"}, {100 * 3600 + 62, "100:01:02"}, {-65, "-00:01:05"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MakeTimeString(c.seconds), c.text) << c.seconds;
}

TEST_F(StatsText, AGameIndexOutsideTheTableReadsAsNoGames)
{
    TAVPlayerStats p = Player(kKlondike, {.fWins = 3, .fGamesPlayed = 4});
    for (int16_t game : {int16_t{-1}, int16_t{23}, int16_t{300}})
        EXPECT_EQ(CreateWinLossString(p, Viewing(game)), "Won: 0 Lost: 0 (0.0%)") << game;
}

TEST_F(StatsText, TheTableRows)
{
    const TAVPlayerStats p = Player(kPokerSquares, {.fWins = 2, .fGamesPlayed = 3, .fTotalScore = 210,
                                                    .fTotalSeconds = 900, .fCurrentStreak = -1,
                                                    .fBestWinStreak = 2, .fQuickestWin = 95});
    const std::vector<TAVStatsRow> rows = NormalStatsRows(p, Viewing(kPokerSquares), true);
    const std::vector<std::tuple<int16_t, std::string, std::string>> expected = {
        {1, "Current streak:", "1 loss"},    {2, "Best winning streak:", "2 wins"},
        {3, "Worst losing streak:", "none"}, {5, "Best score:", "95"},
        {6, "Average score:", "70"},         {7, "Average time:", "00:05:00"},
        {9, "Total time:", "under 1 hour"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].row, std::get<0>(expected[i]));
        EXPECT_EQ(rows[i].label, std::get<1>(expected[i]));
        EXPECT_EQ(rows[i].value, std::get<2>(expected[i]));
    }
    EXPECT_EQ(NormalStatsRows(p, Viewing(kKlondike), true)[3].label, "Quickest win:");
}

TEST_F(StatsText, TheResultAreaPictures)
{
    struct Case {
        const char *what;
        int16_t status, phrase;
        bool cheated, won;
        std::vector<int16_t> pictures;
    };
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

TEST_F(StatsText, DigitPicturesOfTimeAndScore)
{
    constexpr int16_t B = kDigitBlank, S = kDigitSeparator, M = kDigitMinus;
    struct TimeCase {
        uint32_t seconds;
        std::vector<int16_t> codes;
    };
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
    const ScoreCase scores[] = {
        {0, {B, B, 0}},      {7, {B, B, 7}},          {-45, {M, B, 4, 5}}, {105, {1, 0, 5}},
        {40, {B, 4, 0}},     {-7, {M, B, B, 7}},      {999, {9, 9, 9}},    {1005, {1, 0, 0, 5}},
        {-1234, {M, 1, 2, 3, 4}},
    };
    for (const ScoreCase &c : scores)
        EXPECT_EQ(ScoreImageCodes(c.score), c.codes) << "score " << c.score;
}

TEST_F(StatsText, TheReportedSecondsOfTheGameInProgress)
{
    struct Case {
        int32_t statsTime;
        int64_t now, start;
        uint32_t banked;
        int32_t seconds;
    };
    const Case cases[] = {
        {120, 5000, 1000, 30, 120},  // already set
        {-1, 5000, 4000, 30, 1030},  // the running interval plus the banked seconds
        {-1, 5000, 6000, 30, 0},     // a start in the future counts nothing
        {0, 5000, 4000, 30, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkOutStatsTime(c.statsTime, c.now, c.start, c.banked), c.seconds);
}

TEST_F(StatsText, BlurbsComeFromTheCountedTextsOrTheWinnableNote)
{
    TAVStatsContext c;
    c.fromWinnableList = true;
    EXPECT_EQ(CreateRandomBlurbString(c), "A winnable deal: good luck.");
    c.fromWinnableList = false;
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SetRandSeed(seed);
        seen.insert(CreateRandomBlurbString(c));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"First blurb.", "Second blurb.", "Third blurb."}));
}

} // namespace
