/*
 * Both functions return at once, so callers carry on undisturbed.
 */
#include "TAVPlaceholders.h"

// ---- Dialogs ----

void DisplayHelp() {}
void DoPrefsDialog() {}

