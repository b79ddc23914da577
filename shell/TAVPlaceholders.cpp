#include "TAVPlaceholders.h"

// ---- The challenge game ----

// A new file spec would make the per-user folder before start-up.
KPLFileSpec gChallengeFileSpec{std::string_view{}};

uint32_t GetChallengeSeed()
{
    return 0;
}

// ---- Dialogs ----

void DisplayHelp() {}
void DoChooseBackgroundDialog() {}
void DoPrefsDialog() {}

// ---- Backgrounds ----

uint8_t gRandomBGIsValid = 0;

void CheckBGError() {}
