// The dialog kit and the message dialogs on a real X server: answered by
// released keys, buttons and the window manager's close from inside their
// nested loops.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "DialogDriver.h"
#include "DialogTestData.h"
#include "GtkScreen.h"
#include "KPLDialog.h"
#include "KPLToolkit.h"
#include "KPLWindow.h"
#include "TAVDialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

// A step that waits until `ms` have passed since it was first tried.
DialogStep After(int ms)
{
    return [ms, start = std::optional<Clock::time_point>()](GtkWidget *) mutable {
        if (!start)
            start = Clock::now();
        return Clock::now() - *start >= std::chrono::milliseconds(ms);
    };
}

class Dialogs : public ::testing::Test {
protected:
    void TearDown() override
    {
        KPLSetDialogIdleHandler(nullptr);
        for (const char *key : {"AreYouSure", "ErrorDialog", "ImageDialog", "Kit"})
            EXPECT_EQ(FindDialog(key), nullptr) << key << " is gone when the call returns";
        EXPECT_EQ(gtk_grab_get_current(), nullptr) << "no grab is left behind";
    }
    DialogTestData data;
};

// Every way out of a confirmation and what it answers.
TEST_F(Dialogs, AConfirmationAnswersByKeysButtonsAndClosing)
{
    struct Case {
        const char *what;
        std::vector<DialogStep> steps;
        uint8_t answer;
    };
    const Case cases[] = {
        {"Return", {Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Return); })}, 1},
        {"Escape", {Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Escape); })}, 0},
        {"OK button", {Do([](GtkWidget *w) { gtk_button_clicked(GTK_BUTTON(Child(w, "ok"))); })}, 1},
        {"Cancel button", {Do([](GtkWidget *w) { gtk_button_clicked(GTK_BUTTON(Child(w, "cancel"))); })}, 0},
        {"window closed", {Do([](GtkWidget *w) { gtk_window_close(GTK_WINDOW(w)); })}, 0},
        {"other keys do nothing",
         {Do([](GtkWidget *w) { TapKey(w, GDK_KEY_a); }), Do([](GtkWidget *w) { TapKey(w, GDK_KEY_space); }),
          Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Escape); })},
         0},
        // The toolkit would activate a focused OK button on these presses
        // (a quarter of a second later at the latest).
        {"presses do nothing",
         {Do([](GtkWidget *w) { SendKey(w, GDK_KEY_Return, true); }),
          Do([](GtkWidget *w) { SendKey(w, GDK_KEY_space, true); }), After(400),
          Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Escape); })},
         0},
        // The release of the key that opened the dialog from a menu.
        {"a release without its press",
         {Do([](GtkWidget *w) { SendKey(w, GDK_KEY_Return, false); }),
          Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Escape); })},
         0},
        {"OK, then Escape in the same tick",
         {Do([](GtkWidget *w) {
             TapKey(w, GDK_KEY_Return);
             TapKey(w, GDK_KEY_Escape);
         })},
         1},
    };
    for (const Case &c : cases) {
        DialogDriver driver("AreYouSure", c.steps);
        EXPECT_EQ(AreYouSureDialog(24002, "Give Up?", "Give up this deal?"), c.answer) << c.what;
        EXPECT_TRUE(driver.AllStepsRan()) << c.what << ": closed after " << driver.StepsRun() << " steps";
    }
}

TEST_F(Dialogs, AConfirmationIsBuiltModalWithUnfocusableButtons)
{
    KPLWindow main;
    main.Init(0);
    ASSERT_NE(main.window, nullptr);
    gtk_widget_show(main.window);

    bool checked = false;
    DialogDriver driver("AreYouSure", {Do([&](GtkWidget *w) {
        checked = true;
        EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(w)), std::string("Give Up?"));
        EXPECT_EQ(LabelOf(Child(w, "message")), "Give up this deal?");
        EXPECT_EQ(PictureIdOf(Child(w, "pixmap")), 24002);
        EXPECT_EQ(LabelOf(gtk_bin_get_child(GTK_BIN(Child(w, "ok")))), "OK");
        EXPECT_EQ(LabelOf(gtk_bin_get_child(GTK_BIN(Child(w, "cancel")))), "Dismiss");
        for (const char *key : {"ok", "cancel"}) {
            EXPECT_FALSE(gtk_widget_get_can_focus(Child(w, key))) << key;
            EXPECT_FALSE(gtk_widget_is_focus(Child(w, key))) << key;
        }
        EXPECT_EQ(gtk_grab_get_current(), w);
        EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(w)), GTK_WINDOW(main.window));
        EXPECT_EQ(gtk_container_get_border_width(GTK_CONTAINER(w)), 10u);
        EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(w)));
        // The grab brings a key released over the main window to the dialog.
        TapKey(main.window, GDK_KEY_Return);
    })});
    EXPECT_EQ(AreYouSure(11000, 1), 1);
    EXPECT_TRUE(checked);
    gtk_widget_destroy(main.window);
}

