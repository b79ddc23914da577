/*
 * Registers the application object in gKPLApp while it lives, and supplies a default key handler
 * that handles no key.
 */
#include "KPLApp.h"

#include "KPLFileSpec.h"

constinit KPLApp *gKPLApp = nullptr;
constinit uint8_t gSuspended = 0;
constinit KPLRect gGrowLimit{};
constinit KPLRect gDragLimit{};

KPLApp::KPLApp()
{
    gSuspended = 0;
    gKPLApp = this;
    gAppsFolder.KPLGetCurrentDirectory();
}

KPLApp::~KPLApp()
{
    if (gKPLApp == this)
        gKPLApp = nullptr;
}

short KPLApp::KeyStroke(short, short)
{
    return 0;
}
