// The background chooser in the program's own process: the tab and row it
// opens on, its preview, OK storing the selection with the tab's type, and
// Cancel, Escape and the window manager's close leaving the player's
// background, the grab and the dialog tick as they were before it opened.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "CBackgroundManager.h"
#include "CPlayer.h"
#include "DialogDriver.h"
#include "GtkScreen.h"
#include "KPLDialog.h"
#include "TableFixture.h"
#include "TAVBackground.h"
#include "TAVBackgroundChooser.h"
#include "TAVBackgrounds.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVPlayers.h"

namespace {

using namespace tabletest;
using gtkscreen::Pump;

// Colours the tests read back from the screen. The mark fills one corner pixel of the 16 x 16
// pattern 6001, so its place on screen tells a tiled preview from a stretched one; kOther fills
// the pictures whose look no test samples.
constexpr uint32_t kTileMark = 0xF0F000, kTile = 0x2040A0, kOther = 0x606060;
int sTicks = 0; // dialog ticks seen

// Fixture around one player and the global background manager. The pictures and texts are made
// once for the suite; the manager, gPlayer and the player are new for each test, and TearDown
// takes them down again whatever state the test stopped in.
class Chooser : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new PictureDir;
        dir->Picture(6001, 16, 16, [](int x, int y) { return x == 0 && y == 0 ? kTileMark : kTile; });
        dir->Solid(6002, 20, 20, kOther);
        dir->Solid(6006, 80, 40, kOther);
        dir->Solid(23000, 30, 30, kOther);
        dir->Solid(11000, 60, 20, kOther);
        dir->Solid(24001, 20, 20, kOther); // the error dialog's picture
        // Text ids with their contents, kept as strings so that one array holds both. The order of
        // the gradient lines gives the rows the tests select: Alpha is row 0 and Beta row 1 of
        // grad_list.
        const char *texts[][2] = {{"9775", "Choose a Background"}, {"9776", "Patterns"}, {"9777", "Gradients"},
                                  {"9778", "Pictures"}, {"9779", "Random"}, {"9780", "Random Gradient"},
                                  {"9781", "Random Pattern"}, {"9782", "Random Picture"},
                                  {"9783", "Random Any Type"}, {"10000", "2"},
                                  {"10001", "Alpha 0000 0000 0000 ffff 0000 0000"},
                                  {"10002", "Beta ffff ffff ffff 0000 0000 0000"}, {"100", "OK"}, {"101", "Cancel"},
                                  {"1015", "No background could be read."}};
        for (const auto &t : texts)
            dir->Text(static_cast<int16_t>(std::stoi(t[0])), t[1]);
        for (const char *dice : {"gradientdice", "patterndice", "picturedice", "allbackgroundsdice"})
            WriteXpm(dir->Path() + "/pixmaps/" + dice + ".xpm", 10, 10, [](int, int) { return kOther; });
        dir->Install();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    // The manager gets the addresses of the player's own type and name, not of copies made here,
    // so player must stay in place until TearDown has detached it.
    void SetUp() override
    {
        gBGManager.IBGManager();
        player.IPlayer("Tester");
        gPlayer = &player;
        gBGManager.SetPlayerBackground(&player.fBackgroundType, player.fBackgroundName.data());
    }
    // An ASSERT that fails leaves its test at once, perhaps with the chooser still up, so any such
    // window is closed here before the checks. The pump also lets a Cancel clicked on a test's
    // last line take effect. The manager lets go of the player's fields before it is freed.
    void TearDown() override
    {
        if (GtkWidget *w = FindDialog("back_window"))
            gtk_window_close(GTK_WINDOW(w));
        Pump(20);
        EXPECT_EQ(FindDialog("back_window"), nullptr);
        EXPECT_EQ(gtk_grab_get_current(), nullptr) << "no grab is left behind";
        EXPECT_FALSE(ChooserIsOpen());
        gBGManager.SetPlayerBackground(nullptr, nullptr);
        gPlayer = nullptr;
        gBGManager.FREE();
    }
    // The player's background, as the table was last painted with it.
    void Background(int16_t type, const char *name)
    {
        player.fBackgroundType = type;
        // Clearing the whole array first leaves no tail of a longer, earlier name. The copy checks
        // no length, so the name and its terminator must fit the array.
        std::memset(player.fBackgroundName.data(), 0, player.fBackgroundName.size());
        std::strcpy(player.fBackgroundName.data(), name);
        // Cleared so that a 1 seen after OK on the random tab cannot be left over from an earlier
        // case.
        gRandomBGIsValid = 0;
        gBGManager.OpenNamedBackground(type, name);
    }
    // The call returns with the chooser still up, so a test can drive the window step by step. The
    // result is null if no chooser appeared.
    GtkWidget *Open()
    {
        DoChooseBackgroundDialog();
        Pump(30);
        return FindDialog("back_window");
    }
    // A click on a tab: the notebook takes the focus, then shows the page.
    static void ShowTab(GtkWidget *w, int page)
    {
        // Pages count from 0: patterns, gradients, pictures, random. The background type is the
        // page plus one, so page 2 goes with kBGPicture.
        GtkWidget *book = Child(w, "notebook1");
        gtk_widget_grab_focus(book);
        gtk_notebook_set_current_page(GTK_NOTEBOOK(book), page);
    }
    static int Page(GtkWidget *w) { return gtk_notebook_get_current_page(GTK_NOTEBOOK(Child(w, "notebook1"))); }
    static int Selected(GtkWidget *w, const char *list)
    {
        GtkListBoxRow *row = gtk_list_box_get_selected_row(GTK_LIST_BOX(Child(w, list)));
        // -1 stands for no selected row, which no real index can equal.
        return row ? gtk_list_box_row_get_index(row) : -1;
    }
    // The row must exist: an index past the end yields a null row, and then nothing is selected.
    static void Select(GtkWidget *w, const char *list, int row)
    {
        GtkListBox *box = GTK_LIST_BOX(Child(w, list));
        gtk_list_box_select_row(box, gtk_list_box_get_row_at_index(box, row));
    }
    std::pair<int16_t, std::string> PlayerBackground() const
    {
        // The name is read up to its first zero byte, so the padding behind it never enters a
        // comparison.
        return {player.fBackgroundType, player.fBackgroundName.data()};
    }

