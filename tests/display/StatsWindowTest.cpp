// The statistics windows on a real X server, shown for a small player record
// and read back cell by cell.
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "CChallengeGame.h"
#include "DialogDriver.h"
#include "DialogTestData.h"
#include "GtkScreen.h"
#include "FakeDeal.h"
#include "GameIndexes.h"
#include "KPLWindow.h"
#include "TAVDeal.h"
#include "TAVPreferences.h"
#include "TAVPrefsHooks.h"
#include "TAVRecordLink.h"
#include "TAVSecondsClock.h"
#include "TAVStatistics.h"
#include "TAVStatsWindow.h"

namespace {

// The clock is fixed at this second, so every duration in the tests comes out the same on each
// run; a deal started at kNow - 300 has run for exactly 300 s.
constexpr uint32_t kNow = 1'000'000;

using Table = std::vector<std::pair<std::string, std::string>>;

// Columns 0 and 1 of the statistics table, row by row ("" for an empty cell).
Table TableOf(GtkWidget *window)
{
    // With no NormalTable in the window the result stays empty, so a comparison with the expected
    // rows fails instead of crashing.
    Table rows;
    GtkWidget *table = Child(window, "NormalTable");
    if (!table)
        return rows;
    // The ten rows include the blank spacers 0, 4 and 8, so an index here is the grid row itself:
    // row 9 is the total time.
    for (int row = 0; row < 10; ++row) {
        auto cell = [&](int column) {
            // The grid returns null for a cell with nothing attached; that cell and one holding a
            // widget other than a label both read as "".
            GtkWidget *w = gtk_grid_get_child_at(GTK_GRID(table), column, row);
            return w && GTK_IS_LABEL(w) ? std::string(gtk_label_get_text(GTK_LABEL(w))) : std::string();
        };
        rows.emplace_back(cell(0), cell(1));
    }
    return rows;
}

// The challenge list, row by row, and its selected row (-1 for none).
std::vector<std::vector<std::string>> ListRows(GtkWidget *window)
{
    std::vector<std::vector<std::string>> rows;
    GtkTreeModel *model = gtk_tree_view_get_model(GTK_TREE_VIEW(Child(window, "list")));
    GtkTreeIter it;
    // An empty model gives no first row, so the loop body never runs and the list comes back
    // empty. The iterator may be used only while the last call returned true.
    for (bool more = gtk_tree_model_get_iter_first(model, &it); more; more = gtk_tree_model_iter_next(model, &it)) {
        std::vector<std::string> row;
        for (int column = 0; column < 3; ++column) {
            gchar *text = nullptr;
            // For a string column the model hands out a fresh copy, which is why each text is
            // freed below after it is copied into the row; a null text becomes "". The -1 ends the
            // argument list.
            gtk_tree_model_get(model, &it, column, &text, -1);
            row.emplace_back(text ? text : "");
            g_free(text);
        }
        rows.push_back(row);
    }
    return rows;
}

int SelectedRow(GtkWidget *window)
{
    GtkTreeView *list = GTK_TREE_VIEW(Child(window, "list"));
    // The caller owns both the list and the paths in it. The row index has to be read before they
    // are freed, and with no selection the list is null, which gives -1.
    GList *paths = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(list), nullptr);
    const int selected = paths ? gtk_tree_path_get_indices(static_cast<GtkTreePath *>(paths->data))[0] : -1;
    g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    return selected;
}

