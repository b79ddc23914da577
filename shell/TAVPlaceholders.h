#pragma once
// Stand-ins with the least behaviour for what the program calls before its
// own code exists: the background chooser and the background error report.
// Each goes when the real one lands; the names are the ones the real code
// uses.
#include <cstdint>

// Dialogs that do not exist yet: nothing is shown.
void DoChooseBackgroundDialog();

// Backgrounds.
extern uint8_t gRandomBGIsValid;
void CheckBGError();
