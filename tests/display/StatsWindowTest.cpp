// The statistics windows on a real X server, shown for small player records
// and read back cell by cell.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "DialogDriver.h"
#include "DialogTestData.h"
#include "KPLWindow.h"
#include "TAVDialogLinks.h"
#include "TAVStatsWindow.h"

namespace {

class GtkEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        KPLUseX11Backend();
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs an X server";
    }
};
const auto *sEnvironment = ::testing::AddGlobalTestEnvironment(new GtkEnvironment);

constexpr int16_t kKlondike = 12, kPokerSquares = 14;

// Ann has played Poker Squares and is now playing Klondike.
TAVStatsWindowInfo AnnsPokerSquares()
{
    TAVStatsWindowInfo info;
    info.player.name = "Ann";
    info.player.games[kPokerSquares] = {.fWins = 3, .fGamesPlayed = 4, .fTotalScore = -20, .fTotalSeconds = 5400,
                                        .fCurrentStreak = 2, .fBestWinStreak = 2, .fWorstLossStreak = 1,
                                        .fQuickestWin = 96};
    info.player.games[kKlondike].fTotalSeconds = 1800;
    info.context.game = kPokerSquares;
    info.context.gameChoice = kKlondike;
    info.context.statsTime = 1200;
    return info;
}

// Column 0 and 1 of the statistics table, row by row ("" for an empty cell).
std::vector<std::pair<std::string, std::string>> TableOf(GtkWidget *window)
{
    std::vector<std::pair<std::string, std::string>> rows;
    GtkWidget *table = Child(window, "NormalTable");
    if (!table)
        return rows;
    for (int row = 0; row < 10; ++row) {
        auto cell = [&](int column) {
            GtkWidget *w = gtk_grid_get_child_at(GTK_GRID(table), column, row);
            return w && GTK_IS_LABEL(w) ? std::string(gtk_label_get_text(GTK_LABEL(w))) : std::string();
        };
        rows.emplace_back(cell(0), cell(1));
    }
    return rows;
}

class StatsWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(FindDialog("StatsWindow"), nullptr);
        EXPECT_EQ(FindDialog("ChallengeStatsDlg"), nullptr);
    }
    DialogTestData data;
};

// On request the window is titled with the game it shows, not the one
// being played, and the total time counts only the shown game's records.
TEST_F(StatsWindow, OnRequestItShowsTheRowsOfTheShownGame)
{
    std::string title, wonLost, hint;
    std::vector<std::pair<std::string, std::string>> table;
    std::vector<int> pictures;
    bool okFocusable = true;
    DialogDriver driver("StatsWindow", {Do([&](GtkWidget *w) {
        title = gtk_window_get_title(GTK_WINDOW(w));
        wonLost = LabelOf(Child(w, "WonLost"));
        hint = LabelOf(Child(w, "hint"));
        table = TableOf(w);
        pictures = {PictureIdOf(Child(w, "pixmap1")), PictureIdOf(Child(w, "result")),
                    PictureIdOf(Child(w, "phrase"))};
        okFocusable = gtk_widget_get_can_focus(Child(w, "ok"));
        EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(w)));
        EXPECT_EQ(gtk_grab_get_current(), w);
        ReleaseKey(w, GDK_KEY_Escape); // does nothing here
    }),
                                        Do([](GtkWidget *w) { ReleaseKey(w, GDK_KEY_Return); })});
    ShowStatisticsWindow(AnnsPokerSquares());
    EXPECT_TRUE(driver.AllStepsRan());

    EXPECT_EQ(title, "Ann's record in Poker Squares");
    EXPECT_EQ(wonLost, "Won: 3 Lost: 1 (75.0%)");
    EXPECT_EQ(hint, "Click the score to see this again.");
    EXPECT_EQ(pictures, (std::vector<int>{12014, 24002, -1}));
    EXPECT_FALSE(okFocusable);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"", ""},
        {"Current streak:", "2 wins"},
        {"Best winning streak:", "2 wins"},
        {"Worst losing streak:", "1 loss"},
        {"", ""},
        {"Best score:", "96"},
        {"Average score:", "-5"},
        {"Average time:", "00:22:30"},
        {"", ""},
        {"Total time:", "2 hours"}, // 1:30 + 0:30 elsewhere; the 20 minutes in progress belong to Klondike
    };
    EXPECT_EQ(table, expected);
}

