// The player record read from any bytes: its texts end inside their fields,
// its playlist stays inside its arrays, and it round-trips.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "CPlayer.h"
#include "FuzzInput.h"

using fuzzinput::Expect;
using fuzzinput::Terminated;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto player = std::make_unique<CPlayer>();
    if (!player->Decode(std::span<const uint8_t>(data, size)))
        return 0;
    Expect(Terminated(player->fPlayerName) && Terminated(player->fBackgroundName) &&
               Terminated(player->fComparisonPlayer) && Terminated(player->fMidiCmdLine),
           "texts end inside their fields");
    Expect(player->fNumSongs >= 0 && player->fNumSongs <= CPlayer::kMaxSongs, "the song count fits");
    Expect(player->fPlaylistLength >= 0 && player->fPlaylistLength <= CPlayer::kMaxSongs, "the playlist fits");
    for (int i = 0; i < player->fNumSongs; ++i)
        Expect(Terminated(player->fSongNames[i]), "a song name ends inside its field");

    fuzzinput::ExpectRoundTrip(*player, [](bool taken) { return taken; });
    return 0;
}
