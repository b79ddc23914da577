/*
 * Builds the two statistics dialogs: one player's figures for a game, and the challenge table with
 * time and score drawn as digit pictures. ViewStatistics is the entry point; it picks the dialog
 * by gPlayingChallengeGame and resets gStatsTime when the dialog is done. Both paths first settle
 * the seconds with WorkOutStatsTime, then add the dialog's parts by key and run it modally. The
 * challenge path gets its rows from a source function that has to be set beforehand, which
 * ConnectChallengeTable does.
 */
#include "TAVStatsWindow.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "CChallengeGame.h"
#include "CPlayer.h"
#include "KPLDialog.h"
#include "KPLLog.h"
#include "KPLResourceDB.h"
#include "TAVCursors.h"
#include "TAVDeal.h"
#include "TAVDialogs.h"
#include "TAVGameFactory.h"
#include "TAVPlayers.h"
#include "TAVSecondsClock.h"
#include "TAVSharedState.h"
#include "TAVStatistics.h"
#include "TAVStatsText.h"
#include "TAVStrings.h"

namespace {

// Picture ids are a base plus an offset: the game index is added to the first, a digit code to the
// second, so digit 7 is picture 10007.
constexpr int16_t kFirstGameTitle = 12000;
constexpr int16_t kFirstDigit = 10000;

std::function<TAVChallengeTable()> sChallengeSource;

// Blank codes draw nothing and use up no place, so the keys stay consecutive: in scoreimage the
// codes blank, 4, 2 become scoreimage0 and scoreimage1. Building the keys from boxKey keeps the
// time and score digits apart.
void AddDigitPictures(KPLDialog &d, const std::string &boxKey, const std::vector<int16_t> &codes)
{
    int place = 0;
    for (int16_t code : codes) {
        if (code == kDigitBlank)
            continue;
        d.AddPicture(boxKey + std::to_string(place++), {.parent = boxKey, .fill = true},
                     static_cast<int16_t>(kFirstDigit + code));
    }
}

std::string NameOf(const CPlayer &player)
{
    // The name sits in a fixed array that may be filled to its end without a terminating zero, so
    // the length is bounded by the array size.
    return std::string(player.fPlayerName.data(), strnlen(player.fPlayerName.data(), player.fPlayerName.size()));
}

} // namespace

// The number of pictures returned also decides the layout, as ShowStatisticsDialog adds a box for
// two of them. A phrase of 0, a view on request, gives the result picture alone. A phrase of -1
// covers both a cheated win, with 12198, and a game given up, with 12199.
std::vector<int16_t> ResultPictures(int16_t gameStatus, int16_t whichPhrase, bool cheated, bool gameWon)
{
    if (whichPhrase == 0)
        return {gameStatus};
    if (whichPhrase > 0)
        return {gameStatus, 12200};
    return {gameStatus, static_cast<int16_t>(cheated && gameWon ? 12198 : 12199)};
}

int32_t WorkOutStatsTime(int32_t statsTime, int64_t now, int64_t startTime, uint32_t bankedSeconds)
{
    // Only -1 means not known yet; a reported time of 0 is kept.
    if (statsTime != -1)
        return statsTime;
    // With now 5000, a start at 4900 and 30 banked seconds this gives 130. Callers without a deal
    // pass now as the start, which leaves just the banked seconds.
    return static_cast<int32_t>(std::clamp<int64_t>(now - startTime + bankedSeconds, 0, INT32_MAX));
}

// Leading zeros are dropped before the minutes, but the separator and two digits of seconds are
// there for any time. 45 gives separator, 4, 5; 605 gives 1, 0, separator, 0, 5; 3725 gives 1,
// separator, 0, 2, separator, 0, 5.
std::vector<int16_t> TimeImageCodes(uint32_t seconds)
{
    std::vector<int16_t> codes;
    const uint32_t hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    if (hours > 0) {
        for (char digit : std::to_string(hours))
            codes.push_back(static_cast<int16_t>(digit - '0'));
        codes.push_back(kDigitSeparator);
    }
    // Once something stands to the left, a zero has to be kept, or 1 hour 2 minutes would read as
    // 12.
    if (minutes / 10 != 0 || !codes.empty())
        codes.push_back(static_cast<int16_t>(minutes / 10));
    if (minutes % 10 != 0 || !codes.empty())
        codes.push_back(static_cast<int16_t>(minutes % 10));
    codes.push_back(kDigitSeparator);
    codes.push_back(static_cast<int16_t>(rest / 10));
    codes.push_back(static_cast<int16_t>(rest % 10));
    return codes;
}