// Ann has played Poker Squares and Klondike and is now playing Klondike.
class StatsWindow : public ::testing::Test {
protected:
    // The numbers are chosen so that each row of the window can be worked out by hand: four Poker
    // Squares games with three wins, and 5400 s + 1800 s = 7200 s, exactly two hours over both
    // games. The two Klondike times, 900 s banked and 300 s since the start, make up the time in
    // progress.
    void SetUp() override
    {
        CPlayer &p = ann.Player();
        p.fWins[kPokerSquares] = 3;
        p.fGamesPlayed[kPokerSquares] = 4;
        p.fTotalScore[kPokerSquares] = -20;
        p.fTotalSeconds[kPokerSquares] = 5400;
        p.fCurrentStreak[kPokerSquares] = 2;
        p.fBestWinStreak[kPokerSquares] = 2;
        p.fWorstLossStreak[kPokerSquares] = 1;
        p.fQuickestWin[kPokerSquares] = 96;
        p.fTotalSeconds[kKlondike] = 1800;
        p.fBankedSeconds = 900;
        deal.startTime = kNow - 300;
        SetCurrentDeal(&deal);
        SetSecondsClock([] { return kNow; });
        gGameChoice = kKlondike;
        gGameWon = 0;
        // With -1 no report time is set; a test that wants a certain time in progress assigns it
        // before opening the window.
        gStatsTime = -1;
    }
    // The globals outlive the fixture, so the pointer to the deal is dropped before the deal is
    // destroyed, and the clock and table source are put back to empty. The last two checks fail a
    // test that leaves its window open.
    void TearDown() override
    {
        SetCurrentDeal(nullptr);
        SetSecondsClock({});
        SetChallengeTableSource({});
        gPlayingChallengeGame = 0;
        gGameStarted = 0;
        gStatsTime = -1;
        EXPECT_EQ(FindDialog("StatsWindow"), nullptr);
        EXPECT_EQ(FindDialog("ChallengeStatsDlg"), nullptr);
    }
    DialogTestData data;
    RecordedSounds ann{0, "Ann"};
    FakeDeal deal;
};

// On request the window is titled with the game it shows, not the one
// being played; the time in progress belongs to the game being played.
TEST_F(StatsWindow, OnRequestItShowsTheRowsOfTheShownGame)
{
    gGameNumStatsToView = kPokerSquares;
    gGameStatus = 24002;
    gWhichPhrase = 0;
    std::string title, wonLost, hint;
    Table table;
    std::vector<int> pictures;
    bool okFocusable = true;
    // The driver is set up before the call that shows the window, because its steps run while that
    // call is still in progress; they copy what they see into the locals, which are checked once
    // the window is gone. The second step needs the window still open, so it also shows that
    // Escape did not close it.
    DialogDriver driver("StatsWindow", {Do([&](GtkWidget *w) {
                                            title = gtk_window_get_title(GTK_WINDOW(w));
                                            wonLost = LabelOf(Child(w, "WonLost"));
                                            hint = LabelOf(Child(w, "hint"));
                                            table = TableOf(w);
                                            pictures = {PictureIdOf(Child(w, "pixmap1")),
                                                        PictureIdOf(Child(w, "result")),
                                                        PictureIdOf(Child(w, "phrase"))};
                                            okFocusable = gtk_widget_get_can_focus(Child(w, "ok"));
                                            EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(w)));
                                            EXPECT_EQ(gtk_grab_get_current(), w);
                                            TapKey(w, GDK_KEY_Escape); // does nothing here
                                        }),
                                        Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Return); })});
    ShowStatisticsDialog(1);
    EXPECT_TRUE(driver.AllStepsRan());
    // ShowStatisticsDialog leaves the time it worked out in gStatsTime, unlike ViewStatistics,
    // after which it is -1 again.
    EXPECT_EQ(gStatsTime, 1200) << "the running 300 s and the banked 900 s";

    EXPECT_EQ(title, "Ann's record in Poker Squares");
    EXPECT_EQ(wonLost, "Won: 3 Lost: 1 (75.0%)");
    EXPECT_EQ(hint, "Click the score to see this again.");
    // The result picture has the number of the game status, and -1 means that no phrase is shown
    // with it.
    EXPECT_EQ(pictures, (std::vector<int>{12014, 24002, -1}));
    EXPECT_FALSE(okFocusable);
    // From the record: 3 wins in 4 games is 75.0%, -20 / 4 is the average score -5, and 5400 s / 4
    // = 1350 s is 00:22:30. The best score of Poker Squares is read from fQuickestWin, 96. The
    // total is 5400 + 1800 + 1200 = 8400 s, shown as 2 hours without the odd 20 minutes.
    const Table expected = {
        {"", ""},
        {"Current streak:", "2 wins"},
        {"Best winning streak:", "2 wins"},
        {"Worst losing streak:", "1 loss"},
        {"", ""},
        {"Best score:", "96"},
        {"Average score:", "-5"},
        {"Average time:", "00:22:30"},
        {"", ""},
        {"Total time:", "2 hours"},
    };
    EXPECT_EQ(table, expected);
}

