// The player's dialogs at the largest window size with the program's own
// pictures: the time from the call until the dialog is on the screen with
// every picture loaded (and closed again), and the time from a size chosen
// in the preferences until the table is drawn again at that size on the
// screen. Needs a display at least 1460 pixels wide (run under Xvfb).
#include <chrono>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include "BenchTable.h"
#include "TAVHelpDialogs.h"
#include "TAVPrefsDialog.h"

namespace {
using Clock = std::chrono::steady_clock;

// Closes the dialog stored under `key` as soon as it is on the screen.
gboolean CloseWhenShown(gpointer key)
{
    GList *windows = gtk_window_list_toplevels();
    bool closed = false;
    for (GList *l = windows; l; l = l->next) {
        GtkWidget *w = GTK_WIDGET(l->data);
        if (gtk_widget_get_mapped(w) && g_object_get_data(G_OBJECT(w), static_cast<const char *>(key)) == w) {
            gtk_window_close(GTK_WINDOW(w));
            closed = true;
        }
    }
    g_list_free(windows);
    return closed ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

void OpenDialog(benchmark::State &state, const char *key, void (*open)())
{
    Table table(true);
    Deal deal;
    for (auto _ : state) {
        g_idle_add(CloseWhenShown, const_cast<char *>(key));
        const Clock::time_point began = Clock::now();
        open();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
        g_source_remove_by_user_data(const_cast<char *>(key));
    }
}

// From the size chosen until the whole table is drawn at it and on the screen.
void SizeChange(benchmark::State &state)
{
    Table table(true);
    Deal deal;
    int16_t item = 5;
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        WindowSizeChosen(item);
        while (gDoUpdateDraw != 0 || gtk_widget_get_allocated_width(table.window.drawingArea) != gWindowWidth)
            gtk_main_iteration();
        while (gtk_events_pending())
            gtk_main_iteration();
        gdk_display_sync(gdk_display_get_default());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
        item = item == 5 ? 6 : 5;
    }
}
} // namespace

int main(int argc, char **argv)
{
    bool display = false;
    if (!UseBuiltData(&display))
        return 1;
    if (!display) {
        std::fprintf(stderr, "the dialogs need a display\n");
        return 1;
    }
    const auto open = [](const char *name, const char *key, void (*dialog)()) {
        benchmark::RegisterBenchmark(name, OpenDialog, key, dialog)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    open("OpenPreferences", "PrefsDialog", DoPrefsDialog);
    open("OpenHelp", "HelpDialog", DisplayHelp);
    open("OpenChooseGame", "ChooseGameDlg", [] { GetGameChoice(); });
    benchmark::RegisterBenchmark("SizeChangeRedrawsTheTable", SizeChange)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