    CPlayer player;
    static PictureDir *dir;
};

PictureDir *Chooser::dir = nullptr;

TEST_F(Chooser, OpensOnThePlayersTabAndRowWithItsPreview)
{
    // One case for each type, with the list and row that must be selected. Clubs & Spades is the
    // second of the two patterns, hence row 1; Random Any Type is the last of four choices, hence
    // row 3.
    struct Case {
        int16_t type;
        const char *name;
        const char *list;
        int row;
    } cases[] = {{kBGPattern, "Clubs & Spades", "patt_list", 1},
                 {kBGGradient, "Beta", "grad_list", 1},
                 {kBGPicture, "Clouds", "pic_list", 0},
                 {kBGRandom, "Random Any Type", "rand_list", 3}};
    for (const Case &c : cases) {
        Background(c.type, c.name);
        GtkWidget *w = Open();
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(Page(w), c.type - 1) << c.name;
        EXPECT_EQ(Selected(w, c.list), c.row) << c.name;
        EXPECT_EQ(ChooserSelection(), c.name);
        EXPECT_EQ(gtk_grab_get_current(), w) << "the chooser holds the grab";
        // A selection left in a second list would make it unclear which name OK stores, so the
        // other three must have none.
        for (const char *list : {"patt_list", "grad_list", "pic_list", "rand_list"}) {
            if (std::strcmp(list, c.list) != 0) {
                EXPECT_EQ(Selected(w, list), -1) << c.name << ": " << list;
            }
        }
        // A null at index 2 rules out a third pattern; a row at index 3 below shows that there are
        // at least four random choices.
        EXPECT_EQ(gtk_list_box_get_row_at_index(GTK_LIST_BOX(Child(w, "patt_list")), 2), nullptr)
            << "two patterns";
        EXPECT_NE(gtk_list_box_get_row_at_index(GTK_LIST_BOX(Child(w, "rand_list")), 3), nullptr)
            << "four random choices";
        // The chooser has to be gone before the next case, or FindDialog could return this one
        // again.
        gtk_button_clicked(GTK_BUTTON(Child(w, "cancel")));
        Pump(20);
    }
}

TEST_F(Chooser, ThePreviewTilesOnThePatternsTabAndStretchesElsewhere)
{
    Background(kBGPattern, "Pell #37");
    GtkWidget *w = Open();
    ASSERT_NE(w, nullptr);
    GtkWidget *preview = Child(w, "preview_area");
    Pump(30);
    // Tiles repeat every 16 pixels, so the mark shows at 0 and again at 16, while 17 is already
    // the second pixel of the next tile.
    EXPECT_EQ(gtkscreen::ScreenPixel(preview, 0, 0), kTileMark);
    EXPECT_EQ(gtkscreen::ScreenPixel(preview, 16, 16), kTileMark) << "tiled from the top-left";
    EXPECT_EQ(gtkscreen::ScreenPixel(preview, 17, 16), kTile);
    // Another tab keeps the selection and stretches the same picture.
    ShowTab(w, 2);
    Pump(30);
    EXPECT_EQ(ChooserType(), kBGPicture);
    EXPECT_EQ(ChooserSelection(), "Pell #37");
    // Stretched to 240 x 180, each source pixel covers 15 x 11.25. The mark then reaches to about
    // x 14 and y 10: (10, 10) lies inside it and (16, 16) outside.
    EXPECT_EQ(gtkscreen::ScreenPixel(preview, 16, 16), kTile) << "one 16 x 16 tile over 240 x 180";
    EXPECT_EQ(gtkscreen::ScreenPixel(preview, 10, 10), kTileMark);
    gtk_button_clicked(GTK_BUTTON(Child(w, "cancel")));
}

