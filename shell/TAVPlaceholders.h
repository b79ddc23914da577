#pragma once
// Stand-ins with the least behaviour for what the program calls before its
// own code exists: the help, background and preferences dialogs, and the
// background error report. Each goes when the real one lands; the names are
// the ones the real code uses.
#include <cstdint>

// Dialogs that do not exist yet: nothing is shown.
void DisplayHelp();
void DoChooseBackgroundDialog();
void DoPrefsDialog();

// Backgrounds.
extern uint8_t gRandomBGIsValid;
void CheckBGError();
