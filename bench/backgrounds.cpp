// The table background painted at the largest window (size 7) as a pattern,
// a gradient and a picture; the catalogue built and recorded as at start-up;
// and, with a display, the background chooser opened with all its swatches.
//
//   build/bench/bench_backgrounds     (DISPLAY set for the chooser)
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include "BuiltData.h"
#include "CBackgroundManager.h"
#include "CPlayer.h"
#include "KPLKeyFile.h"
#include "KPLResourceDB.h"
#include "KPLWindow.h"
#include "TAVBackground.h"
#include "TAVBackgrounds.h"
#include "TAVCardImages.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVPlayers.h"
#include "TAVPreferences.h"
#include "TAVWindowSizes.h"
#include "vexa_paths.h"

namespace {

// A repaint (the view keeps the picture it read), or with `first` the first
// painting of a new view, which reads the picture file.
void PaintBackground(benchmark::State &state, int16_t type, const char *name, bool first)
{
    gWindowSize = 7;
    SetWindowSizeGlobals();
    SetUpColors();
    gBGManager.IBGManager();
    int16_t playerType = type;
    char playerName[256] = {};
    std::strncpy(playerName, name, sizeof playerName - 1);
    gBGManager.SetPlayerBackground(&playerType, playerName);
    if (CreateBackgroundOffView() != 0) {
        state.SkipWithError("no background view");
        return;
    }
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            DisposeAllTheOffscreenStuff();
            CreateBackgroundOffView();
            state.ResumeTiming();
        }
        gBackgroundOffView->Draw();
        benchmark::DoNotOptimize(gBackgroundOffView->Pixels());
    }
    if (playerType != type)
        state.SkipWithError("the background did not open");
    DisposeAllTheOffscreenStuff();
    gBGManager.SetPlayerBackground(nullptr, nullptr);
    gBGManager.FREE();
}

// The catalogue as start-up builds it, with its three records and the
// 'pref' record that counts them written to a store.
void BuildAndRecordCatalogue(benchmark::State &state)
{
    const std::string path = std::filesystem::temp_directory_path() / ("tav-bench-" + std::to_string(getpid()));
    if (gDatabaseFile.Open(path.c_str(), KPLKeyFile::kOpenWritable, 0, 64) != 0) {
        state.SkipWithError("no store");
        return;
    }
    gPrefsData = std::make_unique<TAVPrefsRecord>();
    for (auto _ : state)
        InitBackgrounds();
    gPrefsData.reset();
    gDatabaseFile.Close();
    std::filesystem::remove(path);
    gBGManager.FREE();
}

GtkWidget *ChooserWindow()
{
    GtkWidget *found = nullptr;
    GList *windows = gtk_window_list_toplevels();
    for (GList *l = windows; l; l = l->next)
        if (gtk_widget_get_visible(GTK_WIDGET(l->data)) && g_object_get_data(G_OBJECT(l->data), "back_window") == l->data)
            found = GTK_WIDGET(l->data);
    g_list_free(windows);
    return found;
}

// From the menu command to the chooser built with every swatch and shown.
void OpenChooser(benchmark::State &state)
{
    gBGManager.IBGManager();
    CPlayer player;
    player.IPlayer("Bench");
    gPlayer = &player;
    for (auto _ : state) {
        DoChooseBackgroundDialog();
        state.PauseTiming();
        if (GtkWidget *w = ChooserWindow())
            gtk_window_close(GTK_WINDOW(w));
        while (gtk_events_pending())
            gtk_main_iteration();
        state.ResumeTiming();
    }
    gPlayer = nullptr;
    gBGManager.FREE();
}

} // namespace

int main(int argc, char **argv)
{
    bool display = false;
    if (!UseBuiltData(&display))
        return 1;

    struct Kind {
        const char *label;
        int16_t type;
        const char *name;
    } const kinds[] = {{"pattern", kBGPattern, "Clubs & Spades"},
                       {"gradient", kBGGradient, "Ocean"},
                       {"picture", kBGPicture, "Clouds"}};
    for (const Kind &k : kinds)
        for (bool first : {false, true})
            benchmark::RegisterBenchmark(("PaintBackground/" + std::string(k.label) + (first ? "/first" : "")).c_str(),
                                         PaintBackground, k.type, k.name, first)
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BuildAndRecordCatalogue", BuildAndRecordCatalogue)->Unit(benchmark::kMillisecond);
    if (display)
        benchmark::RegisterBenchmark("OpenChooser", OpenChooser)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