std::vector<int16_t> ScoreImageCodes(int32_t score)
{
    // Widened before negating, since the lowest int32_t has no positive counterpart in 32 bits.
    const int64_t magnitude = score < 0 ? -int64_t{score} : score;
    std::vector<int16_t> codes;
    if (score < 0)
        codes.push_back(kDigitMinus);
    // From 1000 up the number takes as many digits as it needs; below that it fills three places.
    if (magnitude >= 1000) {
        for (char digit : std::to_string(magnitude))
            codes.push_back(static_cast<int16_t>(digit - '0'));
        return codes;
    }
    const auto hundreds = static_cast<int16_t>(magnitude / 100), tens = static_cast<int16_t>(magnitude / 10 % 10),
               units = static_cast<int16_t>(magnitude % 10);
    // Leading zeros become blanks, but a zero between digits stays: 7 gives blank, blank, 7; 105
    // gives 1, 0, 5; -42 gives minus, blank, 4, 2. The units are written even when 0, so a score
    // of 0 still shows a digit.
    codes.push_back(hundreds == 0 ? kDigitBlank : hundreds);
    codes.push_back(hundreds == 0 && tens == 0 ? kDigitBlank : tens);
    codes.push_back(units);
    return codes;
}

std::vector<TAVStatsRow> NormalStatsRows(const CPlayer &player, uint8_t includeCurrent)
{
    // Row 5 shows a score for poker square and a time for other games, so its label changes along
    // with the text from CreateTimeString. The row numbers left out stay empty in the table and
    // set the groups apart.
    const bool pokerSquare = gGameNumStatsToView == gPokerSquareIndex;
    return {
        {1, GetMyString(707), CreateStreakString(player)},
        {2, GetMyString(708), CreateBestStreakString(player)},
        {3, GetMyString(709), CreateWorstStreakString(player)},
        {5, GetMyString(pokerSquare ? 723 : 711), CreateTimeString(player)},
        {6, GetMyString(705), CreateScoreString(player)},
        {7, GetMyString(713), CreateAverageTimeString(player)},
        {9, GetMyString(716), CreateTotalTimeString(player, includeCurrent)},
    };
}

std::string StatsWindowTitle(const CPlayer &player)
{
    return NameOf(player) + GetStatsStr(1) + GameLabel(gGameNumStatsToView);
}

void FillNormalStatsBox(KPLDialog &d, const std::string &boxKey, const CPlayer &player)
{
    d.AddBox("NormalVBox", {.parent = boxKey, .expand = true, .fill = true}, true, 0);
    d.AddLabel("WonLost", {.parent = "NormalVBox", .fill = true}, CreateWinLossString(player));
    d.AddTable("NormalTable", {.parent = "NormalVBox", .expand = true, .fill = true}, 10, 2, true);
    // On request the game in progress counts; after a game its seconds are
    // already in the totals.
    for (const TAVStatsRow &row : NormalStatsRows(player, gWhichPhrase == 0 ? 1 : 0)) {
        // The row number ends both keys, so label and value of row 5 are NormalLabel5 and
        // NormalValue5. One KPLPlace serves both cells, with only the column changed in between.
        const std::string n = std::to_string(row.row);
        KPLPlace cell{.parent = "NormalTable", .expand = true, .fill = true, .column = 0, .row = row.row};
        d.AddLabel("NormalLabel" + n, cell, row.label, 1.0f, 0.0f);
        cell.column = 1;
        d.AddLabel("NormalValue" + n, cell, row.value);
    }
}

namespace {
constexpr int16_t kStatsGap = 14;
}

