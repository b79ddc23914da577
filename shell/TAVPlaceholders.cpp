#include "TAVPlaceholders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CGame.h"
#include "KPLByteOrder.h"
#include "KPLResourceDB.h"
#include "KPLUtilities.h"
#include "TAVApp.h"
#include "TAVDrawing.h"
#include "TAVGameFlow.h"
#include "TAVGlobals.h"
#include "TAVMenu.h"
#include "TAVWindow.h"

// ---- Preferences and players ----

namespace {
uint8_t sPrefsRecord[51264];
CPlayer sPlayer;
} // namespace

uint8_t *gPrefsData = nullptr;
CPlayer *gPlayer = nullptr;
int16_t gNumPlayers = 0;
int16_t gCurrentPlayer = 0;
KPLKeyFile gDatabaseFile;
std::array<std::vector<uint32_t>, 23> gWinnableGames;

void GetPreferences()
{
    KPLRect screen;
    GetMainScreen(&screen);
    Rect screenRect, window;
    SetRect(&screenRect, screen.left, screen.top, screen.right, screen.bottom);
    int16_t index = 1;
    TAVWindow::CalculatePerfectDocumentSize(&screenRect, &window, &index);
    const int32_t width = window.right - window.left, height = window.bottom - window.top;
    std::memset(sPrefsRecord, 0, sizeof sPrefsRecord);
    gPrefsData = sPrefsRecord;
    PutBE16(gPrefsData + 0, 1);
    PutBE16(gPrefsData + 2, static_cast<uint16_t>(index));
    PutBE32(gPrefsData + 4, static_cast<uint32_t>(width));
    PutBE32(gPrefsData + 8, static_cast<uint32_t>(height));
    PutBE16(gPrefsData + 12, static_cast<uint16_t>((screen.bottom - screen.top - height) / 2));
    PutBE16(gPrefsData + 14, static_cast<uint16_t>((screen.right - screen.left - width) / 2));
    PutBE16(gPrefsData + 16, 12);
    gWindowSize = index;
    gGameChoice = 12;
    gCurrentPlayer = 0;
    gWindowWidth = static_cast<int16_t>(width);
    gWindowHeight = static_cast<int16_t>(height);
}

void SavePrefsData()
{
}

void AddOnePlayer(const char *, uint8_t greet)
{
    sPlayer = CPlayer{};
    gPlayer = &sPlayer;
    gNumPlayers = 1;
    gSoundOn = 1;
    gMusicOn = 1;
    gShowQuickHelp = 1;
    gLeftHanded = 0;
    gWinnableGamesOn = 0;
    gFlyingCardsOn = 1;
    gAutoPlayUpOn = 1;
    gShowStatsAfterGame = 1;
    gShowScore = 1;
    gShowPlayableCards = 1;
    gAskIfTheyWantToGiveUp = 1;
    gPlayRandomGames = 0;
    gUseViveraVoice = 1;
    gTAVMenu.FixOptionsMenu();
    if (greet == 1)
        SayHello();
}

void LoadAllPlayers()
{
}

void SetUpPlayersMenu()
{
}

// ---- Saved game, winnable seeds, play clock, challenge ----

CSavedGame gSavedGame;
CTimer gTimer;
KPLFileSpec gChallengeFileSpec{std::string_view{}}; // a new file spec would make the per-user folder before start-up

int16_t SeedNotThere(CGame *, int16_t index, int32_t seed)
{
    if (index < 0 || index >= 23)
        return 1;
    const auto &list = gWinnableGames[index];
    for (std::size_t i = 1; i < list.size() && i <= list[0]; ++i)
        if (list[i] == static_cast<uint32_t>(seed))
            return 0;
    return 1;
}

void AppendRandSeed(CGame *game)
{
    SavePrefsData();
    if (!game || gGameChoice < 0 || gGameChoice >= 23)
        return;
    auto &list = gWinnableGames[gGameChoice];
    if (list.empty())
        list.push_back(0);
    if (list[0] >= 300)
        return;
    list.push_back(game->fDealSeed);
    list[0] += 1;
}

uint32_t GetChallengeSeed()
{
    return 0;
}

// ---- Dialogs ----

uint8_t AreYouSure(int16_t, uint8_t)
{
    return 1;
}

uint8_t AreYouSureDialog(int, const char *title, const char *message)
{
    std::fprintf(stderr, "TAV: %s\n%s\nTAV: no dialog can ask this yet, so it is taken as Cancel.\n",
                 title ? title : "", message ? message : "");
    std::exit(1);
}

void GetUsefulString(int16_t n, char **out)
{
    *out = nullptr;
    char *text = nullptr;
    if (!GetStringResource(static_cast<int16_t>(800 + n), &text) || !text)
        return;
    const std::size_t length = std::strlen(text);
    *out = new char[length + 1];
    std::memcpy(*out, text, length + 1);
}

void DoMyError(int16_t n)
{
    char *text = nullptr;
    if (GetStringResource(static_cast<int16_t>(1000 + n), &text) && text)
        std::fprintf(stderr, "TAV: %s\n", text);
}

void ShowAboutBox(uint16_t) {}
void ShowImageDialog(int, int, int) {}
void DisplayHelp() {}
void DoChooseBackgroundDialog() {}
void DoPrefsDialog() {}
void DisplayMusicPreferences() {}

// ---- Statistics ----

void UpdateStats(int16_t) {}
void ViewStatisticsAfterWin() {}
void ViewStatisticsAfterGivingUp() {}

void JustViewStatistics(int16_t)
{
    gTimer.Stop();
}

// ---- Backgrounds ----

uint8_t gRandomBGIsValid = 0;

void CheckBGError() {}

// ---- Sound effects and music ----

int32_t gSDLMixerEnabled = 0;
int16_t gCurrentSong = -1;
void *music_dialog = nullptr;

void TAVInitSound() {}
void TAVExitSound() {}
void InitMusic() {}
void NextSong() {}
void ActivateMovie(int16_t) {}
void EndQuickTimeMovie() {}
void HandleMusicOptions() {}
void FillPlayersSongList() {}

// ---- In-window buttons, score press, drag motion ----

CMyButton *gCurrentButtonToTrack = nullptr;

void CMyButton::IButton(int16_t id)
{
    fPictID = id;
    fVisible = 0;
    Move();
}

short CMyButton::TrackButtonPress()
{
    gMouseTrackingMode = 2;
    gCurrentButtonToTrack = this;
    return 1;
}

void CMyButton::DoMouseUp()
{
    gCurrentButtonToTrack = nullptr;
    gMouseTrackingMode = 7;
}

void HiliteScore(CGame *) {}
void MouseMovedColorDragGraphics(CGame *) {}
void MouseMovedColorMultiDragGraphics(CGame *) {}
