// The preferences, help and choose-game dialogs on a real X server, driven
// from inside their nested loops: what they show, what each way out leaves
// behind, and the pictures a chosen row swaps in.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "CaptureLog.h"
#include "DialogDriver.h"
#include "DialogTestData.h"
#include "GtkScreen.h"
#include "TAVGlobals.h"
#include "TAVHelpDialogs.h"
#include "TAVPrefsDialog.h"
#include "TAVPrefsHooks.h"
#include "TAVStatistics.h"

namespace {

bool Active(GtkWidget *w, const char *key)
{
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Child(w, key)));
}

void SelectRow(GtkWidget *w, const char *list, int row)
{
    GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(Child(w, list))), path);
    gtk_tree_path_free(path);
}

int Rows(GtkWidget *w, const char *list)
{
    return gtk_tree_model_iter_n_children(gtk_tree_view_get_model(GTK_TREE_VIEW(Child(w, list))), nullptr);
}

std::string Tooltip(GtkWidget *w, const char *key)
{
    gchar *text = gtk_widget_get_tooltip_text(Child(w, key));
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// Ann plays Klondike at the largest size, right-handed, on a screen 1024
// pixels wide; no main window, so a size chosen changes nothing.
class PictureDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVPrefsHooks hooks;
        hooks.mainScreen = [] { return KPLRect{0, 0, 768, 1024}; };
        hooks.viewStatistics = [this] { statsShown.push_back(gGameNumStatsToView); };
        SetPrefsHooks(hooks);
        ResetOptions();
    }
    static void ResetOptions()
    {
        gGameChoice = 12;
        gGameWon = 0;
        gMovedACard = 0;
        gWindowSize = 7;
        gLeftHanded = 0;
        gFlyingCardsOn = 1;
        gShowStatsAfterGame = 1;
        gAutoPlayUpOn = 0;
        gShowScore = 1;
        gUseViveraVoice = 0;
    }
    void TearDown() override
    {
        SetPrefsHooks({});
        for (const char *key : {"PrefsDialog", "HelpDialog", "ChooseGameDlg"})
            EXPECT_EQ(FindDialog(key), nullptr) << key << " is gone when the call returns";
        EXPECT_EQ(gtk_grab_get_current(), nullptr);
    }
    // flying cards, statistics after a game, autoplay, left hand
    std::vector<uint8_t> Options() const { return {gFlyingCardsOn, gShowStatsAfterGame, gAutoPlayUpOn, gLeftHanded}; }

    DialogTestData data;
    RecordedSounds ann{0, "Ann"};
    std::vector<int16_t> statsShown;
};

TEST_F(PictureDialogs, PreferencesShowTheOptionsInForceAndTheSizesThatFit)
{
    DialogDriver driver("PrefsDialog", {Do([](GtkWidget *w) {
                                            EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(w)), "Settings");
                                            EXPECT_EQ(LabelOf(Child(w, "sizelabel")), "Window size");
                                            GtkComboBox *sizes = GTK_COMBO_BOX(Child(w, "sizemenu"));
                                            EXPECT_EQ(gtk_tree_model_iter_n_children(gtk_combo_box_get_model(sizes), nullptr), 5);
                                            EXPECT_EQ(gtk_combo_box_get_active(sizes), 4) << "size 7 is not offered";
                                            GtkWidget *focus = gtk_window_get_focus(GTK_WINDOW(w));
                                            EXPECT_TRUE(focus && gtk_widget_is_ancestor(focus, GTK_WIDGET(sizes)))
                                                << "the arrow keys choose the size";
                                            EXPECT_FALSE(Active(w, "lefthand"));
                                            EXPECT_TRUE(Active(w, "righthand"));
                                            const struct {
                                                const char *key;
                                                bool on, changeable;
                                                const char *tip;
                                            } boxes[] = {
                                                {"flyingcards", true, true, "Cards glide to their places."},
                                                {"statsaftergame", true, true, "The statistics after each deal."},
                                                {"autoplay", false, true, "Safe cards go up by themselves."},
                                                {"showscore", true, false, "The score on the table."},
                                                {"voice", false, false, "A voice now and then."},
                                                {"cardfaces", false, false, "Plain card faces."},
                                            };
                                            for (const auto &b : boxes) {
                                                EXPECT_EQ(Active(w, b.key), b.on) << b.key;
                                                EXPECT_EQ(gtk_widget_get_sensitive(Child(w, b.key)), b.changeable) << b.key;
                                                EXPECT_EQ(Tooltip(w, b.key), b.tip) << b.key;
                                            }
                                            EXPECT_EQ(Tooltip(w, "lefthand"), "Point with the left hand.");
                                            EXPECT_EQ(PictureIdOf(Child(w, "pixmap")), 23000);
                                            EXPECT_EQ(PictureIdOf(Child(w, "lefthandpixmap")), 32200);
                                            EXPECT_EQ(gtk_grab_get_current(), w);
                                        }),
                                        Do([](GtkWidget *w) { Click(w, "cancel"); })});
    DoPrefsDialog();
    EXPECT_TRUE(driver.AllStepsRan());
}

