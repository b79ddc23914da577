#pragma once
#include <array>
#include <cstdint>

#include "CPlayer.h"

// The player table. The program keeps one player.
inline constexpr int16_t kMaxPlayers = 1;
extern std::array<CPlayer, kMaxPlayers> gPlayers;
extern int16_t gNumPlayers;    // players in the table
extern int16_t gCurrentPlayer; // index of the current player
extern CPlayer *gPlayer;       // the current player, null before one is loaded

// Points gCurrentPlayer and gPlayer at a table entry (0 to kMaxPlayers - 1)
// and counts the undo manager's undos into it.
void MakePlayerCurrent(int16_t index);
// Appends a new player named "Sample Player", makes it current, stores it
// and applies its settings; greet 1 plays the greeting.
void AddOnePlayer(const char *name, uint8_t greet);
// Loads the stored player records into the table, as many as it holds. A
// record of the wrong size ends the program after telling the player (the
// damaged file is kept as ".bak").
void LoadAllPlayers();
// Makes the current index valid, points gPlayer at it and applies it.
void SetUpPlayersMenu();
// The start-up's players: the stored ones, or a first new player.
void LoadOrCreatePlayers();

int16_t FindPlayerIndex(const char *name); // -1 when none has the name
uint8_t DoesPlayerExist(const char *name);
void ChangeCurrentPlayer(const char *name, uint8_t save);
