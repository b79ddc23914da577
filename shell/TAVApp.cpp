#include "TAVApp.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CBackgroundManager.h"
#include "CCardList.h"
#include "CChallengeGame.h"
#include "CGame.h"
#include "CPlayer.h"
#include "CSavedGame.h"
#include "CTimer.h"
#include "KPLCursor.h"
#include "KPLDialog.h"
#include "KPLFileSpec.h"
#include "KPLImage.h"
#include "KPLLog.h"
#include "KPLRegularFile.h"
#include "KPLResourceDB.h"
#include "KPLSound.h"
#include "KPLSplash.h"
#include "KPLToolkit.h"
#include "KPLUtilities.h"
#include "KPLXpm.h"
#include "TAVBackground.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGameFlow.h"
#include "TAVGlobals.h"
#include "TAVHelpDialogs.h"
#include "TAVLayoutDump.h"
#include "TAVMenu.h"
#include "TAVMusic.h"
#include "TAVOffscreenSet.h"
#include "TAVDialogs.h"
#include "TAVBackgrounds.h"
#include "TAVPlayers.h"
#include "TAVPreferences.h"
#include "TAVPrefsHooks.h"
#include "TAVShellHooks.h"
#include "TAVSound.h"
#include "TAVStatistics.h"
#include "TAVStatsWindow.h"
#include "TAVStrings.h"
#include "TAVWindow.h"
#include "vexa_cdrom.h"
#include "vexa_config.h"
#include "vexa_paths.h"

TAVApp gApp;
int32_t gInitTime = 0;
uint8_t gDoneFlag = 0;
int16_t gVerlaIndex = 0;
int16_t gThreeShufflesIndex = kThreeShufflesIndex;

namespace {

constexpr uint32_t kSplashTimeoutMs = 3000;
bool sReadsAheadHeld = false;

KPLSplash sSplash;
bool sFinishScheduled = false;

// The last save comes after the window has gone, perhaps on an end signal:
// a note then goes to the log, where nothing waits for a click. A message
// while the splash is up (a store that cannot be written at the start) would
// open beneath it under a window manager, and the splash waits for the
// message: the splash goes first.
void TellOrLog(const char *text, void (*show)(const std::string &))
{
    if (KPLLeaving()) {
        KPLLog(KPLLogLevel::kWarning, "%s", text ? text : "");
        return;
    }
    sSplash.Destroy();
    show(text ? text : "");
}

uint8_t AskInADialog(int picture, const char *title, const char *message)
{
    return AreYouSureDialog(static_cast<int16_t>(picture), title ? title : "", message ? message : "");
}

TAVQuestion sQuestion = AskInADialog;

bool IsDirectory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Text(int16_t id)
{
    return GetMyString(id);
}

std::vector<std::string> sTestDrives;
std::string sTestMountTable;

// Whether a drive holds the data; the CD-ROM path is set to the first that does.
bool FindDataOnCDROM()
{
    const bool testDrives = !sTestMountTable.empty();
    const int count = testDrives ? static_cast<int>(sTestDrives.size()) : vexa_cdromcount();
    for (int drive = 0; drive < count; ++drive) {
        const char *device = testDrives ? sTestDrives[static_cast<size_t>(drive)].c_str() : vexa_cdromname(drive);
        char mount[1024];
        if (!device)
            continue;
        const int32_t mounted = testDrives ? vexa_findmountpoint(sTestMountTable.c_str(), device, mount, sizeof mount)
                                           : vexa_getmountpoint(device, mount, sizeof mount);
        if (mounted != 1)
            continue;
        const std::string file = std::string(mount) + "/TAV.txt";
        if (KPLOpenRegularFile(file.c_str(), UINT64_MAX)) {
            vexa_setcdrompath(mount);
            return true;
        }
    }
    return false;
}

// The table, black, with the black copied to the screen.
void PaintTableBlack()
{
    if (gOffscreen1)
        gOffscreen1->SetForeColor(&gMyBlackColor);
    RequestDraw(gOffscreen1, kPaintRect, {0, 0, gWindowHeight, gWindowWidth}, {0, 0, gWindowHeight, gWindowWidth});
    CopyToWindow(kCopyFromOffscreen1, {0, 0, gWindowHeight, gWindowWidth});
}

} // namespace