// Needs gGameNumStatsToView, gGameStatus and gWhichPhrase set beforehand, as the title, the
// pictures and the rows are chosen from them. The argument is not used.
void ShowStatisticsDialog(int16_t)
{
    if (!gPlayer) {
        KPLLog(KPLLogLevel::kMessage, "No player, so no statistics to show.");
        return;
    }
    const TAVDeal *deal = TAVCurrentDeal();
    const uint32_t now = TAVNowSeconds();
    // Has to come before the rows are built, because CreateTotalTimeString adds gStatsTime for the
    // game in progress. A time already reported passes through unchanged.
    gStatsTime = WorkOutStatsTime(gStatsTime, now, deal ? deal->StartTime() : now, gPlayer->fBankedSeconds);

    KPLDialog d("StatsWindow");
    if (!d.IsOpen())
        return;
    d.SetBorderWidth(10);
    d.SetResizable(true);
    d.SetKeys(KPLDialogKeys::kClose);
    d.SetTitle(StatsWindowTitle(*gPlayer));

    // Parts name their parent by key, so each box or table is added before what goes into it. The
    // pictures and the figures share hbox3 side by side.
    d.AddBox("vbox1", {.parent = "StatsWindow"}, true, 0);
    d.AddPicture("pixmap1", {.parent = "vbox1"}, static_cast<int16_t>(kFirstGameTitle + gGameNumStatsToView));
    d.AddBox("hbox2", {.parent = "vbox1", .expand = true, .fill = true}, false, 0);
    d.AddBox("vbox2", {.parent = "hbox2", .expand = true, .fill = true}, true, 0);
    d.AddBox("hbox3", {.parent = "vbox2", .expand = true, .fill = true}, false, 0);

    const std::vector<int16_t> pictures =
        ResultPictures(gGameStatus, gWhichPhrase, deal && deal->Cheated() == 1, gGameWon == 1);
    if (pictures.size() == 1) {
        d.AddPicture("result", {.parent = "hbox3", .fill = true}, pictures[0]);
    } else {
        d.AddBox("resultbox", {.parent = "hbox3"}, true, 0);
        d.AddPicture("result", {.parent = "resultbox", .fill = true}, pictures[0]);
        d.AddPicture("phrase", {.parent = "resultbox", .fill = true}, pictures[1]);
    }
    // Room between the pictures and the right-aligned row labels.
    d.AddBox("NormalHBox", {.parent = "hbox3", .expand = true, .fill = true, .padding = kStatsGap}, false, 0);
    FillNormalStatsBox(d, "NormalHBox", *gPlayer);
    d.AddTable("table3", {.parent = "vbox2", .expand = true, .fill = true}, 2, 2, false);

    d.AddBox("buttonrow", {.parent = "vbox1", .fill = true, .padding = 10}, false, 0);
    d.AddLabel("hint", {.parent = "buttonrow"}, GetMyString(3400));
    // An xAlign of 1 in a cell that expands moves the button to the right end of the row, away
    // from the hint.
    d.AddButton("ok", {.parent = "buttonrow", .expand = true, .fill = true, .xAlign = 1.0f, .yAlign = 0.0f},
                GetTitleText(100), KPLKeyAnswer::kCancel, 50, 25);
    d.RunModal();
}

std::string ChallengeScoreText(int32_t score, int32_t targetScore, bool pokerSquare)
{
    // Only an exact match counts as a win: with a target of 100, 100 reads Win and 99 reads 99.
    // Poker square shows its number even then.
    if (score == targetScore && !pokerSquare)
        return "Win";
    return std::to_string(score);
}

