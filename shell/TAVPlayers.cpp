/*
 * Keeps the player table and the current player, held both as an index and as a pointer that must
 * move together. At start-up LoadOrCreatePlayers either reads the stored records and applies the
 * current one, or adds a first player. It relies on gPrefsData and the open store, so
 * GetPreferences has to run first. Later switches go by name through ChangeCurrentPlayer.
 */
#include "TAVPlayers.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CGame.h"
#include "CSavedGame.h"
#include "CUndoManager.h"
#include "KPLByteOrder.h"
#include "KPLLog.h"
#include "KPLUtilities.h"
#include "TAVPreferences.h"
#include "TAVPrefsHooks.h"
#include "TAVPrefsText.h"
#include "TAVRecordTypes.h"

std::array<CPlayer, kMaxPlayers> gPlayers;
int16_t gNumPlayers = 0;
int16_t gCurrentPlayer = 0;
CPlayer *gPlayer = nullptr;

namespace {


constexpr char kBuiltInDamagedPlayer[] =
    "A player record in the preferences file is damaged.\n"
    "The preferences file will be set aside; start TAV Patience again to begin afresh.";

// A player record that cannot be used: the store is set aside as ".bak" and
// the program ends, so the next start begins from defaults.
void GiveUpOnDamagedPlayer()
{
    // Closed before the rename below, so the store no longer holds the file being moved.
    gDatabaseFile.Close();
    std::string message = TextOr(1016, kBuiltInDamagedPlayer);
    if (std::string notice; SetDamagedStoreAside(PrefsFilePath(), &notice))
        message += "\n" + notice;
    PrefsShowError(message.c_str());
    PrefsExitProgram();
}

} // namespace

// The index is not checked here; callers must pass a valid one. The undo counter points into the
// table entry, so it has to be set again at each switch.
void MakePlayerCurrent(int16_t index)
{
    gCurrentPlayer = index;
    gPlayer = &gPlayers[static_cast<size_t>(index)];
    // The undo manager counts undos into the player's record.
    gUndoManager.SetUndoCounter(&gPlayer->fUndosThisGame);
}

void AddOnePlayer(const char *, uint8_t greet)
{
    if (gNumPlayers < 0)
        gNumPlayers = 0;
    if (gNumPlayers >= kMaxPlayers) {
        KPLLog(KPLLogLevel::kWarning, "The player table is full (%d players); no player added.", gNumPlayers);
        return;
    }
    // The old count is the new player's index: from 0 players, entry 0 becomes current and the
    // count 1.
    MakePlayerCurrent(gNumPlayers++);
    gPlayer->IPlayer(CPlayer::kDefaultName);
    // The running game and its undo moves do not carry over to the new player; the null pointer
    // marks that no game exists.
    delete gGame;
    gGame = nullptr;
    gUndoManager.IUndoManager();
    gPlayer->SaveToPrefs();
    gPlayer->UsePrefs();
    if (greet == 1)
        CallHook(GetPrefsHooks().sayHello);
}

void LoadAllPlayers()
{
    int32_t count = 0;
    gDatabaseFile.Count(kPlyrType, &count);
    if (count > kMaxPlayers)
        KPLLog(KPLLogLevel::kMessage, "The preferences file holds %d player records; the first %d are used.", count, kMaxPlayers);
    int16_t loaded = 0;
    // A failed Count leaves 0, so nothing is read; with 3 records and a table of 1, only record 0
    // is.
    for (int32_t i = 0; i < count && i < kMaxPlayers; ++i) {
        int16_t id = 0;
        int32_t size = 0;
        if (gDatabaseFile.GetID(kPlyrType, i, &id) != 0 || gDatabaseFile.GetSize(kPlyrType, id, &size) != 0 ||
            size != CPlayer::kRecordSize) {
            GiveUpOnDamagedPlayer();
            // The store is closed by now, so the loop must not go on even if the exit call
            // returns.
            return;
        }
        CPlayer &player = gPlayers[static_cast<size_t>(i)];
        std::vector<uint8_t> bytes;
        // The record's own key field could name another record; the id it
        // was read from is where it belongs.
        if (gDatabaseFile.ReadAlloc(kPlyrType, id, bytes) == 0 && player.Decode(bytes))
            player.fPlayerKey = id;
        ++loaded;
    }
    gNumPlayers = loaded;
}

void SetUpPlayersMenu()
{
    if (gCurrentPlayer < 0 || gCurrentPlayer >= gNumPlayers || gCurrentPlayer >= kMaxPlayers)
        gCurrentPlayer = 0;
    MakePlayerCurrent(gCurrentPlayer);
    gPlayer->UsePrefs();
    CallHook(GetPrefsHooks().fixPlayerMenu);
}

void LoadOrCreatePlayers()
{
    gNumPlayers = gPrefsData ? static_cast<int16_t>(gPrefsData->fNumPlayers) : 0;
    int32_t records = 0;
    gDatabaseFile.Count(kPlyrType, &records);
    // The records actually stored outweigh the count in the preferences: if that says 1 but none
    // is found, a first player is created.
    if (records != gNumPlayers) {
        VDebugStr("Prefs file says there are %d players but there are %d 'plyr' resources.", gNumPlayers, records);
        gNumPlayers = static_cast<int16_t>(records);
    }
    if (gNumPlayers <= 0) {
        gNumPlayers = 0;
        AddOnePlayer("", 0);
        gCurrentPlayer = 0;
    } else {
        LoadAllPlayers();
        SetUpPlayersMenu();
    }
}

int16_t FindPlayerIndex(const char *name)
{
    // The comparison is exact, including case, and the first of equal names wins.
    for (int16_t i = 0; i < gNumPlayers && i < kMaxPlayers; ++i)
        if (std::strcmp(gPlayers[static_cast<size_t>(i)].fPlayerName.data(), name) == 0)
            return i;
    return -1;
}

uint8_t DoesPlayerExist(const char *name)
{
    return FindPlayerIndex(name) >= 0 ? 1 : 0;
}

void ChangeCurrentPlayer(const char *name, uint8_t save)
{
    // Saved before the lookup, while gPlayer is still the old player; this happens even when the
    // name turns out to be unknown.
    if (save == 1 && gPlayer)
        gPlayer->SaveToPrefs();
    const int16_t index = FindPlayerIndex(name);
    if (index < 0)
        return;
    MakePlayerCurrent(index);
    gPlayer->UsePrefs();
    if (gSavedGame.IsNoGame())
        gGameChoice = kKlondikeIndex;
    const TAVPrefsHooks &hooks = GetPrefsHooks();
    CallHook(hooks.sayHello);
    CallHook(hooks.startSavedGame);
}
