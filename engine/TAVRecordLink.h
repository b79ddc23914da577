#pragma once
#include <cstdint>
#include <functional>

class KPLKeyFile;

// Where the engine's stored state goes: the preferences store and the
// current player's fields that hold record ids and banked play time. The
// shell fills it in when it opens the store; unset parts mean "no store" and
// "no player", and the engine then keeps its state in memory only.
struct TAVRecordLink {
    KPLKeyFile *store = nullptr;
    // A free id for a new record of the type, -1 when none can be had.
    std::function<int16_t(int32_t type)> findUnusedKey;
    // The current player's fSavedGameKey and fBankedSeconds; null without a player.
    std::function<int16_t *()> savedGameKey;
    std::function<uint32_t *()> bankedSeconds;
    // The current player's name and games recorded of a game index (on
    // winnable deals or normal ones); null and 0 without a player.
    std::function<const char *()> playerName;
    std::function<uint32_t(int16_t game, bool winnable)> gamesPlayed;
    // Writes every preference record as it stands (before a winnable list changes).
    std::function<void()> savePrefsData;
};

void SetRecordLink(TAVRecordLink link);
const TAVRecordLink &GetRecordLink();