void ShowChallengeStatisticsWindow(const TAVChallengeWindowInfo &info)
{
    KPLDialog d("ChallengeStatsDlg");
    if (!d.IsOpen())
        return;
    d.SetTitle("ChallengeStatsDlg");
    d.SetResizable(true);
    d.SetKeys(KPLDialogKeys::kClose);

    d.AddBox("vbox1", {.parent = "ChallengeStatsDlg"}, true, 10);
    d.AddBox("hbox1", {.parent = "vbox1"}, false, 10);
    d.AddPicture("pixmap1", {.parent = "hbox1", .fill = true, .padding = 10}, kMascotPicture);
    d.AddPicture("pixmap2", {.parent = "hbox1", .fill = true}, 11003);
    d.AddScrolledWindow("scrolledwindow", {.parent = "vbox1", .expand = true, .fill = true}, 200, 150);
    d.AddList("list", {.parent = "scrolledwindow"},
              {.columns = {{.title = "Name", .widthPercent = 60},
                           {.title = "Time", .widthPercent = 20},
                           {.title = "Score", .widthPercent = 20}},
               .titles = true});
    for (const TAVChallengeEntry &e : info.table.entries)
        d.AppendRow("list", {.texts = {e.name, MakeTimeString(e.seconds),
                                       ChallengeScoreText(e.score, info.table.targetScore, info.pokerSquare)}});
    const int rows = static_cast<int>(info.table.entries.size());
    if (rows > 0) {
        // A current row outside the table falls back to the last one: with 5 rows, 7 or -1 selects
        // row 4. An empty table selects nothing.
        const int current = info.table.currentRow;
        d.Select("list", current >= 0 && current < rows ? current : rows - 1);
    }

    d.AddTable("table1", {.parent = "vbox1"}, 2, 2, false);
    d.AddBox("timeimage", {.parent = "table1", .expand = true, .fill = true, .column = 0, .row = 0}, false, 0);
    // statsTime must not be negative here, as the cast would turn -1 into more than a million
    // hours. ViewChallengeStatistics passes it through WorkOutStatsTime first, which replaces -1.
    AddDigitPictures(d, "timeimage", TimeImageCodes(static_cast<uint32_t>(info.statsTime)));
    d.AddBox("scoreimage", {.parent = "table1", .expand = true, .fill = true, .column = 1, .row = 0}, false, 0);
    AddDigitPictures(d, "scoreimage", ScoreImageCodes(info.score));
    d.AddPicture("gametitle", {.parent = "table1", .padding = 10, .column = 0, .row = 1},
                 static_cast<int16_t>(kFirstGameTitle + info.game));
    d.AddButton("ok", {.parent = "table1", .padding = 10, .column = 1, .row = 1}, "OK", KPLKeyAnswer::kCancel, 50,
                25);
    d.RunModal();
}

// Replaces the earlier source. An empty function disconnects it, and ViewChallengeStatistics then
// only logs a message.
void SetChallengeTableSource(std::function<TAVChallengeTable()> source)
{
    sChallengeSource = std::move(source);
}

TAVChallengeTable ChallengeTableOfTheChallengeGame()
{
    const CChallengeGame &c = gChallengeGame;
    TAVChallengeTable table;
    table.targetScore = c.fTargetScore;
    // The stored count is cut to the array size, so a count that is too large cannot read past the
    // entries.
    const size_t count = std::min<size_t>(c.fNumEntries, c.fEntries.size());
    for (size_t i = 0; i < count; ++i) {
        const CChallengeGame::Entry &e = c.fEntries[i];
        table.entries.push_back({std::string(e.name.data(), strnlen(e.name.data(), e.name.size())), e.seconds,
                                 static_cast<int32_t>(e.score)});
    }
    // Passed on unchecked; ShowChallengeStatisticsWindow handles an index outside the rows.
    table.currentRow = gCurrentChalPlayerIndex;
    return table;
}

void ConnectChallengeTable()
{
    // The function itself is stored, not a table, so each view reads the challenge game as it is
    // at that moment.
    SetChallengeTableSource(ChallengeTableOfTheChallengeGame);
}

void ViewChallengeStatistics()
{
    if (!sChallengeSource) {
        KPLLog(KPLLogLevel::kMessage, "No challenge table to show.");
        return;
    }
    TAVDeal *deal = TAVCurrentDeal();
    const uint32_t now = TAVNowSeconds();
    // Without a player the banked part is 0, and without a deal the running part is 0 as well.
    gStatsTime = WorkOutStatsTime(gStatsTime, now, deal ? deal->StartTime() : now,
                                  gPlayer ? gPlayer->fBankedSeconds : 0);
    TAVChallengeWindowInfo info;
    info.table = sChallengeSource();
    info.game = gGameChoice;
    info.pokerSquare = gGameChoice == gPokerSquareIndex;
    info.statsTime = gStatsTime;
    // Before a game has started the score keeps the default from TAVChallengeWindowInfo. After
    // cheating the frozen score is shown, the same choice RecordGame makes for the total score.
    if (gGameStarted == 1 && deal)
        info.score = deal->Cheated() == 1 && gPlayer ? gPlayer->fFrozenScore : deal->Score();
    ShowChallengeStatisticsWindow(info);
}

void ViewStatistics()
{
    MyShowArrowCursor();
    MyCheckError();
    if (gPlayingChallengeGame == 1)
        ViewChallengeStatistics();
    else
        ShowStatisticsDialog(1);
    MyCheckError();
    // Back to none, so that the next view works out its own time and does not repeat these
    // seconds.
    gStatsTime = -1;
}