TEST_F(StatsWindow, AfterAGameTheResultStandsOverItsPhrase)
{
    struct Case {
        const char *what;
        int16_t status, phrase;
        bool cheated, won;
        std::vector<int> pictures;
        std::string total;
    };
    const Case cases[] = {
        {"clean win", 24004, 1, false, true, {24004, 12200}, "1 hour"},
        {"cheated win", 24005, -1, true, true, {24005, 12198}, "1 hour"},
        {"given up", 24000, -1, false, false, {24000, 12199}, "1 hour"},
        {"on request", 24002, 0, false, false, {24002, -1}, "2 hours"},
    };
    for (const Case &c : cases) {
        TAVStatsWindowInfo info = AnnsPokerSquares();
        info.player.games[kPokerSquares].fTotalSeconds = 3000;
        info.context.game = info.context.gameChoice = kKlondike;
        info.context.statsTime = 2500;
        info.context.gameWon = c.won;
        info.gameStatus = c.status;
        info.whichPhrase = c.phrase;
        info.cheated = c.cheated;
        std::vector<int> pictures;
        std::string title, total;
        DialogDriver driver("StatsWindow", {Do([&](GtkWidget *w) {
            pictures = {PictureIdOf(Child(w, "result")), PictureIdOf(Child(w, "phrase"))};
            title = gtk_window_get_title(GTK_WINDOW(w));
            total = TableOf(w).at(9).second;
            gtk_button_clicked(GTK_BUTTON(Child(w, "ok")));
        })});
        ShowStatisticsWindow(info);
        EXPECT_EQ(pictures, c.pictures) << c.what;
        EXPECT_EQ(title, "Ann's record in Klondike") << c.what;
        // 3000 + 1800 recorded; the 2500 s in progress count only on request.
        EXPECT_EQ(total, c.total) << c.what;
    }
}

TEST_F(StatsWindow, TheChallengeWindowListsTheTableAndDrawsTimeAndScore)
{
    TAVChallengeWindowInfo info;
    info.game = kKlondike;
    info.targetScore = 52;
    info.entries = {{"Bob", 3605, 52}, {"Ann", 65, 40}};
    info.statsTime = 65;
    info.score = -45;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> time, score;
    int selected = -1, title = -1;
    DialogDriver driver("ChallengeStatsDlg", {Do([&](GtkWidget *w) {
        GtkTreeView *list = GTK_TREE_VIEW(Child(w, "list"));
        GtkTreeModel *model = gtk_tree_view_get_model(list);
        GtkTreeIter it;
        for (bool more = gtk_tree_model_get_iter_first(model, &it); more; more = gtk_tree_model_iter_next(model, &it)) {
            std::vector<std::string> row;
            for (int column = 0; column < 3; ++column) {
                gchar *text = nullptr;
                gtk_tree_model_get(model, &it, column, &text, -1);
                row.emplace_back(text ? text : "");
                g_free(text);
            }
            rows.push_back(row);
        }
        GList *paths = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(list), nullptr);
        if (paths)
            selected = gtk_tree_path_get_indices(static_cast<GtkTreePath *>(paths->data))[0];
        g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
        for (auto [box, out] : {std::pair{"timeimage", &time}, std::pair{"scoreimage", &score}}) {
            GList *children = gtk_container_get_children(GTK_CONTAINER(Child(w, box)));
            for (GList *l = children; l; l = l->next)
                out->push_back(PictureIdOf(GTK_WIDGET(l->data)));
            g_list_free(children);
        }
        title = PictureIdOf(Child(w, "gametitle"));
        ReleaseKey(w, GDK_KEY_Return);
    })});
    ShowChallengeStatisticsWindow(info);
    EXPECT_TRUE(driver.AllStepsRan());
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Bob", "01:00:05", "Win"}, {"Ann", "00:01:05", "40"}}));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(time, (std::vector<int>{10001, 10012, 10000, 10005}));
    EXPECT_EQ(score, (std::vector<int>{10013, 10004, 10005}));
    EXPECT_EQ(title, 12012);
}

// The program's entry point reads the model through the links, opens the
// window the mode asks for and ends the report when it closes.
TEST_F(StatsWindow, ViewStatisticsOpensTheWindowOfTheMode)
{
    struct Case {
        bool challenge;
        const char *key;
    };
    for (const Case &c : {Case{false, "StatsWindow"}, Case{true, "ChallengeStatsDlg"}}) {
        int arrows = 0, closed = 0;
        TAVDialogLinks links;
        links.showArrowCursor = [&] { ++arrows; };
        links.challengeMode = [&] { return c.challenge; };
        links.statsWindow = [] { return AnnsPokerSquares(); };
        links.challengeWindow = [] { return TAVChallengeWindowInfo{}; };
        links.statsWindowClosed = [&] { ++closed; };
        SetDialogLinks(links);
        bool shown = false;
        DialogDriver driver(c.key, {Do([&](GtkWidget *w) {
            shown = true;
            EXPECT_EQ(closed, 0);
            ReleaseKey(w, GDK_KEY_Return);
        })});
        ViewStatistics();
        EXPECT_TRUE(shown) << c.key;
        EXPECT_EQ(arrows, 1);
        EXPECT_EQ(closed, 1);
    }
}

} // namespace