void InstallShellHooks()
{
    TAVShellHooks engine;
    engine.playSound = PlayCachedSound;
    engine.musicIdle = TAVMusicIdle;
    engine.fixEditMenu = [] { gTAVMenu.FixEditMenu(); };
    engine.frozenScore = []() -> int16_t { return gPlayer ? gPlayer->fFrozenScore : 0; };
    engine.showError = [](int16_t n) { DoMyError(n); };
    engine.giveUp = [] { DoNewGameStuff(gGameChoice, 11000, 0, 0); };
    engine.displayHelp = [] { DisplayHelp(); };
    engine.overButton = [](KPLPoint where) {
        if (!gTheWindow)
            return false;
        const TAVWindow &w = *gTheWindow;
        return w.fGiveUpAfterMove.PtInButton(where) || w.fGiveUpBeforeMove.PtInButton(where) ||
               w.fHelpButton.PtInButton(where);
    };
    SetShellHooks(std::move(engine));

    TAVPrefsHooks prefs;
    prefs.fillSongList = [](CPlayer &player) { FillPlayersSongList(player); };
    prefs.useMusicOptions = UseMusicOptions;
    prefs.storeMusicOptions = StoreMusicOptions;
    prefs.musicOptionsChanged = [](int16_t volume) {
        HandleMusicOptions();
        SetTheMovieVolume(volume);
    };
    prefs.showMessage = [](const char *text) {
        TellOrLog(text, [](const std::string &t) { DisplayOkDialog(kErrorPicture, GetTitleText(102), t); });
    };
    prefs.showError = [](const char *text) { TellOrLog(text, ShowErrorMessage); };
    prefs.areYouSure = [](int16_t id) -> int16_t { return AreYouSure(id, 1); };
    prefs.confirmClearStatistics = []() -> int16_t { return AreYouSureClearStatistics(11003); };
    prefs.checkError = [] { MyCheckError(); };
    prefs.fixOptionsMenu = [] { gTAVMenu.FixOptionsMenu(); };
    prefs.fixPlayerMenu = [] { gTAVMenu.FixPlayerMenu(); };
    prefs.backgroundChanged = [] {
        if (gPlayer)
            gBGManager.SetPlayerBackground(&gPlayer->fBackgroundType, gPlayer->fBackgroundName.data());
        gRandomBGIsValid = 0;
        if (gBackgroundOffView)
            gBackgroundOffView->Draw();
    };
    prefs.setHiddenCardFaces = [](uint8_t on) {
        gCrazyViveraEasterEggOn = on;
        if (gCardsOffView)
            gCardsOffView->Draw();
    };
    prefs.sayHello = [] { SayHello(); };
    prefs.startSavedGame = [] { StartAGame(1, 0); };
    prefs.viewStatistics = [] { ViewStatistics(); };
    prefs.playPostGameSound = [] { PlayPostGameSound(); };
    prefs.playRandomVoice = [](int16_t base, int16_t count) { TAVPlaySound(GetRandomSoundID(base, count)); };
    prefs.updateChallengeStats = [] { gChallengeGame.UpdateChallengeStats(); };
    SetPrefsHooks(std::move(prefs));
    ConnectChallengeTable();

    // The music keeps going while a modal dialog runs, and follows the focus
    // into the program's own dialogs.
    KPLSetDialogIdleHandler([] {
        if (!music_dialog)
            MusicIdle();
    });
    KPLSetDialogFocusHandler([](bool focused) { ActivateMovie(focused ? 1 : 0); });
}

void SetStartupQuestion(TAVQuestion question)
{
    sQuestion = question ? question : AskInADialog;
}

void SetStartupDrives(std::vector<std::string> devices, std::string mountTable)
{
    sTestDrives = std::move(devices);
    sTestMountTable = std::move(mountTable);
}

// ---- The application object ----