// OK looks the selected name up in the type of the tab on show; the table's
// repaint that follows looks up what was stored.
TEST_F(Chooser, OkStoresTheSelectionWithTheTypeOfTheTabOnShow)
{
    // The table is made small before the background view is created, and the old size is put back
    // at the end, after the views are disposed of.
    const int16_t width = gWindowWidth, height = gWindowHeight;
    gWindowWidth = 64;
    gWindowHeight = 48;
    ASSERT_EQ(CreateBackgroundOffView(), 0);
    gBackgroundOffView->Show();
    // A case selects a row in one list, then shows a tab that may belong to another. type and name
    // are what the player must hold after OK; openType is what the manager really opened. Alpha on
    // the patterns tab finds no such pattern and ends as Pell #37, while on the random tab the
    // name stays Alpha under kBGRandom and a gradient is opened.
    struct Case {
        const char *what;
        const char *list; // null: every row unselected
        int row;
        int tab;
        int16_t type;
        const char *name;
        int16_t openType;
    } cases[] = {
        {"a gradient on its tab", "grad_list", 0, 1, kBGGradient, "Alpha", kBGGradient},
        {"a random choice on its tab", "rand_list", 1, 3, kBGRandom, "Random Pattern", kBGPattern},
        {"no selection on the patterns tab", nullptr, 0, 0, kBGPattern, "Pell #37", kBGPattern},
        {"no selection on the pictures tab", nullptr, 0, 2, kBGPattern, "Pell #37", kBGPattern},
        {"a pattern on the pictures tab", "patt_list", 1, 2, kBGPattern, "Clubs & Spades", kBGPattern},
        {"a gradient on the patterns tab", "grad_list", 0, 0, kBGPattern, "Pell #37", kBGPattern},
        {"no selection on the random tab", nullptr, 0, 3, kBGRandom, "", kBGGradient},
        {"a gradient on the random tab", "grad_list", 0, 3, kBGRandom, "Alpha", kBGGradient},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects Clouds, so an OK that stored nothing would fail in every one.
        Background(kBGPicture, "Clouds");
        GtkWidget *w = Open();
        ASSERT_NE(w, nullptr);
        if (c.list) {
            const std::string list = c.list;
            // The list's own page comes up first for the selection; c.tab is shown only
            // afterwards, which is how the two can disagree.
            ShowTab(w, list == "patt_list" ? 0 : list == "grad_list" ? 1 : 3);
            Select(w, c.list, c.row);
        } else {
            // The chooser opened on Clouds, so the pictures list is the only one with a selection
            // to clear.
            gtk_list_box_unselect_all(GTK_LIST_BOX(Child(w, "pic_list")));
        }
        ShowTab(w, c.tab);
        Pump(10);
        gtk_button_clicked(GTK_BUTTON(Child(w, "ok")));
        Pump(20);
        EXPECT_EQ(FindDialog("back_window"), nullptr);
        EXPECT_EQ(PlayerBackground(), std::make_pair(c.type, std::string(c.name)));
        // For a random choice this differs from the stored type: Random Pattern is stored as
        // kBGRandom but opens a kBGPattern.
        EXPECT_EQ(gBGManager.fOpenType, c.openType);
        if (c.tab == 3) {
            EXPECT_EQ(gRandomBGIsValid, 1) << "the random tab draws a new pick";
        }
    }

    // Return is OK once pressed and released in the chooser.
    Background(kBGPattern, "Pell #37");
    GtkWidget *w = Open();
    ASSERT_NE(w, nullptr);
    ShowTab(w, 1);
    Select(w, "grad_list", 1);
    // The last argument false sends a release without a press. It comes before the full tap, while
    // the chooser must still be there to ignore it.
    SendKey(w, GDK_KEY_Return, false);
    Pump(10);
    EXPECT_EQ(FindDialog("back_window"), w) << "a release alone (of the key that opened it) does nothing";
    TapKey(w, GDK_KEY_Return);
    Pump(20);
    EXPECT_EQ(PlayerBackground(), std::make_pair(kBGGradient, std::string("Beta")));

    DisposeAllTheOffscreenStuff();
    gWindowWidth = width;
    gWindowHeight = height;
}

