#pragma once
// Stand-ins with the least behaviour for what the program calls before its
// own code exists: the challenge game, the help, background, preferences
// and music dialogs, the background error report, sound effects and music,
// the in-window buttons and the score press, and drag motion. Each goes
// when the real one lands; the names are the ones the real code uses.
#include <cstdint>

#include "KPLFileSpec.h"
#include "KPLGeometry.h"

class CGame;

// The challenge game.
extern KPLFileSpec gChallengeFileSpec;
uint32_t GetChallengeSeed();

// Dialogs that do not exist yet: nothing is shown.
void DisplayHelp();
void DoChooseBackgroundDialog();
void DoPrefsDialog();
void DisplayMusicPreferences();

// Backgrounds.
extern uint8_t gRandomBGIsValid;
void CheckBGError();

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
