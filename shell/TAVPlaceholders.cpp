#include "TAVPlaceholders.h"

#include "KPLSound.h"

// ---- The challenge game ----

// A new file spec would make the per-user folder before start-up.
KPLFileSpec gChallengeFileSpec{std::string_view{}};

uint32_t GetChallengeSeed()
{
    return 0;
}

// ---- Dialogs ----

void DisplayHelp() {}
void DoPrefsDialog() {}
void DisplayMusicPreferences() {}

// ---- Sound effects and music ----

int16_t gCurrentSong = -1;
void *music_dialog = nullptr;

void TAVInitSound()
{
    InitSound(4);
}

void TAVExitSound()
{
    ExitSound();
}

void InitMusic() {}
void NextSong() {}
void ActivateMovie(int16_t) {}
void EndQuickTimeMovie() {}
void HandleMusicOptions() {}
void FillPlayersSongList() {}
