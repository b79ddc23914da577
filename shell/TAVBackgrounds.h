#pragma once
// The background catalogue's place in the program: built at start-up and
// recorded in the preferences store, its errors reported to the player, and
// the chooser in which the player picks a background.
#include "CBackgroundManager.h"
#include "TAVPrefsRecord.h"

// The pref record's fields that list the catalogue.
BGPrefsFields BackgroundFieldsOf(TAVPrefsRecord &record);

// Builds gBGManager and, with a preferences store open, writes 'bgPt',
// 'bgPP', 'bgGr' and the 'pref' record that counts them.
void InitBackgrounds();

// Shows the error of gBGError when there is one; the player is told once a
// run, not at every deal.
void CheckBGError();

// Opens the background chooser and returns while it is open.
void DoChooseBackgroundDialog();
