#pragma once
// Stand-ins with the least behaviour for what the program calls before its
// own code exists: the help and preferences dialogs. Each goes when the real
// one lands; the names are the ones the real code uses.
#include <cstdint>

// Dialogs that do not exist yet: nothing is shown.
void DisplayHelp();
void DoPrefsDialog();