// Runs the same window through three ways a game can end and once on request. The phrase number
// alone does not settle the picture: -1 gives 12198 for a cheated win but 12199 for a game given
// up. The total tells whether gStatsTime was counted: 7200 s is 2 hours, and with the 3600 s it is
// 3 hours.
TEST_F(StatsWindow, AfterAGameTheResultStandsOverItsPhrase)
{
    struct Case {
        const char *what;
        int16_t status, phrase;
        uint8_t cheated, won;
        std::vector<int> pictures;
        std::string total;
    };
    const Case cases[] = {
        {"clean win", 24004, 1, 0, 1, {24004, 12200}, "2 hours"},
        {"cheated win", 24005, -1, 1, 1, {24005, 12198}, "2 hours"},
        {"given up", 24000, -1, 0, 0, {24000, 12199}, "2 hours"},
        {"on request", 24002, 0, 0, 0, {24002, -1}, "3 hours"},
    };
    for (const Case &c : cases) {
        ann.Player().fTotalSeconds[kPokerSquares] = 5400; // with the Klondike 1800: 2 hours
        gGameNumStatsToView = kKlondike;
        gStatsTime = 3600; // counts only on request
        gGameWon = c.won;
        deal.cheated = c.cheated;
        gGameStatus = c.status;
        gWhichPhrase = c.phrase;
        std::vector<int> pictures;
        std::string title, total;
        DialogDriver driver("StatsWindow", {Do([&](GtkWidget *w) {
            pictures = {PictureIdOf(Child(w, "result")), PictureIdOf(Child(w, "phrase"))};
            title = gtk_window_get_title(GTK_WINDOW(w));
            total = TableOf(w).at(9).second;
            gtk_button_clicked(GTK_BUTTON(Child(w, "ok")));
        })});
        ShowStatisticsDialog(1);
        EXPECT_EQ(pictures, c.pictures) << c.what;
        EXPECT_EQ(title, "Ann's record in Klondike") << c.what;
        EXPECT_EQ(total, c.total) << c.what;
    }
}

// Where a widget's left and right edges lie in its window.
std::pair<int, int> Across(GtkWidget *widget, GtkWidget *window)
{
    // The widget's own origin is translated into window coordinates, so edges of widgets in
    // different containers can be compared.
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(widget, window, 0, 0, &x, &y);
    return {x, x + gtk_widget_get_allocated_width(widget)};
}

// The row labels are right-aligned beside the result pictures: the longest
// one must not touch the phrase's ribbon.
TEST_F(StatsWindow, TheRowLabelsStandClearOfTheResultPictures)
{
    gGameNumStatsToView = kKlondike;
    gGameStatus = 24000;
    gWhichPhrase = -1;
    // Starting from INT_MAX, the first label measured always becomes the closest one so far.
    int picturesRight = 0, firstText = INT_MAX;
    std::string closest;
    DialogDriver driver("StatsWindow", {Do([&](GtkWidget *w) {
        picturesRight = Across(Child(w, "resultbox"), w).second;
        // Rows 0, 4 and 8 are spacers with no text to measure.
        for (int row : {1, 2, 3, 5, 6, 7, 9}) {
            GtkWidget *label = Child(w, ("NormalLabel" + std::to_string(row)).c_str());
            PangoRectangle text;
            pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(label)), nullptr, &text);
            // A label may be allotted more width than its text needs, so its own left edge says
            // little. As the text is right-aligned, it starts at the label's right edge less the
            // width of the text.
            const int left = Across(label, w).second - text.width;
            if (left < firstText) {
                firstText = left;
                closest = LabelOf(label);
            }
        }
        gtk_button_clicked(GTK_BUTTON(Child(w, "ok")));
    })});
    ShowStatisticsDialog(1);
    // This must stop the test: had the step not run, firstText would still be INT_MAX and the gap
    // below would pass.
    ASSERT_TRUE(driver.AllStepsRan());
    EXPECT_GE(firstText - picturesRight, 8) << "\"" << closest << "\" starts at " << firstText
                                             << ", the pictures end at " << picturesRight;
}

