#pragma once
// Where the dialogs and the statistics windows meet the rest of the program:
// the sound effects, the arrow cursor and the player's options, the player
// record and the statistics model. The program sets them once at start-up;
// an unset link is silent, keeps the cursor, names no player and shows no
// statistics.
#include <cstdint>
#include <functional>
#include <string>

#include "TAVStatsWindow.h"

struct TAVDialogLinks {
    std::function<void(int16_t)> playSound;   // one sound by id, gated by the sound option
    std::function<uint8_t()> voiceOption;     // the player's voice option; voices play when it is 1
    std::function<void()> showArrowCursor;    // the arrow for the player's hand
    std::function<std::string()> playerName;  // the current player's name

    std::function<bool()> challengeMode;      // a challenge game is being played
    // The statistics window's inputs for the shown game, with the reported
    // seconds worked out (WorkOutStatsTime) and kept for the window.
    std::function<TAVStatsWindowInfo()> statsWindow;
    std::function<TAVChallengeWindowInfo()> challengeWindow;
    std::function<void()> statsWindowClosed;  // no game is being reported any more
};

void SetDialogLinks(TAVDialogLinks links);
const TAVDialogLinks &GetDialogLinks();
