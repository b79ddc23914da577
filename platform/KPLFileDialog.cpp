// The two modal file dialogs of KPLFileSpec.
#include <cstring>
#include <string>

#include <gtk/gtk.h>

#include "KPLDialogHandlers.h"
#include "KPLFileSpec.h"
#include "KPLLog.h"
#include "KPLModuleGuard.h"

namespace {

KPLDialogFocusHandler sFocusHandler = nullptr;

// Lives on the stack of RunFileDialog and is shared by the signal handlers below for the length of
// one nested loop.
struct DialogRun {
    short result = 0;
    bool running = true;
};

void EndRun(DialogRun *run)
{
    // Several signals can arrive for one dialog, such as a response and then "destroy". A second
    // gtk_main_quit would end the loop outside this one, so only the first call quits.
    if (run->running) {
        run->running = false;
        gtk_main_quit();
    }
}

// Every way out (OK, Cancel, the window manager's close) answers here once.
void Responded(GtkDialog *, gint response, gpointer data)
{
    auto *run = static_cast<DialogRun *>(data);
    // Only an accepted dialog sets the result; Cancel and any other response leave it 0.
    if (run->running && response == GTK_RESPONSE_ACCEPT)
        run->result = 1;
    EndRun(run);
}

// The window manager's close ends the dialog like Cancel; the window is
// destroyed after the loop, like every other way out.
gboolean Deleted(GtkWidget *, GdkEvent *, gpointer data)
{
    EndRun(static_cast<DialogRun *>(data));
    // TRUE stops the default handling, which would destroy the window while RunFileDialog still
    // uses it.
    return TRUE;
}

// Covers a window destroyed from elsewhere; without this the nested loop would go on with no
// dialog to end it.
void Destroyed(GtkWidget *, gpointer data)
{
    EndRun(static_cast<DialogRun *>(data));
}

// The program's main window: the active top-level, else the first shown one.
GtkWindow *MainWindow(GtkWidget *except)
{
    GList *windows = gtk_window_list_toplevels();
    GtkWindow *found = nullptr;
    for (GList *l = windows; l; l = l->next) {
        GtkWindow *w = GTK_WINDOW(l->data);
        if (GTK_WIDGET(w) == except || GTK_IS_DIALOG(w) ||
            gtk_window_get_window_type(w) != GTK_WINDOW_TOPLEVEL ||
            !gtk_widget_get_visible(GTK_WIDGET(w)))
            continue;
        if (gtk_window_is_active(w)) {
            found = w;
            break;
        }
        // Remembered as the fallback while the search for an active window goes on.
        if (!found)
            found = w;
    }
    g_list_free(windows);
    return found;
}

// Owns the dialog window: destroyed (which also ends its grab) and released
// on every path out.
class DialogWindow {
public:
    // The extra reference keeps the object valid for the destructor even if the window was already
    // destroyed.
    explicit DialogWindow(GtkWidget *w) : fWidget(GTK_WIDGET(g_object_ref_sink(w))) {}
    ~DialogWindow()
    {
        gtk_widget_destroy(fWidget);
        g_object_unref(fWidget);
    }
    DialogWindow(const DialogWindow &) = delete;
    DialogWindow &operator=(const DialogWindow &) = delete;
    GtkWidget *Get() const { return fWidget; }

private:
    GtkWidget *fWidget;
};

// Runs a file chooser in a nested main loop. `folder` (when not empty) is the
// folder it opens in, `name` (when not empty) the preset file name.
short RunFileDialog(const char *title, GtkFileChooserAction action, const std::string &folder,
                    const std::string &name, KPLFileSpec &spec)
{
    const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
    // Must come before the chooser is created: GLib ends the whole program when a settings schema
    // is missing.
    if (!KPLFileChooserAvailable()) {
        KPLLog(KPLLogLevel::kWarning, "The file dialog cannot open: the toolkit's settings schemas "
                  "(org.gtk.Settings.FileChooser) are not installed");
        return 0;
    }
    DialogWindow dialog(gtk_file_chooser_dialog_new(
        title, nullptr, action, "_Cancel", GTK_RESPONSE_CANCEL, saving ? "_Save" : "_Open",
        GTK_RESPONSE_ACCEPT, nullptr));
    GtkWidget *window = dialog.Get();
    GtkFileChooser *chooser = GTK_FILE_CHOOSER(window);

    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    if (GtkWindow *parent = MainWindow(window))
        gtk_window_set_transient_for(GTK_WINDOW(window), parent);
    gtk_dialog_set_default_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
    // The chooser itself asks about an existing file, so an accepted response means the user
    // agreed to replace it.
    if (saving)
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!folder.empty())
        gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    if (!name.empty()) {
        // A name to save under need not exist yet and is only a suggestion; for opening, the name
        // must be the path of an existing file.
        if (saving)
            gtk_file_chooser_set_current_name(chooser, name.c_str());
        else
            gtk_file_chooser_set_filename(chooser, name.c_str());
    }