TEST_F(Dialogs, AConfirmationWithoutPictureIsOneBox)
{
    DialogDriver driver("AreYouSure", {Do([](GtkWidget *w) {
        EXPECT_EQ(Child(w, "pixmap"), nullptr);
        EXPECT_EQ(Child(w, "hbox1"), nullptr);
        GtkWidget *box = Child(w, "vbox1");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(gtk_widget_get_parent(box), w);
        EXPECT_EQ(gtk_box_get_spacing(GTK_BOX(box)), 10);
        EXPECT_EQ(gtk_widget_get_parent(Child(w, "message")), box);
        TapKey(w, GDK_KEY_Return);
    })});
    EXPECT_EQ(AreYouSureDialog(0, "Where are the cards?", "Look on the disc?"), 1);
    EXPECT_TRUE(driver.AllStepsRan());
}

// The cheat questions of games with no cheat answer no even to OK.
TEST_F(Dialogs, QuestionsOfTheTableShowTheirTexts)
{
    struct Case {
        int16_t id;
        const char *title, *message;
        int picture;
        uint8_t answer;
    };
    const Case cases[] = {
        {11000, "Give Up?", "Give up this deal?", 24002, 1},
        {11005, "Quit?", "Quit now?", 24002, 1},
        {11100, "No Cheating Here", "Accordion has no cheat.", 24005, 0},
        {11114, "No Cheating Here", "Poker Squares has no cheat.", 24005, 0},
        {11112, "Cheat?", "The stock turns one card.", 24005, 1},
    };
    for (const Case &c : cases) {
        std::string title, message;
        int picture = -1;
        DialogDriver driver("AreYouSure", {Do([&](GtkWidget *w) {
            title = gtk_window_get_title(GTK_WINDOW(w));
            message = LabelOf(Child(w, "message"));
            picture = PictureIdOf(Child(w, "pixmap"));
            gtk_button_clicked(GTK_BUTTON(Child(w, "ok")));
        })});
        EXPECT_EQ(AreYouSure(c.id, 0), c.answer) << c.id;
        EXPECT_EQ(title, c.title) << c.id;
        EXPECT_EQ(message, c.message) << c.id;
        EXPECT_EQ(picture, c.picture) << c.id;
    }
}

TEST_F(Dialogs, AnErrorClosesOnReturnOrOKButNotEscape)
{
    RecordedSounds recorded(1);
    struct Case {
        const char *what;
        DialogStep close;
    };
    const Case cases[] = {
        {"Return", Do([](GtkWidget *w) { TapKey(w, GDK_KEY_Return); })},
        {"OK", Do([](GtkWidget *w) { gtk_button_clicked(GTK_BUTTON(Child(w, "ok"))); })},
        {"window closed", Do([](GtkWidget *w) { gtk_window_close(GTK_WINDOW(w)); })},
    };
    for (const Case &c : cases) {
        std::string title, message;
        DialogDriver driver("ErrorDialog", {Do([&](GtkWidget *w) {
                                                title = gtk_window_get_title(GTK_WINDOW(w));
                                                message = LabelOf(Child(w, "message"));
                                                EXPECT_EQ(PictureIdOf(Child(w, "pixmap")), 24001);
                                                EXPECT_FALSE(gtk_widget_get_can_focus(Child(w, "ok")));
                                                TapKey(w, GDK_KEY_Escape);
                                            }),
                                            c.close});
        DoMyError(7);
        EXPECT_TRUE(driver.AllStepsRan()) << c.what << ": Escape closed it";
        EXPECT_EQ(title, "Something Went Wrong");
        EXPECT_EQ(message, "The preferences were remade.");
    }
    EXPECT_EQ(recorded.sounds, std::vector<int16_t>(3, 14500));
}

