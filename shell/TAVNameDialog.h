#pragma once
// The dialog that asks a player's name.
#include <cstdint>
#include <string>

// Asks for a name of at most 20 characters, offering the default player
// name (text 803); the name voice plays as it opens. With `first` the sound
// and voice options are switched on beforehand, as for a newcomer.
// OK stores the entry in `out` (the default name when it is empty); Cancel
// stores the default name when `first` is set and otherwise leaves `out`
// alone. Returns 1 after OK, else 0.
uint8_t GetPlayerName(std::string &out, uint8_t first);