void TAVApp::Init()
{
    fFileSpec.KPLGetCurrentDirectory();
    CreateTAVWindow();
    InitStuff();
}

short TAVApp::KeyStroke(short key, short modifiers)
{
    gTimer.Reset();
    if (modifiers & 4)
        return KPLApp::KeyStroke(key, modifiers); // the menu key: nothing of ours
    DoKeyCommand(key, modifiers);
    return 1;
}

void TAVApp::DoKeyUp(short key)
{
    if (gTheCardList.GetHiliteNumber() != 0 && gGame && key == static_cast<uint8_t>(gTheCardList.fKey)) {
        gTheCardList.fKey = ' ';
        gTheCardList.SetHiliteNumber(0);
    }
}

void TAVApp::Idle()
{
    if (gMouseTrackingMode != 7)
        return;
    if (gTheWindow)
        gTheWindow->FixCursor();
    gTheCardList.Idle();
    CheckHiliteKey();
    gTimer.Check();
    if (!music_dialog)
        MusicIdle();
    if (gGameStarted == 1) {
        CheckIfScoreChanged();
        if (gTheWindow)
            gTheWindow->UpdateButtons();
        // Start-up is over once a deal has had its first tick: pictures read
        // ahead that it did not want (hidden faces, say) are let go.
        if (sReadsAheadHeld)
            sReadsAheadHeld = !KPLDropReadsAhead();
    }
}

int GtkIdle(void *)
{
    if (gKPLApp)
        gKPLApp->Idle();
    WriteLayoutIfAsked();
    return 1;
}

// ---- Start-up ----

bool HasTableTexts()
{
    char *text = nullptr;
    return GetStringResource(102, &text) &&
           GetMenuString(static_cast<int16_t>(kFirstGameCommand + kKlondikeIndex), &text) &&
           GetPixmapResource(kFacesPictID, &text);
}

bool IsDataMissing()
{
    const std::string data = vexa_getdatapath();
    const bool noSounds = !IsDirectory(data + "/sounds/");
    const bool noPictures = !IsDirectory(data + "/pixmaps/");
    return noSounds || noPictures;
}

void CheckForCDROM()
{
    const bool missing = IsDataMissing();
    if (vexa_getconfig_bool("nocdrom")) {
        if (missing && sQuestion(0, Text(3300).c_str(), Text(3301).c_str()) != 1)
            std::exit(0);
        return;
    }
    // A CD that holds the data is used even when the data directory is whole.
    if (FindDataOnCDROM() || !missing)
        return;
    // Until the CD is in or the player gives up.
    do {
        if (sQuestion(0, Text(3300).c_str(), Text(3302).c_str()) != 1)
            std::exit(0);
    } while (!FindDataOnCDROM());
}