TEST_F(PictureDialogs, PreferencesTakeTheChoicesOnOkOnly)
{
    // Every change the player can make: two boxes flipped, the other hand.
    const DialogStep change = Do([](GtkWidget *w) {
        Click(w, "flyingcards");
        Click(w, "autoplay");
        Click(w, "lefthand");
    });
    struct Case {
        const char *what;
        DialogStep end;
        std::vector<uint8_t> options;
    };
    const Case cases[] = {
        {"OK", Do([](GtkWidget *w) { Click(w, "ok"); }), {0, 1, 1, 1}},
        // The press must not open the size list that has the focus.
        {"Return", Do([](GtkWidget *w) {
             SendKey(w, GDK_KEY_Return, true);
             TapKey(w, GDK_KEY_Return);
         }),
         {0, 1, 1, 1}},
        {"Cancel", Do([](GtkWidget *w) { Click(w, "cancel"); }), {1, 1, 0, 0}},
        {"Escape", Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Escape); }), {1, 1, 0, 0}},
        {"closed", Do([](GtkWidget *w) { gtk_window_close(GTK_WINDOW(w)); }), {1, 1, 0, 0}},
    };
    for (const Case &c : cases) {
        ResetOptions();
        DialogDriver driver("PrefsDialog", {change, c.end});
        DoPrefsDialog();
        EXPECT_TRUE(driver.AllStepsRan()) << c.what;
        EXPECT_EQ(Options(), c.options) << c.what;
        EXPECT_EQ(gWindowSize, 7) << c.what;
    }
}

TEST_F(PictureDialogs, ChoosingTheHandAlreadyChosenKeepsIt)
{
    for (const uint8_t left : {1, 0}) {
        gLeftHanded = left;
        const char *chosen = left ? "lefthand" : "righthand";
        DialogDriver driver("PrefsDialog", {Do([chosen](GtkWidget *w) {
                                                Click(w, chosen);
                                                EXPECT_TRUE(Active(w, chosen));
                                                Click(w, "ok");
                                            })});
        DoPrefsDialog();
        EXPECT_TRUE(driver.AllStepsRan());
        EXPECT_EQ(gLeftHanded, left);
    }
}