// Nothing closes a delayed pop-up before its time; then a click, Return or
// Escape. Other keys do nothing.
TEST_F(Dialogs, APictureClosesOnClickReturnOrEscapeAfterItsDelay)
{
    enum How { kClick, kReturn, kEscape };
    struct Case {
        uint32_t delayMs;
        int16_t titleId;
        const char *title;
        How how;
    };
    const Case cases[] = {
        {0, 102, "Patience Test", kClick},
        {0, 9799, "Patience Test", kReturn},  // no such text: text 102
        {0, 102, "Patience Test", kEscape},
        {600, 9710, "Give Up?", kClick},
        {600, 9710, "Give Up?", kReturn},
        {600, 9710, "Give Up?", kEscape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delayMs << ", way out " << c.how);
        const auto start = Clock::now();
        Clock::time_point shown;
        std::string title;
        GtkWindowType kind = GTK_WINDOW_TOPLEVEL;
        auto close = [&](GtkWidget *w) {
            if (c.how == kClick)
                ReleaseButton(Child(w, "eventbox"));
            else
                TapKey(w, c.how == kReturn ? GDK_KEY_Return : GDK_KEY_Escape);
        };
        std::vector<DialogStep> steps{Do([&](GtkWidget *w) {
            shown = Clock::now();
            title = gtk_window_get_title(GTK_WINDOW(w));
            kind = gtk_window_get_window_type(GTK_WINDOW(w));
            EXPECT_EQ(PictureIdOf(Child(w, "pixmap")), 32100);
            TapKey(w, GDK_KEY_a);
        })};
        if (c.delayMs > 0)
            steps.push_back(Do(close)); // too early: nothing happens
        // The delay runs from the showing, which the first step follows. On a
        // busy machine a stalled loop finds its end and this step due in the
        // same turn and may run this step first: what is due runs before the
        // close.
        steps.push_back([&](GtkWidget *w) {
            if (Clock::now() - shown < std::chrono::milliseconds(c.delayMs + 50))
                return false;
            KPLHandlePendingEvents();
            close(w);
            return true;
        });
        DialogDriver driver("ImageDialog", steps);
        ShowImageDialog(32100, c.titleId, c.delayMs);
        EXPECT_TRUE(driver.AllStepsRan()) << "closed after " << driver.StepsRun() << " steps";
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(c.delayMs));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(kind, c.delayMs ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    }
}

// A dialog opened inside another's loop ends only its own loop.
TEST_F(Dialogs, DialogsNest)
{
    bool outerStillUp = false;
    DialogDriver outer("AreYouSure", {Do([&](GtkWidget *) {
                                          DialogDriver inner("ErrorDialog", {Do([](GtkWidget *w) {
                                              EXPECT_EQ(gtk_grab_get_current(), w);
                                              TapKey(w, GDK_KEY_Return);
                                          })});
                                          DisplayOkDialog(24001, "Inner", "inner message");
                                          EXPECT_TRUE(inner.AllStepsRan());
                                          outerStillUp = FindDialog("AreYouSure") != nullptr;
                                      }),
                                      Do([](GtkWidget *w) {
                                          EXPECT_EQ(gtk_grab_get_current(), w);
                                          TapKey(w, GDK_KEY_Return);
                                      })});
    EXPECT_EQ(AreYouSureDialog(24002, "Outer", "outer message"), 1);
    EXPECT_TRUE(outerStillUp);
    EXPECT_TRUE(outer.AllStepsRan());
}

int sIdleCalls = 0;
std::vector<bool> sDialogFocusCalls;

// The music step comes every 50 ms, not as a busy idle, and the focus
// changes reach the shell's handler.
TEST_F(Dialogs, TheDialogTickAndFocusHandlers)
{
    sIdleCalls = 0;
    sDialogFocusCalls.clear();
    KPLSetDialogIdleHandler([] { ++sIdleCalls; });
    KPLSetDialogFocusHandler([](bool in) { sDialogFocusCalls.push_back(in); });
    const auto start = Clock::now();
    // Up until the step has come ten times (half a second), or for 3 s from
    // the showing: a starved loop can take longer than any fixed wait for a
    // few turns.
    std::optional<Clock::time_point> shown;
    DialogDriver driver("AreYouSure", {[&](GtkWidget *w) {
        if (!shown)
            shown = Clock::now();
        if (sIdleCalls < 10 && Clock::now() - *shown < std::chrono::seconds(3))
            return false;
        for (bool in : {true, false}) {
            GdkEvent *event = gdk_event_new(GDK_FOCUS_CHANGE);
            event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(w)));
            event->focus_change.in = in;
            gtk_widget_send_focus_change(w, event);
            gdk_event_free(event);
        }
        TapKey(w, GDK_KEY_Escape);
        return true;
    }});
    EXPECT_EQ(AreYouSureDialog(0, "Tick", "tick"), 0);
    const int elapsedMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    EXPECT_GE(sIdleCalls, 2) << "the music step keeps coming"; // a loaded machine delays timeouts
    EXPECT_LE(sIdleCalls, elapsedMs / 50 + 1) << "no busy idle";
    KPLSetDialogFocusHandler(nullptr);
    ASSERT_GE(sDialogFocusCalls.size(), 2u);
    EXPECT_EQ(std::vector<bool>(sDialogFocusCalls.end() - 2, sDialogFocusCalls.end()), (std::vector<bool>{true, false}));
}

