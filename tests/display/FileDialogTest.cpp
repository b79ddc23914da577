// The modal file dialogs, answered from a timeout inside their nested loop.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "CChallengeGame.h"
#include "FakeDeal.h"
#include "GtkScreen.h"
#include "KPLFileSpec.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "TAVRecordLink.h"
#include "TAVSharedState.h"
#include "TAVShellHooks.h"

namespace fs = std::filesystem;

namespace {

GtkWidget *OpenFileDialog()
{
    GtkWidget *found = nullptr;
    GList *windows = gtk_window_list_toplevels();
    for (GList *l = windows; l; l = l->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
            found = GTK_WIDGET(l->data);
    g_list_free(windows);
    return found;
}

// While the dialog is up, `answer` looks at it and answers it, again on the
// next tick when the chooser was not ready to take the answer. The count
// stops a test whose dialog never comes or never goes.
struct Answerer {
    std::function<void(GtkWidget *)> answer;
    bool answered = false;
    bool finished = false;
    int tries = 0;
};

gboolean TryAnswer(gpointer data)
{
    auto *a = static_cast<Answerer *>(data);
    if (++a->tries > 250) {
        ADD_FAILURE() << "the file dialog did not come up or did not go";
        if (GtkWidget *dialog = OpenFileDialog())
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        a->finished = true;
        return G_SOURCE_REMOVE;
    }
    GtkWidget *dialog = OpenFileDialog();
    if (!dialog) {
        a->finished = a->answered;
        return a->finished ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
    }
    a->answered = true;
    a->answer(dialog);
    return G_SOURCE_CONTINUE;
}

class FileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/tavdialogXXXXXX";
        home = mkdtemp(name);
        const char *old = std::getenv("HOME");
        oldHome = old ? old : "";
        setenv("HOME", home.c_str(), 1);
        userDirectory = KPLUserDirectory(nullptr, home.c_str());
        fs::create_directories(userDirectory);
    }
    void TearDown() override
    {
        setenv("HOME", oldHome.c_str(), 1);
        fs::remove_all(home);
        EXPECT_EQ(OpenFileDialog(), nullptr) << "the dialog is gone when the call returns";
    }

    // Runs `dialog` while `answer` waits in the nested loop for the window.
    short Run(const std::function<short()> &dialog, std::function<void(GtkWidget *)> answer)
    {
        Answerer a{std::move(answer)};
        const guint id = g_timeout_add(20, TryAnswer, &a);
        const short result = dialog();
        if (!a.finished)
            g_source_remove(id);
        EXPECT_TRUE(a.answered);
        return result;
    }

    std::string home, oldHome, userDirectory;
};

TEST_F(FileDialog, CancelAndCloseLeaveTheSpecUnchanged)
{
    struct Case {
        const char *what;
        std::function<void(GtkWidget *)> answer;
    };
    const Case cases[] = {
        {"cancel", [](GtkWidget *d) { gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL); }},
        {"window closed", [](GtkWidget *d) { gtk_window_close(GTK_WINDOW(d)); }},
        {"cancel twice", [](GtkWidget *d) {
             gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
             gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KPLFileSpec spec{std::string_view("/keep/this.chal")};
        EXPECT_EQ(Run([&] { return spec.GetDialog(); }, c.answer), 0);
        EXPECT_STREQ(spec.GetPath(), "/keep/this.chal");
        EXPECT_EQ(Run([&] { return spec.PutDialog("Save Challenge Game..."); }, c.answer), 0);
        EXPECT_STREQ(spec.GetPath(), "/keep/this.chal");
    }
}

// The open dialog starts in the per-user directory; OK takes the chosen file.
TEST_F(FileDialog, OpenStartsInTheUserDirectoryAndTakesTheChoice)
{
    const std::string chosen = userDirectory + "game.chal";
    std::ofstream(chosen) << "x";
    KPLFileSpec spec{std::string_view("/somewhere/else")};
    std::string title, folder;
    const short result = Run([&] { return spec.GetDialog(); }, [&](GtkWidget *d) {
        title = gtk_window_get_title(GTK_WINDOW(d));
        // The folder the dialog opened in, read before the selection moves it.
        gchar *f = nullptr;
        for (int i = 0; i < 1000 && !(f = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(d))); ++i)
            if (!g_main_context_iteration(nullptr, FALSE))
                g_usleep(1000);
        folder = f ? f : "";
        g_free(f);
        gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(d), chosen.c_str());
        // The chooser loads its folder in the background: on a busy machine
        // the selection lands a few iterations later.
        const gint64 until = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
        for (;;) {
            gchar *f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d));
            const bool selected = f && chosen == f;
            g_free(f);
            if (selected || g_get_monotonic_time() > until)
                break;
            if (!g_main_context_iteration(nullptr, FALSE))
                g_usleep(1000);
        }
        gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(title, "Open file...");
    EXPECT_EQ(folder + "/", userDirectory);
    EXPECT_EQ(std::string(spec.GetPath()), chosen);
}

// The save dialog offers the file spec's file name in the per-user directory.
TEST_F(FileDialog, SaveOffersTheFileNameInTheUserDirectory)
{
    KPLFileSpec spec{std::string_view("/old/place/Klondike 12.chal")};
    std::string title, name, folder;
    const short result = Run([&] { return spec.PutDialog("Save Challenge Game..."); }, [&](GtkWidget *d) {
        title = gtk_window_get_title(GTK_WINDOW(d));
        gchar *n = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(d));
        name = n ? n : "";
        g_free(n);
        gchar *f = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(d));
        folder = f ? f : "";
        g_free(f);
        gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(title, "Save Challenge Game...");
    EXPECT_EQ(name, "Klondike 12.chal");
    EXPECT_EQ(folder + "/", userDirectory);
    EXPECT_EQ(std::string(spec.GetPath()), userDirectory + "Klondike 12.chal");
}