// A score equal to the table's target of 52 is listed as "Win", a lower one as its number. The
// drawn time and score come from gStatsTime and the deal, not from the list.
TEST_F(StatsWindow, TheChallengeWindowListsTheTableAndDrawsTimeAndScore)
{
    SetChallengeTableSource([] { return TAVChallengeTable{52, {{"Bob", 3605, 52}, {"Ann", 65, 40}}}; });
    gPlayingChallengeGame = 1;
    gGameStarted = 1;
    gStatsTime = 65;
    deal.score = -45;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> time, score;
    int selected = -1, title = -1;
    DialogDriver driver("ChallengeStatsDlg", {Do([&](GtkWidget *w) {
        rows = ListRows(w);
        selected = SelectedRow(w);
        for (auto [box, out] : {std::pair{"timeimage", &time}, std::pair{"scoreimage", &score}}) {
            GList *children = gtk_container_get_children(GTK_CONTAINER(Child(w, box)));
            for (GList *l = children; l; l = l->next)
                out->push_back(PictureIdOf(GTK_WIDGET(l->data)));
            // Only the list is freed; the pictures in it still belong to their box.
            g_list_free(children);
        }
        title = PictureIdOf(Child(w, "gametitle"));
        TapKey(w, GDK_KEY_Return);
    })});
    ViewStatistics();
    EXPECT_TRUE(driver.AllStepsRan());
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Bob", "01:00:05", "Win"}, {"Ann", "00:01:05", "40"}}));
    EXPECT_EQ(selected, 1);
    // A digit d is picture 10000 + d. So 65 s is drawn as 1:05, with 10012 between minutes and
    // seconds, and the score -45 as 10013 for the minus sign followed by 4 and 5.
    EXPECT_EQ(time, (std::vector<int>{10001, 10012, 10000, 10005}));
    EXPECT_EQ(score, (std::vector<int>{10013, 10004, 10005}));
    EXPECT_EQ(title, 12012);
    EXPECT_EQ(gStatsTime, -1) << "the report ends with the window";
}