void InitStuff()
{
    InstallShellHooks();
    FreshenUpTheOlRandomSeed();
    gDepth = 8;
    SetUpColors();
    gScoreRect = {};
    gPlayer = nullptr;

    CheckForCDROM();
    GetPreferences();
    InitBackgrounds();
    TAVInitSound();

    gCardCurve = 8;
    gTheWindow->FixWindowSize();

    gTheWindow->PlaceDrawingArea();
    gTheWindow->SetTitle(Text(102).c_str());

    gTAVMenu.Init(666);
    // Only now is all of the window known (the menu bar, the frame): it
    // must fit the screen, whatever size and place were stored.
    if (gPrefsData && gPrefsCreated != 1) {
        const KPLPoint stored{gPrefsData->fWindowTop, gPrefsData->fWindowLeft};
        FitMainWindowToScreen(&stored);
    } else {
        FitMainWindowToScreen(nullptr);
    }

    const KPLRect whole{0, 0, gWindowHeight, gWindowWidth};
    gNewMask.Set(&whole);
    gDrawingMode = kInstallMask;
    WindowRequest();

    AllocateEverythingOrExit();

    if (sSplash.Show(kSplashPictID, Text(102).c_str())) {
        gInitTime = 1;
        sSplash.WaitUntilDrawn(kSplashTimeoutMs);
    } else {
        KPLLog(KPLLogLevel::kTrace, "Failed to load splash screen.");
    }

    if (!gTheWindow->SetIcon(700))
        KPLLog(KPLLogLevel::kTrace, "Failed to load icon.");

    PaintTableBlack();
    LoadAllCursors();
    InitMusic();

    LoadOrCreatePlayers();

    if (gSDLMixerEnabled && gPlayer) {
        if (gPlayer->fNumSongs <= 0)
            FillPlayersSongList();
        gCurrentSong = gPlayer->fPlaylistLength > 0 ? GetRandom(static_cast<uint16_t>(gPlayer->fPlaylistLength)) : -1;
    }

    sSplash.Destroy();
    gInitTime = 0;

    FixGameMenu();
    gTAVMenu.FixOptionsMenu();
    gTheWindow->HideButtons();

    const int16_t hilite = gTheCardList.GetHiliteNumber();
    if (hilite != 0)
        gTheCardList.SetHiliteNumber(0);
    SetUpCardMask();
    gRandomBGIsValid = 1;
    DrawEverything();
    if (gCardsOffView && gCardsOffView->fFacesMissing) {
        std::string path;
        KPLPicturePath(gCrazyViveraEasterEggOn == 1 ? kHiddenFacePictID : kFacesPictID, &path);
        std::fprintf(stderr, "TAV: the card pictures%s%s cannot be read, so the game cannot start.\n",
                     path.empty() ? "" : " in ", path.c_str());
        ExitToShell();
    }
    PaintTableBlack();
    if (hilite != 0)
        gTheCardList.SetHiliteNumber(hilite);

    gTheWindow->MoveButtons();
    KPLShowWatchCursor();
    gTheWindow->Show();
    gTheWindow->SetUpButtons();
}

void ScheduleFinishInit()
{
    if (sFinishScheduled)
        return;
    sFinishScheduled = true;
    KPLAddIdle(FinishInit, nullptr);
}

int FinishInit(void *)
{
    gVelocity = {};
    gGameStarted = 0;
    gHiliteMode = 2;
    gGameWon = 0;
    gVerlaIndex = 0;
    gCasinoIndex = kCasinoIndex;
    gPokerSquareIndex = kPokerSquareIndex;
    gThreeShufflesIndex = kThreeShufflesIndex;

    SayHello();
    gTheCardList.ICardList();
    gTheCardList.fKey = ' ';

    if (gSavedGame.IsNoGame()) {
        gGameChoice = kKlondikeIndex;
        FixGameMenu();
        StartAGame(0, 0);
    } else {
        gGameChoice = gSavedGame.fGameIndex;
        StartAGame(1, 0);
    }
    gTimer.ITimer();

    if (gTheWindow)
        gTheWindow->ConnectInput(gTAVMenu.GetMenuBar());
    // The first deal's playable cards and buttons are shown now, not at the
    // next tick up to 50 ms later.
    GtkIdle(nullptr);
    return 0;
}

// ---- Shutdown ----

void QuitTAV()
{
    gDoneFlag = 1;
    KPLLeaveAllMainLoops();
}

void CleanupTAV()
{
    SavePrefsData();
    EndQuickTimeMovie();
    TAVExitSound();
    gBGManager.FREE();
    gDatabaseFile.Close();
}

void ReadStartUpPicturesAhead()
{
    // The splash comes first; the face sheets are the largest pictures of
    // start-up (the highlighted ones are wanted as soon as the first deal
    // shows its playable cards). They are read while the display opens and
    // the window is set up.
    KPLReadPicturesAhead({kSplashPictID, kFacesPictID, kFacesHilite0PictID, kFacesHilite1PictID});
    sReadsAheadHeld = true;
}

int RunTAV()
{
    InitChallengeGlobals();
    KPLOnEndSignals(QuitTAV);
    gApp.Init();
    const unsigned tick = KPLAddTimeout(50, GtkIdle, nullptr);
    KPLRunMainLoop();
    KPLRemoveSource(tick);
    CleanupTAV();
    DestroyChallengeGlobals();
    return 0;
}