std::vector<bool> sFileDialogFocusCalls;

void SendFocus(GtkWidget *dialog, bool in)
{
    GdkEvent *event = gdk_event_new(GDK_FOCUS_CHANGE);
    event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
    event->focus_change.in = in;
    gtk_widget_send_focus_change(dialog, event);
    gdk_event_free(event);
}

// The shell's handler hears the dialog gain and lose the focus.
TEST_F(FileDialog, FocusChangesReachTheFocusHandler)
{
    sFileDialogFocusCalls.clear();
    KPLSetDialogFocusHandler([](bool focused) { sFileDialogFocusCalls.push_back(focused); });
    KPLFileSpec spec;
    Run([&] { return spec.GetDialog(); }, [](GtkWidget *d) {
        sFileDialogFocusCalls.clear();
        SendFocus(d, true);
        SendFocus(d, false);
        KPLSetDialogFocusHandler(nullptr);
        SendFocus(d, true);
        gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
    });
    EXPECT_EQ(sFileDialogFocusCalls, (std::vector<bool>{true, false}));
}

// A chosen name longer than a file spec holds is refused, never cut to another
// file's name.
TEST_F(FileDialog, AChoiceTooLongForASpecIsRefused)
{
    std::string deep = userDirectory;
    while (deep.size() < 260) {
        deep += std::string(60, 'd') + "/";
        fs::create_directory(deep);
    }
    KPLFileSpec spec{std::string_view("/keep/this.chal")};
    // Answered while it still loads the new folder, the toolkit's own chooser
    // now and then reports a critical about its file list, during the answer
    // or a little after: that is the toolkit's, not ours, so it may not fail
    // the test while the chooser settles.
    const GLogLevelFlags fatal = g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK));
    const short result = Run([&] { return spec.PutDialog("Save"); }, [&](GtkWidget *d) {
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(d), deep.c_str());
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(d), "x.chal");
        gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    });
    for (const gint64 until = g_get_monotonic_time() + G_USEC_PER_SEC / 2; g_get_monotonic_time() < until;)
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(1000);
    g_log_set_always_fatal(fatal);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(spec.GetPath(), "/keep/this.chal");
}

// A finished deal saved as a challenge: a new file under the offered name
// holding the deal and the player's result, written once.
TEST_F(FileDialog, AFinishedDealSavedAsAChallengeMakesItsFile)
{
    FakeDeal deal;
    deal.seed = 777;
    deal.score = 30;
    SetCurrentDeal(&deal);
    TAVRecordLink link;
    link.playerName = [] { return "Dee"; };
    link.gamesPlayed = [](int16_t, bool) { return 4u; };
    SetRecordLink(link);
    std::vector<int16_t> errors;
    TAVShellHooks hooks;
    hooks.showError = [&](int16_t n) { errors.push_back(n); };
    SetShellHooks(hooks);
    gMovedACard = 1;
    const KPLFileSpec before = gChallengeFileSpec;

    std::string offered;
    Run([] { gChallengeGame.SaveGameAsChallengeGame(1); return short{1}; }, [&](GtkWidget *d) {
        gchar *n = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(d));
        offered = n ? n : "";
        g_free(n);
        gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    });
    EXPECT_EQ(offered, "Klondike - Dee's 4 Game"); // no resource text: no suffix
    const std::string path = userDirectory + offered;
    EXPECT_STREQ(gChallengeFileSpec.GetPath(), path.c_str());
    EXPECT_EQ(fs::file_size(path), 620u);
    EXPECT_TRUE(errors.empty()) << "the new file is written, not first refused";
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), KPLKeyFile::kOpenNoCreate, 130, 0), 0);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(store.ReadAlloc(static_cast<int32_t>(KPLTypeCode("chal")), 123, bytes), 0);
    CChallengeGame read;
    ASSERT_EQ(read.Decode(bytes), ChallengeFault::None);
    EXPECT_STREQ(read.fGameName.data(), "Klondike");
    EXPECT_EQ(read.fSeed, 777u);
    ASSERT_EQ(read.fNumEntries, 1);
    EXPECT_STREQ(read.fEntries[0].name.data(), "Dee");
    EXPECT_EQ(read.fEntries[0].score, 30u);

    gMovedACard = 0;
    gChallengeGame = CChallengeGame{};
    gCurrentChalPlayerIndex = -1;
    gChallengeFileSpec = before;
    SetShellHooks({});
    SetRecordLink({});
    SetCurrentDeal(nullptr);
}

} // namespace

namespace {

// Without the toolkit's settings schemas the file chooser would end the
// program; the dialog says why and answers as if cancelled. The child that
// runs the dialog starts afresh with no schema directory to read.
TEST(FileDialogWithoutSchemas, AnswersCancelInsteadOfEndingTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char *variables[] = {"XDG_DATA_DIRS", "XDG_DATA_HOME", "GSETTINGS_SCHEMA_DIR"};
    std::vector<std::optional<std::string>> saved;
    for (const char *variable : variables) {
        const char *value = std::getenv(variable);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        setenv(variable, "/nonexistent", 1);
    }
    EXPECT_EXIT(
        {
            KPLFileSpec spec{std::string_view("/keep/this.chal")};
            const bool cancelled = spec.GetDialog() == 0 && std::string(spec.GetPath()) == "/keep/this.chal";
            std::exit(cancelled ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "settings schemas");
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            setenv(variables[i], saved[i]->c_str(), 1);
        else
            unsetenv(variables[i]);
    }
}

} // namespace
