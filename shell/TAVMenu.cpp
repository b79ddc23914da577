#include "TAVMenu.h"

#include <cstring>

#include "CCardList.h"
#include "CUndoManager.h"
#include "KPLSound.h"
#include "KPLToolkit.h"
#include "TAVApp.h"
#include "TAVGameFlow.h"
#include "TAVGlobals.h"
#include "TAVSharedState.h"
#include "TAVDialogs.h"
#include "TAVBackgrounds.h"
#include "TAVMusic.h"
#include "TAVMusicDialog.h"
#include "TAVHelpDialogs.h"
#include "TAVPrefsDialog.h"
#include "TAVStatistics.h"
#include "TAVWindow.h"

TAVMenu gTAVMenu;
int32_t gMenuCallbacksBlocked = 0;

namespace {

// Runs `action` with the card highlight taken off the table, then puts it back.
template <typename Action>
void WithHiliteSaved(Action action)
{
    const int16_t saved = gTheCardList.GetHiliteNumber();
    if (saved != 0)
        gTheCardList.SetHiliteNumber(0);
    action();
    if (saved != 0)
        gTheCardList.SetHiliteNumber(saved);
}

class BlockedCallbacks {
public:
    BlockedCallbacks() { gMenuCallbacksBlocked = 1; }
    ~BlockedCallbacks() { gMenuCallbacksBlocked = 0; }
    BlockedCallbacks(const BlockedCallbacks &) = delete;
    BlockedCallbacks &operator=(const BlockedCallbacks &) = delete;
};

} // namespace

void TAVMenu::Init(short)
{
    using enum KPLMenuItemKind;
    AddMenu(0);
    AddItem(1, 0, 0);
    AddItem(2, 1, 1, kPlain, false);
    AddItem(3, 2, 2);
    AddItem(4, 3, 3, kPlain, false);
    AddSeparator();
    AddItem(5, 5, 5);

    AddMenu(100);
    AddItem(101, 100, 100, kPlain, gCanDoUndo != 0);
    AddItem(102, 101, 101, kPlain, gCanDoRedo != 0);

    AddMenu(200);
    AddItem(201, 201, 200, kPlain, false);
    AddItem(202, 202, 201, kPlain, false);
    AddSeparator();
    AddItem(203, 203, 203, kCheck, true, gShowPlayableCards != 0);
    const bool mixer = gSDLMixerEnabled != 0;
    AddItem(204, 204, 204, kCheck, mixer, mixer && gSoundOn != 0);
    AddItem(205, 205, 205, kCheck, false, false);
    AddItem(206, 206, 206, kCheck, false, gWinnableGamesOn != 0);
    AddSeparator();
    AddItem(207, 207, 208);
    AddItem(209, 209, 210);
    AddItem(210, 210, 211, kPlain, false);

    AddMenu(300);
    for (const TAVGameEntry &g : kGameTable)
        AddItem(g.menuLabel, g.menuLabel, g.menuLabel, kRadio, g.Playable(), g.index == gGameChoice);

    AddMenu(400);
    AddItem(401, 400, 400, kPlain, false);
    AddItem(402, 401, 401, kPlain, false);
    AddItem(403, 402, 402, kPlain, false);
    AddItem(208, 208, 209);

    AddMenu(500);
    AddItem(501, 501, 501);
    AddItem(502, 502, 502);
    AddItem(503, 503, 503);

    if (gTheWindow && gTheWindow->vbox)
        AttachMenuBar(gTheWindow->vbox);
}

void TAVMenu::DoCmd(long command)
{
    switch (command) {
    case 0:
        DoNewGameStuff(gGameChoice, 11000, 0, 0);
        break;
    case 2:
        if (gGame)
            StartAGame(0, 1);
        break;
    case 5:
        QuitTAV();
        break;
    case 100:
        WithHiliteSaved([] { gUndoManager.Undo(); });
        break;
    case 101:
        WithHiliteSaved([] { gUndoManager.Redo(); });
        break;
    case 203:
        gShowPlayableCards = gShowPlayableCards ? 0 : 1;
        FixOptionsMenu();
        break;
    case 204:
        if (gSDLMixerEnabled) {
            gSoundOn = gSoundOn ? 0 : 1;
            FixOptionsMenu();
            if (!gSoundOn)
                HandleMusicOptions();
        }
        break;
    case 208:
        WithHiliteSaved([] { DoChooseBackgroundDialog(); });
        break;
    case 209:
        JustViewStatistics(gGameChoice);
        break;
    case 210:
        WithHiliteSaved([] { DoPrefsDialog(); });
        break;
    case 211:
        DisplayMusicPreferences();
        break;
    case 501:
        SayHello();
        ShowAboutBox(1);
        break;
    case 502:
        DisplayHelp();
        break;
    case 503:
        ShowImageDialog(3000, 102, 0);
        break;
    default:
        if (command >= kFirstGameCommand && command < kFirstGameCommand + kGameCount) {
            if (gPlayRandomGames == 1) {
                gPlayRandomGames = 0;
                FixGameMenu();
            }
            DoNewGameStuff(static_cast<int32_t>(command - kFirstGameCommand), 11000, 0, 0);
            break;
        }
        KPLMenu::DoCmd(command);
        break;
    }
}

void TAVMenu::FixOptionsMenu()
{
    BlockedCallbacks blocked;
    if (gSDLMixerEnabled)
        SetChecked(204, gSoundOn != 0);
    SetChecked(203, gShowPlayableCards != 0);
}

void TAVMenu::FixEditMenu()
{
    SetEnabled(100, gCanDoUndo != 0);
    SetEnabled(101, gCanDoRedo != 0);
}

void TAVMenu::FixPlayerMenu()
{
    gMenuCallbacksBlocked = 0;
}

int16_t TAVMenu::FindMenuItem(const char *text, int16_t first, int16_t last)
{
    for (int16_t key = first; key <= last; ++key)
        if (HasItem(key) && GetText(key) == text)
            return static_cast<int16_t>(key - first);
    return -1;
}

void TAVMenu::MyCheckMenuItem(long command, uint8_t on)
{
    SetChecked(command, on != 0);
}

void FixGameMenu()
{
    if (gGameChoice < 0 || gGameChoice >= kGameCount || !gTAVMenu.HasItem(kFirstGameCommand))
        return;
    BlockedCallbacks blocked;
    gTAVMenu.SetChecked(kFirstGameCommand + gGameChoice, true);
}

void SetUpHelpMenu()
{
}