int32_t sFlag = 0;

// The kit's own pieces: a check box flips its flag, a custom button runs
// its action and Quit ends the loop with OK.
TEST_F(Dialogs, KitCheckBoxesAndCustomButtons)
{
    sFlag = 0;
    KPLDialog d("Kit");
    ASSERT_TRUE(d.IsOpen());
    d.AddBox("vbox", {.parent = "Kit"}, true, 0);
    d.AddCheckButton("check", {.parent = "vbox"}, "Voice", &sFlag);
    int clicks = 0;
    d.AddButton("apply", {.parent = "vbox"}, "Apply", [&] {
        ++clicks;
        d.Quit(true);
    });
    d.AddLabel("nowhere", {.parent = "no such box"}, "lost"); // warned about, not added
    EXPECT_EQ(d.Widget("nowhere"), nullptr);
    DialogDriver driver("Kit", {Do([](GtkWidget *w) {
                                    GtkWidget *check = Child(w, "check");
                                    EXPECT_FALSE(gtk_widget_get_can_focus(check));
                                    gtk_button_clicked(GTK_BUTTON(check));
                                    EXPECT_EQ(sFlag, 1);
                                    gtk_button_clicked(GTK_BUTTON(check));
                                    EXPECT_EQ(sFlag, 0);
                                    gtk_button_clicked(GTK_BUTTON(check));
                                }),
                                Do([](GtkWidget *w) { gtk_button_clicked(GTK_BUTTON(Child(w, "apply"))); })});
    EXPECT_EQ(d.RunModal(), 1);
    EXPECT_EQ(sFlag, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(d.IsOpen());
}

// Every kind of list is filled, selected and followed alike; a list of
// several selected rows follows its cursor, not a selection made in code.
TEST_F(Dialogs, ListsOfEveryKindFillSelectAndReportAlike)
{
    const KPLList table{.columns = {{}}};
    const KPLList songs{.columns = {{}, {.kind = KPLListColumnKind::kTextColor, .title = "", .widthPercent = -1}},
                        .multiple = true};
    const KPLList pictures{.columns = {{.kind = KPLListColumnKind::kPicture, .title = "", .widthPercent = -1}, {}},
                           .pictureWidth = 8,
                           .pictureHeight = 8};
    struct Case {
        const char *what;
        const KPLList &list;
        std::vector<int> reported; // by OnSelect for Select(2) then Select(-1)
    };
    const Case cases[] = {
        {"table", table, {2, -1}},
        {"several selected", songs, {}},
        {"pictures", pictures, {2, -1}},
    };
    const KPLColor red{65535, 0, 0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KPLDialog d("Kit");
        ASSERT_TRUE(d.IsOpen());
        d.AddBox("vbox", {.parent = "Kit"}, true, 0);
        d.AddList("list", {.parent = "vbox"}, c.list);
        std::vector<int> reported;
        d.OnSelect("list", [&](int row) { reported.push_back(row); });
        d.AppendRow("list", {.texts = {"a"}});
        d.AppendRow("list", {.texts = {"c"}, .color = &red});
        d.InsertRow("list", 1, {.texts = {"b"}});
        d.InsertRow("list", 99, {.texts = {"d"}});
        EXPECT_EQ(d.ListRows("list"), (std::vector<std::string>{"a", "b", "c", "d"}));
        d.Select("list", 1);
        reported.clear();
        d.Select("list", 2);
        EXPECT_EQ(d.Selected("list"), std::vector<int>{2}) << "a row is selected alone";
        d.Select("list", -1);
        EXPECT_TRUE(d.Selected("list").empty());
        EXPECT_EQ(reported, c.reported);
        d.RemoveRow("list", 0);
        d.RemoveRow("list", 9);
        EXPECT_EQ(d.ListRows("list"), (std::vector<std::string>{"b", "c", "d"}));
    }
}

// A dialog asked for a child it does not have says so loudly.
TEST(DialogsDeathTest, AMissingChildOfALiveDialogIsACritical)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
            KPLDialog d("Kit");
            d.Select("no such list", 0);
        },
        "Kit has no GtkWidget under the key no such list");
}

TEST(DialogsDeathTest, APictureThatCannotBeLoadedEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DialogTestData data;
    EXPECT_DEATH(AreYouSureDialog(4321, "t", "m"), "Couldn't create pixmap");
    EXPECT_DEATH(DisplayOkDialog(4321, "t", "m"), "Couldn't create pixmap");
}

} // namespace
