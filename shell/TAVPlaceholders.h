#pragma once
// Stand-ins with the least behaviour for what the program calls before its
// own code exists: preferences and players, the saved game and play clock,
// dialogs, statistics, the background error report, sound effects and
// music, the in-window buttons and the score press, and drag motion. Each
// goes when the real one lands; the names are the ones the real code uses.
#include <array>
#include <cstdint>
#include <vector>

#include "KPLFileSpec.h"
#include "KPLGeometry.h"
#include "KPLKeyFile.h"

class CGame;

// Preferences and players: defaults only, nothing is written.
extern uint8_t *gPrefsData; // the preferences record; the window place is at bytes 12 (top) and 14 (left)
void GetPreferences();
void SavePrefsData();
class CPlayer {
public:
    void SaveToPrefs() {}
    std::array<uint32_t, 23> fGamesPlayed{};
    std::array<uint32_t, 23> fWinnablePlayed{};
    uint32_t fBankedSeconds = 0;
    uint32_t fUndosThisGame = 0;
    int16_t fBackgroundType = 4;
    int16_t fFrozenScore = 0;
    int16_t fNumSongs = 0;
    int16_t fPlaylistLength = 0;
};
extern CPlayer *gPlayer;
extern int16_t gNumPlayers;
extern int16_t gCurrentPlayer;
extern KPLKeyFile gDatabaseFile;
void AddOnePlayer(const char *name, uint8_t greet);
void LoadAllPlayers();
void SetUpPlayersMenu();
// Per game: the count, then that many seeds; empty when there is no list.
extern std::array<std::vector<uint32_t>, 23> gWinnableGames;

// The saved game, winnable seeds, the play clock and the challenge.
class CSavedGame {
public:
    char fName[50] = "No Game";
    int16_t fGameIndex = 12;
    uint32_t fSeed = 0;
    uint8_t fWon = 0;
    uint8_t fFromWinnableList = 0;
};
extern CSavedGame gSavedGame;
class CTimer {
public:
    void ITimer() {}
    void Reset() {}
    void Check() {}
    void Stop() {}
};
extern CTimer gTimer;
int16_t SeedNotThere(CGame *game, int16_t index, int32_t seed);
void AppendRandSeed(CGame *game);
extern KPLFileSpec gChallengeFileSpec;
uint32_t GetChallengeSeed();

// Dialogs: questions are answered as their safe default.
uint8_t AreYouSure(int16_t id, uint8_t withVoice);
uint8_t AreYouSureDialog(int picture, const char *title, const char *message);
// A copy of text 800 + n (freed with delete[]), or null.
void GetUsefulString(int16_t n, char **out);
void DoMyError(int16_t n);
void ShowAboutBox(uint16_t);
void ShowImageDialog(int picture, int titleId, int delayMs);
void DisplayHelp();
void DoChooseBackgroundDialog();
void DoPrefsDialog();
void DisplayMusicPreferences();

// Statistics.
void UpdateStats(int16_t);
void ViewStatisticsAfterWin();
void ViewStatisticsAfterGivingUp();
void JustViewStatistics(int16_t game);

// Backgrounds.
extern uint8_t gRandomBGIsValid;
void CheckBGError();

// Sound effects and music.
void TAVInitSound();
void TAVExitSound();
void InitMusic();
void NextSong();
void ActivateMovie(int16_t on);
void EndQuickTimeMovie();
void HandleMusicOptions();
void FillPlayersSongList();
extern int32_t gSDLMixerEnabled;
extern int16_t gCurrentSong;
extern void *music_dialog;

// In-window buttons and the score press: nothing is drawn, so nothing is hit.
class CMyButton {
public:
    virtual ~CMyButton() = default;
    virtual void DoCommand() {}
    virtual void Move() {}
    virtual void DoMouseMoved(KPLPoint) {}
    virtual void DoMouseUp();
    void IButton(int16_t id);
    void Show() { fVisible = 1; }
    void Hide() { fVisible = 0; }
    uint8_t PtInButton(KPLPoint) const { return 0; }
    short TrackButtonPress();
    KPLRect fButtonRect{};
    int16_t fPictID = 0;
    uint8_t fVisible = 0;
};
class CGiveUpButton : public CMyButton {};
class CHelpButton : public CMyButton {};
extern CMyButton *gCurrentButtonToTrack;
void HiliteScore(CGame *game);
void MouseMovedColorDragGraphics(CGame *game);
void MouseMovedColorMultiDragGraphics(CGame *game);
