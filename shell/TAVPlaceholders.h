#pragma once
// Stand-ins with the least behaviour for what the program calls before its
// own code exists: the challenge game, the help, background, preferences
// and music dialogs, the background error report, and sound effects and
// music. Each goes when the real one lands; the names are the ones the
// real code uses.
#include <cstdint>

#include "KPLFileSpec.h"

// The challenge game.
extern KPLFileSpec gChallengeFileSpec;
uint32_t GetChallengeSeed();

// Dialogs that do not exist yet: nothing is shown.
void DisplayHelp();
void DoPrefsDialog();
void DisplayMusicPreferences();

// Sound effects and music: the mixer opens and closes; nothing plays yet.
void TAVInitSound();
void TAVExitSound();
void InitMusic();
void NextSong();
void ActivateMovie(int16_t on);
void EndQuickTimeMovie();
void HandleMusicOptions();
void FillPlayersSongList();
extern int16_t gCurrentSong;
extern void *music_dialog;
