#include "TAVPlaceholders.h"

// ---- Dialogs ----

void DisplayHelp() {}
void DoChooseBackgroundDialog() {}
void DoPrefsDialog() {}

// ---- Backgrounds ----

uint8_t gRandomBGIsValid = 0;

void CheckBGError() {}
