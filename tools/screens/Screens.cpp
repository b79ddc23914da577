// Developer tool: the table of both games at every window size, drawn as the
// program draws it, and every dialog as it comes up on the screen, on one PNG
// so that a person can judge them all at once. The tables need no display;
// the dialogs are left out without one (run it under xvfb-run).
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CBackgroundManager.h"
#include "SheetLabel.h"
#include "CCardList.h"
#include "CFreeCell.h"
#include "CKlondike.h"
#include "CPlayer.h"
#include "KPLPixels.h"
#include "KPLResourceDB.h"
#include "TAVBackground.h"
#include "TAVBackgrounds.h"
#include "TAVCardImages.h"
#include "TAVDialogs.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVHelpDialogs.h"
#include "TAVMusicDialog.h"
#include "TAVNameDialog.h"
#include "TAVOffscreenSet.h"
#include "TAVPlayers.h"
#include "TAVPrefsDialog.h"
#include "TAVPrefsHooks.h"
#include "TAVStatistics.h"
#include "TAVStatsWindow.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"
#include "vexa_paths.h"

namespace {

// A null surface marks a picture that could not be made; main drops such shots before the sheet is
// laid out.
struct Shot {
    std::string name;
    cairo_surface_t *surface = nullptr;
};

cairo_surface_t *FromPixels(const KPLPixels &p)
{
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.Width(), p.Height());
    unsigned char *data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            reinterpret_cast<uint32_t *>(data + static_cast<size_t>(y) * stride)[x] = p.Get(x, y) & 0xFFFFFF;
    // The pixels were written behind cairo's back, so it must be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    return s;
}

// One deal of the game at the size, with its buttons and score, as the
// table buffer holds it; Klondike has dealt once from its stock.
Shot Table(int16_t size, bool freeCell)
{
    TAVWindow window;
    window.Init(0);
    // The global points at a local window, so it is cleared again before this function returns.
    gTheWindow = &window;
    gWindowSize = size;
    window.FixWindowSize();
    gCardCurve = 8;
    SetUpColors();
    SetUpCardMask();
    gBGManager.IBGManager();
    // The default pattern, so that every size shows the same table.
    int16_t type = 0;
    char name[256] = {};
    gBGManager.GetDefaultPattern(&type, name);
    gBGManager.SetPlayerBackground(&type, name);
    Shot shot;
    shot.name = std::string(freeCell ? "FreeCell" : "Klondike") + ", size " + std::to_string(size) + ": " +
                std::to_string(gWindowWidth) + " x " + std::to_string(gWindowHeight);
    // If any of these steps fails, the later ones are skipped and the shot keeps its null surface.
    // The cleanup below runs either way.
    const bool made = AllocateEverything() == 0 && gBackgroundOffView;
    if (made)
        gBackgroundOffView->Draw();
    if (made && UpdateOffscreenViews() == 0) {
        std::unique_ptr<CGame> game;
        if (freeCell)
            game = std::make_unique<CFreeCell>();
        else
            game = std::make_unique<CKlondike>();
        // The unique_ptr owns the game and gGame only borrows it, so gGame is reset before the
        // block ends and the game is destroyed.
        gGame = game.get();
        gDrawView = gOffscreen1;
        gSrcRect = gOffscreen1->bounds;
        gDestRect = gSrcRect;
        gDrawingMode = 20;
        DrawRequest(gOffscreen1);
        // A fixed seed set ahead of the deal, so the table does not depend on chance.
        SetRandSeed(24);
        gGameStarted = 1;
        game->ITheGame(0);
        game->IGame(0);
        if (!freeCell)
            game->FlipDeck(0);
        game->DrawScore();
        window.SetUpButtons();
        window.UpdateButtons();
        // FromPixels copies every pixel, which lets the picture outlive the offscreen buffers
        // disposed of below.
        shot.surface = FromPixels(*gOffscreen1->Pixels());
        gTheCardList.ICardList();
        gGame = nullptr;
        gGameStarted = 0;
    } else {
        std::fprintf(stderr, "no table at size %d\n", size);
    }
    DisposeAllTheOffscreenStuff();
    gBGManager.FREE();
    gTheWindow = nullptr;
    // An error left over from this size must not carry into the next table.
    gErrorCode = 0;
    return shot;
}