TEST_F(Chooser, CancelEscapeAndTheWindowManagersCloseChangeNothing)
{
    struct Case {
        const char *what;
        void (*close)(GtkWidget *);
    } cases[] = {
        {"Cancel", [](GtkWidget *w) { gtk_button_clicked(GTK_BUTTON(Child(w, "cancel"))); }},
        {"Escape", [](GtkWidget *w) { TapKey(w, GDK_KEY_Escape); }},
        {"close box", [](GtkWidget *w) { gtk_window_close(GTK_WINDOW(w)); }},
    };
    // The handler takes no argument and captures nothing, so it counts in a file-level variable.
    // It is removed at the end of the test.
    KPLSetDialogIdleHandler([] { ++sTicks; });
    for (const Case &c : cases) {
        Background(kBGGradient, "Beta");
        GtkWidget *w = Open();
        ASSERT_NE(w, nullptr) << c.what;
        const int before = sTicks;
        Pump(60);
        EXPECT_GT(sTicks, before) << c.what << ": the dialog tick runs while the chooser is open";
        // Moves the selection from Beta to Alpha, so there is a change to throw away; without it a
        // close that stored the selection would pass unnoticed.
        Select(w, "grad_list", 0);
        c.close(w);
        Pump(20);
        EXPECT_EQ(FindDialog("back_window"), nullptr) << c.what;
        EXPECT_EQ(gtk_grab_get_current(), nullptr) << c.what;
        EXPECT_EQ(PlayerBackground(), std::make_pair(kBGGradient, std::string("Beta"))) << c.what;
        // Counted only after the window is gone, so that ticks during the closing do not matter;
        // from here the count must stand still.
        const int after = sTicks;
        Pump(60);
        EXPECT_EQ(sTicks, after) << c.what << ": the tick went with the chooser";
    }
    KPLSetDialogIdleHandler(nullptr);
}

// Error 15 (no background could be read) is told once a run, not at every deal.
// Without a pattern there is no default to fall back on: an OK that finds
// nothing keeps the chooser open, and the player keeps the name chosen before.
TEST_F(Chooser, AnOkThatOpensNothingKeepsTheChooserOpen)
{
    // The two pattern files are away while the test runs.
    struct Away {
        // The destructor puts the files back even when an ASSERT ends the test early, and it runs
        // before TearDown.
        std::string pixmaps = dir->Path() + "/pixmaps/";
        Away()
        {
            for (const char *file : {"p6001.xpm", "p6002.xpm"})
                std::filesystem::rename(pixmaps + file, pixmaps + file + ".away");
        }
        ~Away()
        {
            for (const char *file : {"p6001.xpm", "p6002.xpm"})
                std::filesystem::rename(pixmaps + file + ".away", pixmaps + file);
        }
    } away;
    // SetUp initialised the manager while the pattern files were still there, so it is initialised
    // again without them. Having no pattern is reported as -1, not 0.
    gBGManager.IBGManager();
    ASSERT_EQ(gBGManager.GetNumberOfBackgrounds(kBGPattern), -1) << "no pattern";
    Background(kBGPicture, "Clouds");
    GtkWidget *w = Open();
    ASSERT_NE(w, nullptr);
    // With no row selected and the patterns tab on show, OK has neither a name to find nor a
    // pattern to fall back on.
    gtk_list_box_unselect_all(GTK_LIST_BOX(Child(w, "pic_list")));
    ShowTab(w, 0);
    Pump(10);
    gtk_button_clicked(GTK_BUTTON(Child(w, "ok")));
    Pump(20);
    EXPECT_EQ(FindDialog("back_window"), w);
    EXPECT_EQ(gtk_grab_get_current(), w);
    EXPECT_EQ(PlayerBackground(), std::make_pair(kBGPattern, std::string("Clouds")))
        << "the tab's type is taken before the open, the name only after it";
    gtk_button_clicked(GTK_BUTTON(Child(w, "cancel")));
    Pump(20);
}

TEST_F(Chooser, ABackgroundErrorIsToldOnce)
{
    gBGError = 15;
    std::string message;
    {
        // The driver must exist before CheckBGError, since its step answers the dialog during that
        // call. The label's text is copied out in the step, because the click on OK ends the
        // dialog. The block retires this driver before the next one is made.
        DialogDriver driver("ErrorDialog", {Do([&](GtkWidget *w) {
                                message = LabelOf(Child(w, "message"));
                                gtk_button_clicked(GTK_BUTTON(Child(w, "ok")));
                            })});
        CheckBGError();
        EXPECT_TRUE(driver.AllStepsRan());
    }
    EXPECT_EQ(message, "No background could be read.");
    // The error is not set again here. This driver would click OK if a second dialog came up, and
    // its count of steps would show it.
    DialogDriver again("ErrorDialog", {Do([](GtkWidget *w) { gtk_button_clicked(GTK_BUTTON(Child(w, "ok"))); })});
    CheckBGError();
    EXPECT_EQ(again.StepsRun(), 0u);
    // The error is global, so it is cleared for the tests that follow.
    gBGError = 0;
}

} // namespace
