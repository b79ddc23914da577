#include "KPLSDL.h"

#include <cstdlib>

#include <SDL.h>
#include <SDL_mixer.h>

bool KPLStartSDL(bool, std::string *error)
{
    // SDL would turn SIGINT and SIGTERM into quit events that nobody reads
    // (the program has no SDL event loop), and the program would no longer
    // end when asked to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(0) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    std::atexit(SDL_Quit);
    return true;
}

void KPLSetMidiInstrumentDir(const char *dir)
{
    const std::string config = std::string(dir) + "/timidity.cfg";
    Mix_SetTimidityCfg(config.c_str());
}