// A challenge file read from disk, the player's new result entered in the
// middle of it: the window lists the file's table and marks that row.
TEST_F(StatsWindow, TheChallengeWindowShowsALoadedTableWithTheCurrentRowMarked)
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/tav-chalwin-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const KPLFileSpec before = gChallengeFileSpec;
    gChallengeFileSpec.SetFileName(std::string(dir) + "/Klondike - Bob's 1st Game");
    CChallengeGame file;
    std::strcpy(file.fGameName.data(), "Klondike");
    file.fTargetScore = 52;
    const std::pair<const char *, std::pair<uint32_t, uint32_t>> results[] = {
        {"Bob", {3605, 52}}, {"Cy", {100, 40}}, {"Zed", {50, 10}}};
    // Entries are written in falling order of score, and fNumEntries grows with each one.
    for (const auto &[name, result] : results) {
        CChallengeGame::Entry &e = file.fEntries[file.fNumEntries++];
        std::strcpy(e.name.data(), name);
        e.seconds = result.first;
        e.score = result.second;
    }
    ASSERT_EQ(file.WriteFile(&gChallengeFileSpec, 1), 0);

    ConnectEngineRecords();
    ASSERT_EQ(gChallengeGame.Load(0), 0);
    // 45 lies between Bob's 52 and Cy's 40, so the update has to put Ann in row 1 and move Cy and
    // Zed down. The score and time must be set before UpdateChallengeStats, which takes them into
    // the loaded table.
    deal.score = 45;
    ann.Player().fBankedSeconds = 900;
    gMovedACard = 1;
    gChallengeGame.UpdateChallengeStats();
    ConnectChallengeTable();
    gPlayingChallengeGame = 1;

    std::vector<std::vector<std::string>> rows;
    int selected = -1;
    DialogDriver driver("ChallengeStatsDlg", {Do([&](GtkWidget *w) {
        rows = ListRows(w);
        selected = SelectedRow(w);
        TapKey(w, GDK_KEY_Return);
    })});
    ViewStatistics();
    EXPECT_TRUE(driver.AllStepsRan());
    // Ann's 00:15:00 is the 900 banked seconds alone; the 300 s since the deal's start are not in
    // it.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Bob", "01:00:05", "Win"},
                                                           {"Ann", "00:15:00", "45"},
                                                           {"Cy", "00:01:40", "40"},
                                                           {"Zed", "00:00:50", "10"}}));
    EXPECT_EQ(selected, 1) << "Ann's new result, not the last row";

    // TearDown does not cover these globals, so the test puts them back itself and removes its
    // directory, or the loaded table would reach later tests.
    gMovedACard = 0;
    gChallengeGame = CChallengeGame{};
    gCurrentChalPlayerIndex = -1;
    gChallengeFileSpec = before;
    SetRecordLink({});
    std::filesystem::remove_all(dir);
}

// A cheated game shows the score it had before the first cheat.
TEST_F(StatsWindow, TheChallengeScoreOfACheatedGameIsTheFrozenOne)
{
    SetChallengeTableSource([] { return TAVChallengeTable{}; });
    gGameStarted = 1;
    deal.score = 105;
    deal.cheated = 1;
    ann.Player().fFrozenScore = 7;
    std::vector<int> score;
    DialogDriver driver("ChallengeStatsDlg", {Do([&](GtkWidget *w) {
        GList *children = gtk_container_get_children(GTK_CONTAINER(Child(w, "scoreimage")));
        for (GList *l = children; l; l = l->next)
            score.push_back(PictureIdOf(GTK_WIDGET(l->data)));
        g_list_free(children);
        TapKey(w, GDK_KEY_Return);
    })});
    ViewChallengeStatistics();
    // One picture, for the 7 of fFrozenScore; the deal's own score of 105 would have taken three.
    EXPECT_EQ(score, std::vector<int>{10007});
}

// Statistics on request from the model: the window opens, and the report
// ends with it.
TEST_F(StatsWindow, JustViewStatisticsOpensTheWindow)
{
    TAVPrefsHooks hooks;
    // JustViewStatistics reaches the window through this hook. The hooks are emptied again right
    // after the call so that they do not stay set for other tests.
    hooks.viewStatistics = ViewStatistics;
    SetPrefsHooks(hooks);
    std::string title;
    int32_t reported = 0;
    DialogDriver driver("StatsWindow", {Do([&](GtkWidget *w) {
        title = gtk_window_get_title(GTK_WINDOW(w));
        // The time has to be read while the window is open, as gStatsTime is back at -1 once it
        // closes.
        reported = gStatsTime;
        TapKey(w, GDK_KEY_Return);
    })});
    JustViewStatistics(kPokerSquares);
    SetPrefsHooks({});
    EXPECT_TRUE(driver.AllStepsRan());
    // SetUp makes Klondike the game being played, so this title shows that the argument chose the
    // game.
    EXPECT_EQ(title, "Ann's record in Poker Squares");
    EXPECT_EQ(reported, 900) << "the banked seconds of the stopped clock";
    EXPECT_EQ(gStatsTime, -1);
}

} // namespace
