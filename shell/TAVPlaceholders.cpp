#include "TAVPlaceholders.h"

// ---- Dialogs ----

void DoChooseBackgroundDialog() {}

// ---- Backgrounds ----

uint8_t gRandomBGIsValid = 0;

void CheckBGError() {}
