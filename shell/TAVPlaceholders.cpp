#include "TAVPlaceholders.h"

#include "KPLSound.h"

// ---- Dialogs ----

void DoChooseBackgroundDialog() {}
void DisplayMusicPreferences() {}

// ---- Backgrounds ----

uint8_t gRandomBGIsValid = 0;

void CheckBGError() {}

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
