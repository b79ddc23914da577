#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "TAVGameTable.h"

class CGame;

// A new deal's rule object for a playable game; null for one without rules.
std::unique_ptr<CGame> MakeGame(const TAVGameEntry &game);

// The playable game whose table name is `name`, null when none is.
const TAVGameEntry *PlayableGameNamed(std::string_view name);

// The Game menu's label of a game, as the data file words it; empty when
// the index is out of range or the label is missing.
std::string GameLabel(int16_t game);
