#include "KPLToolkit.h"

#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

#include <fontconfig/fontconfig.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include "KPLModuleGuard.h"
#include "vexa_paths.h"

namespace {

void AbortOnFatalError(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer data)
{
    g_log_default_handler(domain, level, message, data);
    if (level & G_LOG_LEVEL_ERROR)
        std::abort();
}

struct Source {
    KPLSourceFunc func;
    void *data;
};

gboolean RunSource(gpointer p)
{
    auto *source = static_cast<Source *>(p);
    return source->func(source->data) != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void FreeSource(gpointer p)
{
    delete static_cast<Source *>(p);
}

bool sLeaving = false;
void (*sOnEndSignal)() = nullptr;

// Quits the innermost loop, again whenever control is back in a loop, until
// the outermost one has been left.
gboolean QuitEachLevel(gpointer)
{
    if (gtk_main_level() > 0)
        gtk_main_quit();
    return gtk_main_level() > 1 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean EndSignal(gpointer)
{
    if (sOnEndSignal)
        sOnEndSignal();
    return G_SOURCE_CONTINUE;
}

} // namespace

void KPLParseToolkitArgs(int *argc, char ***argv)
{
    KPLKeepHostModulesOut();
    gdk_set_allowed_backends("x11");
    // Every picture is drawn by the program itself and only shown through
    // cairo, so the OpenGL set-up the toolkit would make when the display
    // opens (a software renderer on most machines) is only cost: it took more
    // time than the rest of start-up and a third of the memory. A value the
    // user set stays.
    g_setenv("GDK_GL", "disable", FALSE);
    gtk_parse_args(argc, argv);
}

bool KPLOpenDisplay(int *argc, char ***argv)
{
    // The font configuration takes a good part of the first window's set-up;
    // it loads on a second thread while the display opens and the window is
    // made. The font library is safe to use from both: should the toolkit ask
    // before it is done, it makes its own. Joined when the program's statics
    // go, so no thread outlives them. The environment is complete before it
    // starts: the font library reads it there, and a variable set meanwhile
    // can move the environment's table under that read.
    KPLUseOwnSchemas(vexa_getdatapath());
    struct FontLoader {
        std::thread thread;
        ~FontLoader()
        {
            if (thread.joinable())
                thread.join();
        }
    };
    static FontLoader fonts;
    if (!fonts.thread.joinable()) {
        try {
            fonts.thread = std::thread([] { FcInit(); });
        } catch (const std::system_error &) {
        }
    }
    return gtk_init_check(argc, argv) != FALSE;
}

void KPLAbortOnFatalLog()
{
    g_log_set_default_handler(AbortOnFatalError, nullptr);
}

unsigned KPLAddTimeout(uint32_t ms, KPLSourceFunc func, void *data)
{
    return g_timeout_add_full(G_PRIORITY_DEFAULT, ms, RunSource, new Source{func, data}, FreeSource);
}

unsigned KPLAddIdle(KPLSourceFunc func, void *data)
{
    return g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, RunSource, new Source{func, data}, FreeSource);
}

void KPLRemoveSource(unsigned id)
{
    if (id != 0)
        g_source_remove(id);
}

void KPLRunMainLoop()
{
    if (!sLeaving)
        gtk_main();
}

void KPLLeaveAllMainLoops()
{
    if (std::exchange(sLeaving, true))
        return;
    g_idle_add_full(G_PRIORITY_HIGH, QuitEachLevel, nullptr, nullptr);
}

bool KPLLeaving()
{
    return sLeaving;
}

bool KPLInNestedLoop()
{
    return gtk_main_level() > 1;
}

void KPLOnEndSignals(void (*handler)())
{
    if (!std::exchange(sOnEndSignal, handler)) {
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            g_unix_signal_add(signal, EndSignal, nullptr);
    }
}

void KPLQuitMainLoop()
{
    if (gtk_main_level() > 0)
        gtk_main_quit();
}

void KPLMainLoopIteration(bool mayBlock)
{
    gtk_main_iteration_do(mayBlock ? TRUE : FALSE);
}

void KPLHandlePendingEvents()
{
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}
