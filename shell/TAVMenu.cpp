/*
 * Builds the menu bar from one table of rows and runs the commands chosen from it. Init turns the
 * rows into items, DoCmd searches the same rows by command id and calls the row's function, and
 * the Fix functions ask the rows' conditions again to refresh check marks and greyed items. The
 * games are not rows of their own: they come from kGameTable and are recognised by a range of
 * command ids. The conditions read globals, so a change to one shows in the menu only after the
 * matching Fix function has run.
 */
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
    // Zero means no highlight, and then both calls are skipped. A highlight that `action` sets
    // itself is overwritten when one was saved.
    const int16_t saved = gTheCardList.GetHiliteNumber();
    if (saved != 0)
        gTheCardList.SetHiliteNumber(0);
    action();
    if (saved != 0)
        gTheCardList.SetHiliteNumber(saved);
}

// Raises gMenuCallbacksBlocked for the length of a scope, early returns included. It is a plain
// flag and not a count, so the end of an inner guard would lift the block of an outer one: do not
// nest them.
class BlockedCallbacks {
public:
    BlockedCallbacks() { gMenuCallbacksBlocked = 1; }
    ~BlockedCallbacks() { gMenuCallbacksBlocked = 0; }
    BlockedCallbacks(const BlockedCallbacks &) = delete;
    BlockedCallbacks &operator=(const BlockedCallbacks &) = delete;
};

// A row of the menu bar: a menu's title, a separator, the games, or a
// command item with what it runs. A new command is one row here.
enum class RowKind : uint8_t { kMenu, kSeparator, kGames, kCommand };
// Which Fix... function brings the item up to date.
enum class Fix : uint8_t { kNone, kOptions, kEdit };

struct CommandRow {
    RowKind row;
    short label = 0; // menu label id; a menu's title for kMenu
    // Finds the item again (HasItem, SetChecked, SetEnabled), while `command` is what DoCmd
    // receives. The two can differ: label 207 has key 207 but command 208.
    long key = 0;
    long command = 0;
    KPLMenuItemKind kind = KPLMenuItemKind::kPlain;
    bool (*enabled)() = nullptr; // null: always
    bool (*checked)() = nullptr; // null: never
    void (*run)() = nullptr;     // null: the base menu's answer
    Fix fix = Fix::kNone;
};

// As `enabled` it keeps an item greyed; as `checked` it keeps it unmarked.
bool Never() { return false; }
bool MixerOn() { return gSDLMixerEnabled != 0; }

using enum KPLMenuItemKind;
// The order here is the order on screen: items belong to the last kMenu row above them, which is
// why label 208 appears in menu 400. DoCmd takes the first row with a matching command, so command
// ids must stay unique and outside the range of the games.
const CommandRow kRows[] = {
    {RowKind::kMenu, 0},
    {RowKind::kCommand, 1, 0, 0, kPlain, nullptr, nullptr, [] { DoNewGameStuff(gGameChoice, 11000, 0, 0); }},
    {RowKind::kCommand, 2, 1, 1, kPlain, Never},
    {RowKind::kCommand, 3, 2, 2, kPlain, nullptr, nullptr, [] {
         if (gGame)
             StartAGame(0, 1);
     }},
    {RowKind::kCommand, 4, 3, 3, kPlain, Never},
    {RowKind::kSeparator},
    {RowKind::kCommand, 5, 5, 5, kPlain, nullptr, nullptr, [] { QuitTAV(); }},

    {RowKind::kMenu, 100},
    {RowKind::kCommand, 101, 100, 100, kPlain, [] { return gCanDoUndo != 0; }, nullptr,
     [] { WithHiliteSaved([] { gUndoManager.Undo(); }); }, Fix::kEdit},
    {RowKind::kCommand, 102, 101, 101, kPlain, [] { return gCanDoRedo != 0; }, nullptr,
     [] { WithHiliteSaved([] { gUndoManager.Redo(); }); }, Fix::kEdit},

    {RowKind::kMenu, 200},
    {RowKind::kCommand, 201, 201, 200, kPlain, Never},
    {RowKind::kCommand, 202, 202, 201, kPlain, Never},
    {RowKind::kSeparator},
    {RowKind::kCommand, 203, 203, 203, kCheck, nullptr, [] { return gShowPlayableCards != 0; },
     [] {
         // The global changes first, because FixOptionsMenu reads it to set the mark.
         gShowPlayableCards = gShowPlayableCards ? 0 : 1;
         gTAVMenu.FixOptionsMenu();
     },
     Fix::kOptions},
    {RowKind::kCommand, 204, 204, 204, kCheck, MixerOn, [] { return gSDLMixerEnabled != 0 && gSoundOn != 0; },
     [] {
         // Without the mixer the option does not change. Switching sound off has to stop a running
         // song, hence HandleMusicOptions; switching it on starts nothing here.
         if (gSDLMixerEnabled) {
             gSoundOn = gSoundOn ? 0 : 1;
             gTAVMenu.FixOptionsMenu();
             if (!gSoundOn)
                 HandleMusicOptions();
         }
     },
     Fix::kOptions},
    {RowKind::kCommand, 205, 205, 205, kCheck, Never, Never},
    {RowKind::kCommand, 206, 206, 206, kCheck, Never, [] { return gWinnableGamesOn != 0; }},
    {RowKind::kSeparator},
    {RowKind::kCommand, 207, 207, 208, kPlain, nullptr, nullptr,
     [] { WithHiliteSaved([] { DoChooseBackgroundDialog(); }); }},
    {RowKind::kCommand, 209, 209, 210, kPlain, nullptr, nullptr, [] { WithHiliteSaved([] { DoPrefsDialog(); }); }},
    {RowKind::kCommand, 210, 210, 211, kPlain, Never, nullptr, [] { DisplayMusicPreferences(); }},

    {RowKind::kMenu, 300},
    {RowKind::kGames},

    {RowKind::kMenu, 400},
    {RowKind::kCommand, 401, 400, 400, kPlain, Never},
    {RowKind::kCommand, 402, 401, 401, kPlain, Never},
    {RowKind::kCommand, 403, 402, 402, kPlain, Never},
    {RowKind::kCommand, 208, 208, 209, kPlain, nullptr, nullptr, [] { JustViewStatistics(gGameChoice); }},

    {RowKind::kMenu, 500},
    {RowKind::kCommand, 501, 501, 501, kPlain, nullptr, nullptr, [] {
         SayHello();
         ShowAboutBox(1);
     }},
    {RowKind::kCommand, 502, 502, 502, kPlain, nullptr, nullptr, [] { DisplayHelp(); }},
    {RowKind::kCommand, 503, 503, 503, kPlain, nullptr, nullptr, [] { ShowImageDialog(3000, 102, 0); }},
};

