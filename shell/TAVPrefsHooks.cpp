/*
 * Holds the program's one set of hooks and gives the calls below a fallback for each hook that is
 * unset, so the preferences code can run without dialogs or a main window around it.
 */
#include "TAVPrefsHooks.h"

#include <utility>

#include "KPLLog.h"
#include "KPLScreenFit.h"
#include "KPLUtilities.h"

namespace {
TAVPrefsHooks sHooks;
}

void SetPrefsHooks(TAVPrefsHooks hooks)
{
    // Replaces the whole set: a hook left empty in the new set goes back to its fallback, even if
    // it was set before.
    sHooks = std::move(hooks);
}

const TAVPrefsHooks &GetPrefsHooks()
{
    return sHooks;
}

void PrefsShowMessage(const char *text)
{
    if (sHooks.showMessage)
        sHooks.showMessage(text);
    else
        KPLLog(KPLLogLevel::kMessage, "%s", text);
}

void PrefsShowError(const char *text)
{
    if (sHooks.showError)
        sHooks.showError(text);
    else
        PrefsShowMessage(text);
}

int16_t PrefsAreYouSure(int16_t textId)
{
    if (sHooks.areYouSure)
        return sHooks.areYouSure(textId);
    KPLLog(KPLLogLevel::kMessage, "Question %d answered no: no dialog to ask it.", textId);
    return 0;
}

void PrefsExitProgram()
{
    if (sHooks.exitProgram)
        sHooks.exitProgram();
    else
        ExitToShell();
}

KPLRect PrefsMainScreen()
{
    if (sHooks.mainScreen)
        return sHooks.mainScreen();
    return KPLWorkArea();
}
