#pragma once
#include <array>
#include <cstdint>

#include "CPlayer.h"
#include "TAVGlobals.h"
#include "TAVPrefsDialog.h"

// The player's on/off options: the record field that stores each, the global
// that is in force, and the preferences dialog's copy when the dialog shows it.
struct TAVOption {
    int16_t CPlayer::*field;
    uint8_t *global;
    int32_t TAVPrefsChoices::*choice; // null: not in the dialog
};

inline constexpr std::array<TAVOption, 13> kOptions{{
    {&CPlayer::fSoundOn, &gSoundOn, nullptr},
    {&CPlayer::fMusicOn, &gMusicOn, nullptr},
    {&CPlayer::fShowQuickHelp, &gShowQuickHelp, nullptr},
    {&CPlayer::fLeftHanded, &gLeftHanded, &TAVPrefsChoices::leftHanded},
    {&CPlayer::fWinnableGamesOn, &gWinnableGamesOn, nullptr},
    {&CPlayer::fFlyingCardsOn, &gFlyingCardsOn, &TAVPrefsChoices::flyingCards},
    {&CPlayer::fAutoPlayUpOn, &gAutoPlayUpOn, &TAVPrefsChoices::autoPlay},
    {&CPlayer::fShowStatsAfterGame, &gShowStatsAfterGame, &TAVPrefsChoices::statsAfterGame},
    {&CPlayer::fShowScore, &gShowScore, &TAVPrefsChoices::showScore},
    {&CPlayer::fShowPlayableCards, &gShowPlayableCards, nullptr},
    {&CPlayer::fAskIfTheyWantToGiveUp, &gAskIfTheyWantToGiveUp, nullptr},
    {&CPlayer::fPlayRandomGames, &gPlayRandomGames, nullptr},
    {&CPlayer::fUseVoice, &gUseViveraVoice, &TAVPrefsChoices::voice},
}};