bool Enabled(const CommandRow &r)
{
    return !r.enabled || r.enabled();
}

bool Checked(const CommandRow &r)
{
    return r.checked && r.checked();
}

} // namespace

// Enabled and checked states are taken at the moment of the call, so the globals behind them,
// gGameChoice included, must already be set. The argument is ignored.
void TAVMenu::Init(short)
{
    for (const CommandRow &r : kRows) {
        switch (r.row) {
        case RowKind::kMenu:
            AddMenu(r.label);
            break;
        case RowKind::kSeparator:
            AddSeparator();
            break;
        case RowKind::kGames:
            // The label id serves as lookup key and command too. DoCmd gets the game back by
            // subtracting kFirstGameCommand (308 - 303 is game 5), so the table's labels must be
            // consecutive and in index order.
            for (const TAVGameEntry &g : kGameTable)
                AddItem(g.menuLabel, g.menuLabel, g.menuLabel, kRadio, g.Playable(), g.index == gGameChoice);
            break;
        case RowKind::kCommand:
            AddItem(r.label, r.key, r.command, r.kind, Enabled(r), Checked(r));
            break;
        }
    }

    // Without a window the items are still added, only not attached.
    if (gTheWindow && gTheWindow->vbox)
        AttachMenuBar(gTheWindow->vbox);
}

void TAVMenu::DoCmd(long command)
{
    // A row without a function does not match, so its command falls through to the base class at
    // the end.
    for (const CommandRow &r : kRows) {
        if (r.row == RowKind::kCommand && r.command == command && r.run) {
            r.run();
            return;
        }
    }
    if (command >= kFirstGameCommand && command < kFirstGameCommand + kGameCount) {
        // Picking a particular game ends random play, and does so before the new deal starts.
        if (gPlayRandomGames == 1) {
            gPlayRandomGames = 0;
            FixGameMenu();
        }
        DoNewGameStuff(static_cast<int32_t>(command - kFirstGameCommand), 11000, 0, 0);
        return;
    }
    KPLMenu::DoCmd(command);
}

// Refreshes the marks of the kOptions rows. SetChecked may look like a click to the toolkit, so
// callbacks are blocked meanwhile. A greyed row is passed over and keeps the mark it had: with the
// mixer off, that is the sound item.
void TAVMenu::FixOptionsMenu()
{
    BlockedCallbacks blocked;
    for (const CommandRow &r : kRows)
        if (r.row == RowKind::kCommand && r.fix == Fix::kOptions && Enabled(r))
            SetChecked(r.key, Checked(r));
}

// Brings Undo and Redo in line with gCanDoUndo and gCanDoRedo; call it after either changes.
void TAVMenu::FixEditMenu()
{
    for (const CommandRow &r : kRows)
        if (r.row == RowKind::kCommand && r.fix == Fix::kEdit)
            SetEnabled(r.key, Enabled(r));
}

void TAVMenu::FixPlayerMenu()
{
    gMenuCallbacksBlocked = 0;
}

int16_t TAVMenu::FindMenuItem(const char *text, int16_t first, int16_t last)
{
    // Keys without an item are skipped but still count in the offset: a match at key 203 in a
    // search from 201 gives 2.
    for (int16_t key = first; key <= last; ++key)
        if (HasItem(key) && GetText(key) == text)
            return static_cast<int16_t>(key - first);
    return -1;
}

// The number goes to SetChecked as a lookup key. Callbacks are not blocked here, unlike in
// FixOptionsMenu.
void TAVMenu::MyCheckMenuItem(long command, uint8_t on)
{
    SetChecked(command, on != 0);
}

void FixGameMenu()
{
    // Looking for the first game's item tells whether Init has run, so an early call does nothing.
    if (gGameChoice < 0 || gGameChoice >= kGameCount || !gTAVMenu.HasItem(kFirstGameCommand))
        return;
    // Only the new game's item is set; the game items are radio items, and none of the others is
    // cleared here.
    BlockedCallbacks blocked;
    gTAVMenu.SetChecked(kFirstGameCommand + gGameChoice, true);
}

void SetUpHelpMenu()
{
}
