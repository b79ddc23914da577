/*
 * Brings the program up in a fixed order and hands control to RunTAV, whose result becomes the
 * exit status. Options and configuration come first, then SDL, the user's directories and the
 * resource database, and the display last, so a failure in an earlier stage is reported on stderr
 * or by the exit code before the display is opened. Once InitializeDB has succeeded, each way out
 * of main calls CloseDB first.
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "KPLLog.h"
#include "KPLResourceDB.h"
#include "KPLSDL.h"
#include "KPLToolkit.h"
#include "TAVApp.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace {

void MakeUserDirectory(const std::string &path, const char *warning)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return;
    // mkdir makes one level, so the parent must already exist; a failure is logged as a warning
    // and startup goes on without the directory.
    if (mkdir(path.c_str(), 0700) != 0)
        KPLLog(KPLLogLevel::kWarning, "%s", warning);
}

} // namespace

int main(int argc, char **argv)
{
    // The toolkit takes its own options first; -h, -v and bad options must
    // work without a display, so nothing is opened yet.
    KPLParseToolkitArgs(&argc, &argv);

    vexa_setgamename("TAV");
    vexa_registeroption("deleteprefs", 'd', "Delete the preferences file upon startup");
    vexa_initialize(argc, argv, nullptr);
    KPLAbortOnFatalLog();

    KPLSetMidiInstrumentDir((std::string(vexa_getdatapath()) + "/timidity").c_str());
    std::string sdlError;
    // The flag is inverted: setting nocdrom passes false.
    if (!KPLStartSDL(!vexa_getconfig_bool("nocdrom"), &sdlError)) {
        std::fprintf(stderr, "Couldn't init SDL: %s\n", sdlError.c_str());
        return -1;
    }

    // With an empty path these would become /Backgrounds and /Music at the file system root, so
    // both are skipped.
    if (const std::string prefs = vexa_getprefpath(); !prefs.empty()) {
        MakeUserDirectory(prefs + "/Backgrounds", "Could not create Backgrounds directory");
        MakeUserDirectory(prefs + "/Music", "Could not create Music directory");
    }

    const std::string resources = std::string(vexa_getdatapath()) + "/TAV.txt";
    if (!InitializeDB(resources.c_str()))
        return 1;
    if (!HasTableTexts()) {
        // The texts themselves are missing: this message cannot come from them.
        std::fprintf(stderr, "TAV: %s does not hold the game's texts (it is empty, cut short or damaged), "
                     "so the game cannot start.\n", resources.c_str());
        CloseDB();
        return 1;
    }
    ReadStartUpPicturesAhead();

    if (!KPLOpenDisplay(&argc, &argv)) {
        const char *display = std::getenv("DISPLAY");
        std::fprintf(stderr, "TAV: cannot open the display%s%s; the game needs an X display.\n",
                     display && *display ? " " : "", display && *display ? display : "");
        CloseDB();
        return 1;
    }

    const int status = RunTAV();
    CloseDB();
    return status;
}