// Waits for a top-level window that was not there before, lets it draw,
// takes its pixels and destroys it, which ends the dialog's own loop.
struct DialogCatch {
    // The windows that existed before the dialog was opened; CatchTick looks for one that is not
    // among them.
    std::set<GtkWidget *> before;
    GtkWidget *window = nullptr;
    // Counts the wait for the window first, then starts again at 0 to count the frames it is given
    // to draw.
    int ticks = 0;
    cairo_surface_t *surface = nullptr;
    GMainLoop *loop = nullptr; // for a dialog that returns to the main loop
};

std::set<GtkWidget *> TopLevels()
{
    std::set<GtkWidget *> out;
    GList *all = gtk_window_list_toplevels();
    for (GList *l = all; l; l = l->next)
        out.insert(GTK_WIDGET(l->data));
    // Frees the list alone. The set takes no references to the widgets, so a stored one is good
    // only for comparing pointers.
    g_list_free(all);
    return out;
}

// Runs every 25 ms in whatever loop is turning, the dialog's own or the one in Dialog. It looks
// for the window for up to 200 ticks, about 5 seconds, then lets it settle for 8 more, about 200
// ms, before taking the picture. If no window turns up it removes itself and leaves the surface
// null.
gboolean CatchTick(gpointer data)
{
    auto *c = static_cast<DialogCatch *>(data);
    ++c->ticks;
    if (!c->window) {
        // Unmapped windows and popups such as menus are passed over. Should several windows match,
        // the last one in the set is taken.
        for (GtkWidget *w : TopLevels())
            if (!c->before.count(w) && gtk_widget_get_mapped(w) &&
                gtk_window_get_window_type(GTK_WINDOW(w)) == GTK_WINDOW_TOPLEVEL)
                c->window = w;
        if (!c->window && c->ticks < 200)
            return G_SOURCE_CONTINUE;
        c->ticks = 0;
    }
    if (c->window && c->ticks < 8)
        return G_SOURCE_CONTINUE; // a few frames to lay out and draw
    if (c->window) {
        GdkWindow *gw = gtk_widget_get_window(c->window);
        const int w = gw ? gdk_window_get_width(gw) : 0, h = gw ? gdk_window_get_height(gw) : 0;
        if (GdkPixbuf *pixbuf = w > 0 && h > 0 ? gdk_pixbuf_get_from_window(gw, 0, 0, w, h) : nullptr) {
            // The picture is copied into a surface of its own, as the window is destroyed just
            // after.
            c->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
            cairo_t *cr = cairo_create(c->surface);
            gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            g_object_unref(pixbuf);
        }
        gtk_widget_destroy(c->window);
    }
    if (c->loop)
        g_main_loop_quit(c->loop);
    return G_SOURCE_REMOVE;
}

Shot Dialog(const std::string &name, const std::function<void()> &open, bool returnsToMainLoop = false)
{
    DialogCatch c;
    c.before = TopLevels();
    // The timer must start before open(), because a modal dialog runs its own loop inside that
    // call and comes back only when CatchTick has destroyed its window.
    g_timeout_add(25, CatchTick, &c);
    open();
    // This kind of dialog leaves open() at once, so a loop is run here until CatchTick quits it.
    if (returnsToMainLoop) {
        c.loop = g_main_loop_new(nullptr, FALSE);
        g_main_loop_run(c.loop);
        g_main_loop_unref(c.loop);
    }
    // Works off the events still pending, so that the closing of this window is dealt with before
    // the next dialog lists the windows.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (!c.surface)
        std::fprintf(stderr, "the dialog \"%s\" did not come up\n", name.c_str());
    return {name, c.surface};
}

