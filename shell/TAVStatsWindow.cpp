#include "TAVStatsWindow.h"

#include "KPLDialog.h"
#include "KPLResourceDB.h"
#include "TAVDialogLinks.h"
#include "TAVDialogs.h"
#include "TAVStrings.h"

namespace {

constexpr int16_t kFirstGameLabel = 303;
constexpr int16_t kFirstGameTitle = 12000;
constexpr int16_t kFirstDigit = 10000;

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

} // namespace

std::string StatsGameName(int16_t game)
{
    char *label = nullptr;
    if (GetMenuString(static_cast<int16_t>(kFirstGameLabel + game), &label) && label)
        return label;
    return {};
}

std::string StatsWindowTitle(const TAVStatsWindowInfo &info)
{
    return info.player.name + GetStatsStr(1) + StatsGameName(info.context.game);
}

std::string ChallengeScoreText(int32_t score, int32_t targetScore, bool pokerSquare)
{
    if (score == targetScore && !pokerSquare)
        return "Win";
    return std::to_string(score);
}

void FillNormalStatsBox(KPLDialog &d, const std::string &boxKey, const TAVPlayerStats &player,
                        const TAVStatsContext &context, bool includeCurrent)
{
    d.AddBox("NormalVBox", {.parent = boxKey, .expand = true, .fill = true}, true, 0);
    d.AddLabel("WonLost", {.parent = "NormalVBox", .fill = true}, CreateWinLossString(player, context));
    d.AddTable("NormalTable", {.parent = "NormalVBox", .expand = true, .fill = true}, 10, 2, true);
    for (const TAVStatsRow &row : NormalStatsRows(player, context, includeCurrent)) {
        const std::string n = std::to_string(row.row);
        KPLPlace cell{.parent = "NormalTable", .expand = true, .fill = true, .column = 0, .row = row.row};
        d.AddLabel("NormalLabel" + n, cell, row.label, 1.0f, 0.0f);
        cell.column = 1;
        d.AddLabel("NormalValue" + n, cell, row.value);
    }
}

void ShowStatisticsWindow(const TAVStatsWindowInfo &info)
{
    KPLDialog d("StatsWindow");
    if (!d.IsOpen())
        return;
    d.SetBorderWidth(10);
    d.SetResizable(true);
    d.SetKeys(KPLDialogKeys::kClose);
    // Titled with the game shown, which on request need not be the one
    // being played.
    d.SetTitle(StatsWindowTitle(info));

    d.AddBox("vbox1", {.parent = "StatsWindow"}, true, 0);
    d.AddPicture("pixmap1", {.parent = "vbox1"}, static_cast<int16_t>(kFirstGameTitle + info.context.game));
    d.AddBox("hbox2", {.parent = "vbox1", .expand = true, .fill = true}, false, 0);
    d.AddBox("vbox2", {.parent = "hbox2", .expand = true, .fill = true}, true, 0);
    d.AddBox("hbox3", {.parent = "vbox2", .expand = true, .fill = true}, false, 0);

    const std::vector<int16_t> pictures =
        ResultPictures(info.gameStatus, info.whichPhrase, info.cheated, info.context.gameWon);
    if (pictures.size() == 1) {
        d.AddPicture("result", {.parent = "hbox3", .fill = true}, pictures[0]);
    } else {
        d.AddBox("resultbox", {.parent = "hbox3"}, true, 0);
        d.AddPicture("result", {.parent = "resultbox", .fill = true}, pictures[0]);
        d.AddPicture("phrase", {.parent = "resultbox", .fill = true}, pictures[1]);
    }
    d.AddBox("NormalHBox", {.parent = "hbox3", .expand = true, .fill = true}, false, 0);
    FillNormalStatsBox(d, "NormalHBox", info.player, info.context, info.whichPhrase == 0);
    d.AddTable("table3", {.parent = "vbox2", .expand = true, .fill = true}, 2, 2, false);

    d.AddBox("buttonrow", {.parent = "vbox1", .fill = true, .padding = 10}, false, 0);
    d.AddLabel("hint", {.parent = "buttonrow"}, GetMyString(3400));
    d.AddButton("ok", {.parent = "buttonrow", .expand = true, .fill = true, .xAlign = 1.0f, .yAlign = 0.0f}, GetTitleText(100),
                KPLKeyAnswer::kCancel, 50, 25);
    d.RunModal();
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
    d.AddPicture("pixmap1", {.parent = "hbox1", .fill = true, .padding = 10}, 23000);
    d.AddPicture("pixmap2", {.parent = "hbox1", .fill = true}, 11003);
    d.AddScrolledWindow("scrolledwindow", {.parent = "vbox1", .expand = true, .fill = true}, 200, 150);
    d.AddList("list", {.parent = "scrolledwindow"}, {"Name", "Time", "Score"}, {60, 20, 20});
    for (const TAVChallengeEntry &e : info.entries)
        d.AppendListRow("list", {e.name, MakeTimeString(e.seconds),
                                 ChallengeScoreText(e.score, info.targetScore, info.pokerSquare)});
    if (!info.entries.empty())
        d.SelectListRow("list", static_cast<int>(info.entries.size()) - 1);

    d.AddTable("table1", {.parent = "vbox1"}, 2, 2, false);
    d.AddBox("timeimage", {.parent = "table1", .expand = true, .fill = true, .column = 0, .row = 0}, false, 0);
    AddDigitPictures(d, "timeimage", TimeImageCodes(static_cast<uint32_t>(info.statsTime)));
    d.AddBox("scoreimage", {.parent = "table1", .expand = true, .fill = true, .column = 1, .row = 0}, false, 0);
    AddDigitPictures(d, "scoreimage", ScoreImageCodes(info.score));
    d.AddPicture("gametitle", {.parent = "table1", .padding = 10, .column = 0, .row = 1},
                 static_cast<int16_t>(kFirstGameTitle + info.game));
    d.AddButton("ok", {.parent = "table1", .padding = 10, .column = 1, .row = 1}, "OK", KPLKeyAnswer::kCancel, 50,
                25);
    d.RunModal();
}

void ShowStatisticsDialog(int16_t)
{
    if (const auto &links = GetDialogLinks(); links.statsWindow)
        ShowStatisticsWindow(links.statsWindow());
}

void ViewChallengeStatistics()
{
    if (const auto &links = GetDialogLinks(); links.challengeWindow)
        ShowChallengeStatisticsWindow(links.challengeWindow());
}

void ViewStatistics()
{
    const TAVDialogLinks &links = GetDialogLinks();
    if (links.showArrowCursor)
        links.showArrowCursor();
    MyCheckError();
    if (links.challengeMode && links.challengeMode())
        ViewChallengeStatistics();
    else
        ShowStatisticsDialog(1);
    MyCheckError();
    if (links.statsWindowClosed)
        links.statsWindowClosed();
}
