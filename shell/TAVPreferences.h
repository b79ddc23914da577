#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "KPLKeyFile.h"
#include "TAVPrefsRecord.h"

class CPlayer;

// The preferences store: everything that survives from one run to the next.
extern KPLKeyFile gDatabaseFile;
extern std::unique_ptr<TAVPrefsRecord> gPrefsData; // null while none is loaded
extern uint8_t gPrefsCreated;                        // 'pref' was made from defaults at this start

// The store's file in the per-user directory; empty when there is no
// per-user directory to use.
std::string PrefsFilePath();

// Opens the store and loads 'pref' and the winnable lists, repairing or
// recreating a damaged store; sets the window size, game choice and current
// player from the record.
void GetPreferences();
// Writes 'pref', the 23 'Wins' and the current player (with the deal and
// undo history); every tenth save compacts the store.
void SavePrefsData();
// Tells the player once when a record could not be written (a full disk):
// the store keeps the record's last stored bytes.
void TellIfStoreWritesFailed();
// Compacts the store when its dead space outgrows both the live records and
// half a megabyte. Records that change size leave dead space behind, so a
// long sitting would otherwise grow the file until the quit.
void CompactIfMostlyDead();
// Removes the preferences file (the player asked for it at start-up); false
// when another copy of the program holds it, which leaves it as it is.
bool DeletePrefsFile();
// Keeps the damaged file beside the new one (see SetDamagedStoreAside),
// tells the player, drops the loaded 'pref' and opens a new empty store on
// path. A file that cannot be set aside stays, and the run keeps nothing.
void DeleteOldPrefsFileAndCreateNewEmptyOne(const std::string &path);
// Renames a damaged store to path + ".bak", or path + ".bak.N" when earlier
// copies exist (none is ever replaced), and gives the sentence that tells
// the player where it went; false, with the reason in notice, when the file
// could not be moved (it then stays where it is).
bool SetDamagedStoreAside(const std::string &path, std::string *notice);
// A free record id for a new record of the type, drawn at random from 0 to
// 32766; -1 when the store cannot take one (the player is told once).
int16_t FindUnusedKey(int32_t type);

// The undo history (gUndoManager) as records 'undh' and 'undm' under the
// player's fUndoKey; a missing or damaged history loads empty.
void SaveUndoHistory(CPlayer &player);
void LoadUndoHistory(CPlayer &player);

// Points the engine's stored state (saved game, play clock, winnable lists)
// at this store and the current player.
void ConnectEngineRecords();