    DialogRun run;
    g_signal_connect(window, "focus-in-event", G_CALLBACK(KPLDialogFocusChanged), nullptr);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(KPLDialogFocusChanged), nullptr);
    g_signal_connect(window, "response", G_CALLBACK(Responded), &run);
    g_signal_connect(window, "delete-event", G_CALLBACK(Deleted), &run);
    g_signal_connect(window, "destroy", G_CALLBACK(Destroyed), &run);

    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_widget_show(window);
    // Blocks here, still handling events, until EndRun quits this loop.
    gtk_main();

    short result = 0;
    if (run.result == 1) {
        // Null when the choice has no local path. The string belongs to the caller.
        gchar *chosen = gtk_file_chooser_get_filename(chooser);
        if (!chosen) {
            KPLLog(KPLLogLevel::kWarning, "The file dialog chose no local file");
        } else if (std::strlen(chosen) >= kKPLPathSize) {
            // The size includes the terminating zero, so the longest name accepted is one
            // character shorter.
            KPLLog(KPLLogLevel::kWarning, "The chosen file name is longer than %zu characters", kKPLPathSize - 1);
        } else {
            spec.SetFileName(chosen);
            result = 1;
        }
        g_free(chosen);
    }
    // `dialog` was declared before `run` and so is destroyed after it. Its "destroy" signal would
    // otherwise reach Destroyed with a pointer to a `run` that is gone.
    g_signal_handlers_disconnect_by_data(window, &run);
    return result;
}

bool HaveDisplay()
{
    if (gdk_display_get_default())
        return true;
    KPLLog(KPLLogLevel::kWarning, "No display for the file dialog");
    return false;
}

} // namespace

void KPLSetDialogFocusHandler(KPLDialogFocusHandler handler)
{
    sFocusHandler = handler;
}

gboolean KPLDialogFocusChanged(GtkWidget *, GdkEventFocus *event, gpointer)
{
    if (sFocusHandler)
        sFocusHandler(event->in != 0);
    // FALSE lets the toolkit go on with its own focus handling.
    return FALSE;
}

void KPLSettleEvents()
{
    // The limit keeps a steady stream of events from holding the caller here.
    for (int i = 0; i < 100 && gtk_events_pending(); ++i)
        gtk_main_iteration_do(FALSE);
}

KPLDialogFocusHandler KPLGetDialogFocusHandler()
{
    return sFocusHandler;
}

short KPLFileSpec::GetDialog()
{
    if (!HaveDisplay())
        return 0;
    // A default-constructed spec holds the user directory, which is where the dialog opens.
    KPLFileSpec userDirectory;
    short result = RunFileDialog("Open file...", GTK_FILE_CHOOSER_ACTION_OPEN,
                                 userDirectory.GetPath(), {}, *this);
    // Runs after RunFileDialog has destroyed its window, so the toolkit can take it off the
    // screen.
    KPLSettleEvents();
    return result;
}

short KPLFileSpec::PutDialog(const char *title)
{
    if (!HaveDisplay())
        return 0;
    std::string path = GetPath();
    std::string folder, name = path;
    // Only the last part of the path is suggested, in the user directory: "/a/b.sav" gives the
    // name "b.sav". A path without a slash is the name as a whole, and no folder is set.
    if (auto slash = path.rfind('/'); slash != std::string::npos) {
        folder = KPLFileSpec().GetPath();
        name = path.substr(slash + 1);
    }
    short result = RunFileDialog(title ? title : "", GTK_FILE_CHOOSER_ACTION_SAVE, folder, name, *this);
    KPLSettleEvents();
    return result;
}
