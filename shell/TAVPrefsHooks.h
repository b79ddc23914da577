#pragma once
#include <cstdint>
#include <functional>

#include "KPLGeometry.h"

class CPlayer;

// What the preferences, the player records and the statistics ask of the
// dialogs, menus, music, drawing and game flow around them. An unset hook
// does nothing visible: messages and questions are logged, questions are
// answered "no".
struct TAVPrefsHooks {
    // A modal message with an OK button.
    std::function<void(const char *text)> showMessage;
    // The same for one of the numbered errors, with the error voice and
    // title; shown as showMessage when unset.
    std::function<void(const char *text)> showError;
    // The yes/no question of a text id; nonzero for yes.
    std::function<int16_t(int16_t textId)> areYouSure;
    // Whether the current player's statistics may be cleared; nonzero for yes.
    std::function<int16_t()> confirmClearStatistics;
    // Reports a pending error code and clears it.
    std::function<void()> checkError;
    // Ends the program (status 1); ExitToShell when unset.
    std::function<void()> exitProgram;
    // The part of the screen the main window must fit in; the window
    // manager's work area (KPLWorkArea) when unset.
    std::function<KPLRect()> mainScreen;

    // The player's music: fills the song list of a new player; takes the
    // follows-focus, external player and command line options from the
    // record (and hands the command to the music player) or back into it;
    // applies the music options and the volume.
    std::function<void(CPlayer &)> fillSongList;
    std::function<void(const CPlayer &)> useMusicOptions;
    std::function<void(CPlayer &)> storeMusicOptions;
    std::function<void(int16_t volume)> musicOptionsChanged;

    std::function<void()> fixOptionsMenu;
    std::function<void()> fixPlayerMenu;
    // The player's background changed: the random pick is dropped and the
    // table background redraws (when its view exists).
    std::function<void()> backgroundChanged;
    // The hidden card faces on or off; the card faces redraw.
    std::function<void(uint8_t on)> setHiddenCardFaces;
    std::function<void()> sayHello;
    // The saved deal of the player just made current is set up.
    std::function<void()> startSavedGame;

    // Statistics: the window, the post-game voice, a voice picked at random
    // from count clips from base, and the challenge table's update.
    std::function<void()> viewStatistics;
    std::function<void()> playPostGameSound;
    std::function<void(int16_t base, int16_t count)> playRandomVoice;
    std::function<void()> updateChallengeStats;
};

void SetPrefsHooks(TAVPrefsHooks hooks);
const TAVPrefsHooks &GetPrefsHooks();

// Runs a hook when it is set.
template <typename Hook, typename... Args>
void CallHook(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

void PrefsShowMessage(const char *text);
void PrefsShowError(const char *text);
int16_t PrefsAreYouSure(int16_t textId);
void PrefsExitProgram();
KPLRect PrefsMainScreen();
