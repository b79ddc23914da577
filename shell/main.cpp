#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtk/gtk.h>

#include "KPLResourceDB.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace {

void MakeUserDirectory(const std::string &path, const char *warning)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return;
    if (mkdir(path.c_str(), 0700) != 0)
        g_warning("%s", warning);
}

// GLib ends a fatal error with a debugger trap; the crash report expects
// the abort signal, so print the message as usual and abort.
void AbortOnFatalError(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer data)
{
    g_log_default_handler(domain, level, message, data);
    if (level & G_LOG_LEVEL_ERROR)
        std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    // The toolkit takes its own options first; -h, -v and bad options must
    // work without a display, so nothing is opened yet.
    gdk_set_allowed_backends("x11");
    gtk_parse_args(&argc, &argv);

    vexa_setgamename("TAV");
    vexa_registeroption("deleteprefs", 'd', "Delete the preferences file upon startup");
    vexa_initialize(argc, argv, nullptr);
    g_log_set_default_handler(AbortOnFatalError, nullptr);

    const std::string prefs = vexa_getprefpath();
    MakeUserDirectory(prefs + "/Backgrounds", "Could not create Backgrounds directory");
    MakeUserDirectory(prefs + "/Music", "Could not create Music directory");

    const std::string resources = std::string(vexa_getdatapath()) + "/TAV.txt";
    if (!InitializeDB(resources.c_str()))
        return 1;

    if (!gtk_init_check(&argc, &argv)) {
        const char *display = std::getenv("DISPLAY");
        std::fprintf(stderr, "TAV: cannot open the display%s%s; the game needs an X display.\n",
                     display && *display ? " " : "", display && *display ? display : "");
        CloseDB();
        return 1;
    }

    CloseDB();
    return 0;
}