// Rows of shots side by side, each under its name.
bool WriteSheet(const std::vector<Shot> &shots, const char *path)
{
    const int sheetWidth = 3000, pad = 16, labelHeight = 20;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = pad, y = pad, rowHeight = 0;
    // The first pass only finds the places, since the sheet cannot be created until its height is
    // known. Pictures 1000 wide start at 16 and 1032; a third at 2048 would end at 3048, past
    // 2984, and opens a new row.
    for (const Shot &s : shots) {
        const int w = cairo_image_surface_get_width(s.surface), h = cairo_image_surface_get_height(s.surface);
        // The test for x > pad lets a picture wider than the sheet stay at the start of its row
        // instead of leaving an empty row above it.
        if (x > pad && x + w > sheetWidth - pad) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + pad;
        rowHeight = std::max(rowHeight, h + labelHeight);
    }
    // Without any shots this is 16 + 0 + 16 = 32, so a blank sheet is still written.
    const int height = y + rowHeight + pad;
    cairo_surface_t *sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetWidth, height);
    cairo_t *cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    for (size_t i = 0; i < shots.size(); ++i) {
        SheetLabel(cr, shots[i].name, places[i].x, places[i].y, 13);
        // The picture starts 20 pixels below its caption, the same labelHeight that the first pass
        // added to the row.
        cairo_set_source_surface(cr, shots[i].surface, places[i].x, places[i].y + labelHeight);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(sheet, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA-DIRECTORY OUTPUT.png\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1];
    if (!InitializeDB((data + "/TAV.txt").c_str())) {
        std::fprintf(stderr, "cannot read %s/TAV.txt\n", data.c_str());
        return 1;
    }
    vexa_setcdrompath(data.c_str());
    TAVPrefsHooks hooks;
    hooks.viewStatistics = [] { ViewStatistics(); };
    SetPrefsHooks(hooks);
    gPlayers[0].IPlayer("Player");
    gPlayer = &gPlayers[0];
    gFlyingCardsOn = 0;
    gShowScore = 1;

    std::vector<Shot> shots;
    // All sizes of Klondike come first, then those of FreeCell. This runs before GTK is started,
    // so the tables come out without a display.
    for (bool freeCell : {false, true})
        for (int16_t size = kSmallestWindowSize; size <= kLargestWindowSize; ++size)
            shots.push_back(Table(size, freeCell));

    // Unlike gtk_init, this call returns false without a display instead of ending the program,
    // and the tables still reach the sheet.
    if (gtk_init_check(&argc, &argv)) {
        // The loop above left the globals at the last table's size, so the dialogs get a fixed
        // size of their own.
        gWindowSize = 3;
        SetWindowSizeGlobals();
        gMovedACard = 0; // no question before the game chooser
        shots.push_back(Dialog("Preferences", [] { DoPrefsDialog(); }));
        shots.push_back(Dialog("Help", [] { DisplayHelp(); }));
        shots.push_back(Dialog("Quick Reference", [] { ShowImageDialog(3000, 102, 0); }));
        shots.push_back(Dialog("About", [] { ShowAboutBox(1); }));
        shots.push_back(Dialog("Choose a game", [] { ChooseGame(); }));
        shots.push_back(Dialog("Player name", [] {
            std::string name;
            GetPlayerName(name, 0);
        }));
        shots.push_back(Dialog("Statistics", [] { JustViewStatistics(gGameChoice); }));
        shots.push_back(Dialog("Statistics after giving up", [] { ViewStatisticsAfterGivingUp(); }));
        shots.push_back(Dialog("Music", [] { DisplayMusicPreferences(); }));
        // The last argument is true because this dialog returns to the main loop, which Dialog
        // then has to run.
        shots.push_back(Dialog("Background", [] { DoChooseBackgroundDialog(); }, true));
        shots.push_back(Dialog("Give up?", [] { AreYouSure(11000, 0); }));
        shots.push_back(Dialog("Error", [] { DoMyError(15); }));
    } else {
        std::fprintf(stderr, "no display: the dialogs are left out\n");
    }
    // WriteSheet asks every surface for its size, so shots without one must go first. They are
    // reported on stderr but do not change the exit code.
    shots.erase(std::remove_if(shots.begin(), shots.end(), [](const Shot &s) { return !s.surface; }), shots.end());
    if (!WriteSheet(shots, argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
