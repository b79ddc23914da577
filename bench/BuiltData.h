#pragma once
// The built data directory as the benchmarks' data: its resource text and
// pictures, and the toolkit when there is a display.
#include <cstdio>
#include <string>

#include <gtk/gtk.h>

#include "KPLResourceDB.h"
#include "KPLWindow.h"
#include "vexa_paths.h"

// False (with a message) when the resource text is not built; *display
// tells whether the toolkit has a display to show windows on.
inline bool UseBuiltData(bool *display)
{
    const std::string data = TAV_BIN_DIR;
    if (!InitializeDB((data + "/TAV.txt").c_str())) {
        std::fprintf(stderr, "no resource text at %s\n", data.c_str());
        return false;
    }
    vexa_setcdrompath(data.c_str());
    KPLUseX11Backend();
    *display = gtk_init_check(nullptr, nullptr);
    return true;
}