// The help of the current game first; a topic row swaps header and screen
// and hides the game's title; a topic picture that is missing leaves an
// empty picture with one warning, however often it is asked for.
TEST_F(PictureDialogs, HelpTopicRowsSwapThePictures)
{
    CaptureLog log;
    struct Shown {
        int header, screen;
        bool title;
        bool operator==(const Shown &) const = default;
    };
    std::vector<Shown> shown;
    auto look = [&shown](GtkWidget *w) {
        shown.push_back({PictureIdOf(Child(w, "helptopic")), PictureIdOf(Child(w, "mainhelpscreen")),
                         gtk_widget_get_visible(Child(w, "gametitle")) != FALSE});
    };
    DialogDriver driver("HelpDialog", {Do([&](GtkWidget *w) {
                                           EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(w)), "Patience Help");
                                           EXPECT_EQ(Rows(w, "sHelpTopicList"), 3);
                                           EXPECT_EQ(PictureIdOf(Child(w, "banner")), 24502);
                                           EXPECT_EQ(PictureIdOf(Child(w, "gametitle")), 12012);
                                           look(w);
                                           SelectRow(w, "sHelpTopicList", 2);
                                           look(w);
                                           SelectRow(w, "sHelpTopicList", 1);
                                           look(w);
                                           SelectRow(w, "sHelpTopicList", 0);
                                           look(w);
                                           SelectRow(w, "sHelpTopicList", 1);
                                           TapKey(w, GDK_KEY_Escape); // does nothing here
                                       }),
                                       Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Return); })});
    DisplayHelp();
    EXPECT_TRUE(driver.AllStepsRan());
    const std::vector<Shown> expected = {
        {9601, 9013, true}, {9603, 9502, false}, {9602, 0, false}, {9601, 9013, true}};
    EXPECT_EQ(shown, expected);
    int warnings = 0;
    for (const std::string &line : log.Lines())
        warnings += line.find("9501") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(PictureDialogs, ChooseGameOkSetsTheChosenGameAfterRecordingTheDealLeft)
{
    std::vector<int> pictures;
    DialogDriver driver("ChooseGameDlg", {Do([&](GtkWidget *w) {
                                              EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(w)), "Pick a Game");
                                              EXPECT_EQ(Rows(w, "sChooseGameList"), 23);
                                              pictures.push_back(PictureIdOf(Child(w, "mainhelpscreen")));
                                              pictures.push_back(PictureIdOf(Child(w, "gametitle")));
                                              SelectRow(w, "sChooseGameList", 10);
                                              pictures.push_back(PictureIdOf(Child(w, "mainhelpscreen")));
                                              pictures.push_back(PictureIdOf(Child(w, "gametitle")));
                                              Click(w, "stats");
                                              TapKey(w, GDK_KEY_Return);
                                          })});
    EXPECT_EQ(GetGameChoice(), 1);
    EXPECT_TRUE(driver.AllStepsRan());
    EXPECT_EQ(pictures, (std::vector<int>{9013, 12012, 9011, 12010}));
    EXPECT_EQ(statsShown, std::vector<int16_t>{10}) << "the statistics of the chosen row";
    EXPECT_EQ(gGameChoice, 10);
    EXPECT_EQ(ann.Player().fGamesEnded[12], 1u) << "the deal left is recorded";
}

TEST_F(PictureDialogs, ChooseGameChangesNothingOnCancelOrWithNoRowChosen)
{
    const DialogStep noRow = Do([](GtkWidget *w) {
        gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(GTK_TREE_VIEW(Child(w, "sChooseGameList"))));
        Click(w, "stats");
    });
    struct Case {
        const char *what;
        std::vector<DialogStep> steps;
    };
    const Case cases[] = {
        {"Cancel", {Do([](GtkWidget *w) { SelectRow(w, "sChooseGameList", 10); }), Do([](GtkWidget *w) { Click(w, "cancel"); })}},
        {"Escape", {Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Escape); })}},
        {"closed", {Do([](GtkWidget *w) { gtk_window_close(GTK_WINDOW(w)); })}},
        {"OK with no row", {noRow, Do([](GtkWidget *w) { Click(w, "ok"); })}},
    };
    for (const Case &c : cases) {
        DialogDriver driver("ChooseGameDlg", c.steps);
        EXPECT_EQ(GetGameChoice(), 0) << c.what;
        EXPECT_TRUE(driver.AllStepsRan()) << c.what;
        EXPECT_EQ(gGameChoice, 12) << c.what;
        EXPECT_EQ(ann.Player().fGamesEnded[12], 0u) << c.what;
    }
    EXPECT_TRUE(statsShown.empty()) << "no statistics for no row";
}

// After a card was moved the player is asked first; a "no" opens nothing,
// a "yes" the game list, whose Cancel leaves the deal alone.
TEST_F(PictureDialogs, ChooseGameAsksBeforeAMovedDealIsLeft)
{
    gMovedACard = 1;
    struct Case {
        const char *what;
        bool giveUp;
        size_t listsShown;
    } cases[] = {{"declined", false, 0}, {"given up, then Cancel", true, 1}};
    for (const Case &c : cases) {
        DialogDriver question("AreYouSure", {Do([&c](GtkWidget *w) { Click(w, c.giveUp ? "ok" : "cancel"); })});
        size_t listsShown = 0;
        DialogDriver list("ChooseGameDlg", {Do([&listsShown](GtkWidget *w) {
                                                ++listsShown;
                                                Click(w, "cancel");
                                            })});
        ChooseGame();
        EXPECT_TRUE(question.AllStepsRan()) << c.what;
        EXPECT_EQ(listsShown, c.listsShown) << c.what;
        EXPECT_EQ(gGameChoice, 12) << c.what;
        EXPECT_EQ(ann.Player().fGamesEnded[12], 0u) << c.what;
    }
}

} // namespace
