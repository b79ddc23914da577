/*
 * Converts the player record to and from its stored bytes, and moves settings between that record,
 * the option globals and the rest of the game. PlayerFields serves both directions, so Encode and
 * Decode share one layout. UsePrefs spreads a player's settings out; SaveToPrefs collects them and
 * ends by writing the record. Option changes reach the record when OptionsFromGlobals runs, so
 * SaveStatsToPrefs alone does not pick them up.
 */
#include "CPlayer.h"

#include <algorithm>
#include <cstring>

#include "CGame.h"
#include "CSavedGame.h"
#include "CTimer.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "KPLUtilities.h"
#include "TAVPlayers.h"
#include "TAVPreferences.h"
#include "TAVPrefsHooks.h"
#include "TAVOptions.h"
#include "TAVRecordFields.h"
#include "TAVRecordTypes.h"

namespace {


template <typename IO, typename A>
void EachS32(IO &io, A &a)
{
    for (auto &v : a)
        io.S32(v);
}

template <typename IO, typename A>
void EachU32(IO &io, A &a)
{
    for (auto &v : a)
        io.U32(v);
}

// The record's fields in file order; P is CPlayer for reading and const
// CPlayer for writing.
template <typename IO, typename P>
void PlayerFields(IO &io, P &p)
{
    // The order and widths here are the file format: moving or resizing a field makes stored
    // records unreadable. The asserts pin the offsets: three 2-byte keys and a 22-byte name end at
    // 28, and eight tables of 23 four-byte values add 736, giving 764.
    io.S16(p.fPlayerKey);
    io.S16(p.fSavedGameKey);
    io.S16(p.fUndoKey);
    io.Chars(p.fPlayerName);
    assert(io.At() == 28);
    EachU32(io, p.fWins);
    EachU32(io, p.fGamesPlayed);
    EachU32(io, p.fGamesEnded);
    EachS32(io, p.fTotalScore);
    EachU32(io, p.fTotalSeconds);
    EachS32(io, p.fCurrentStreak);
    EachU32(io, p.fBestWinStreak);
    EachU32(io, p.fWorstLossStreak);
    assert(io.At() == 764);
    io.Bytes(p.fStreakRecordNoted);
    // The 23 one-byte flags end at an odd offset, 787; the skipped byte puts the next table at
    // 788.
    io.Skip(1);
    EachU32(io, p.fQuickestWin);
    EachU32(io, p.fWinnablePlayed);
    EachU32(io, p.fWinnableWins);
    EachU32(io, p.fTotalUndos);
    EachU32(io, p.fReservedStats);
    EachU32(io, p.fCheatWins);
    EachU32(io, p.fTotalCheats);
    assert(io.At() == 1432);
    io.U32(p.fBankedSeconds);
    io.Bytes(p.fReserved);
    io.U32(p.fUndosThisGame);
    io.S16(p.fSoundOn);
    io.S16(p.fMusicOn);
    io.S16(p.fShowQuickHelp);
    io.S16(p.fLeftHanded);
    io.S16(p.fWinnableGamesOn);
    io.S16(p.fFlyingCardsOn);
    io.S16(p.fBackgroundType);
    io.Chars(p.fBackgroundName);
    assert(io.At() == 1718);
    io.S16(p.fAutoPlayUpOn);
    io.S16(p.fShowStatsAfterGame);
    io.S16(p.fShowScore);
    io.S16(p.fShowPlayableCards);
    io.S16(p.fAskIfTheyWantToGiveUp);
    io.S16(p.fPlayRandomGames);
    io.S16(p.fUseVoice);
    io.S16(p.fCardFaceOption);
    io.S16(p.fMovieVolume);
    io.S16(p.fFrozenScore);
    io.Chars(p.fComparisonPlayer);
    assert(io.At() == 1760);
    io.S16(p.fNumSongs);
    for (auto &song : p.fSongNames)
        io.Chars(song);
    io.Bytes(p.fSongOnCD);
    assert(io.At() == 27462);
    io.S16(p.fPlaylistLength);
    for (auto &entry : p.fPlaylist)
        io.S16(entry);
    io.S16(p.fMusicFollowsFocus);
    io.S16(p.fUseExtMIDIPlayer);
    io.Chars(p.fMidiCmdLine);
    assert(io.At() == static_cast<size_t>(CPlayer::kRecordSize));
}

uint8_t FlagFrom(int16_t field)
{
    return field == 1 ? 1 : 0;
}

int16_t FieldFrom(uint8_t flag)
{
    return flag ? 1 : 0;
}

} // namespace

void CPlayer::Encode(std::span<uint8_t, kRecordSize> out) const
{
    EncodeRecord(*this, out, [](auto &io, auto &p) { PlayerFields(io, p); });
}

bool CPlayer::Decode(std::span<const uint8_t> in)
{
    if (!DecodeRecord(*this, in, kRecordSize, [](auto &io, auto &p) { PlayerFields(io, p); }))
        return false;

    // Stored text may lack its terminating zero, which later string calls such as the strcmp in
    // UsePrefs rely on.
    TerminateText(fPlayerName);
    TerminateText(fBackgroundName);
    TerminateText(fComparisonPlayer);
    for (auto &song : fSongNames)
        TerminateText(song);
    TerminateText(fMidiCmdLine);
    // The music walks the playlist by its length and plays fSongNames by
    // its entries: both stay inside their arrays and the known songs.
    fNumSongs = std::clamp<int16_t>(fNumSongs, 0, kMaxSongs);
    fPlaylistLength = std::clamp<int16_t>(fPlaylistLength, 0, kMaxSongs);
    // Drops invalid entries in place, keeping the order; kept never passes i, so no unread entry
    // is overwritten. With 3 songs, the playlist 2, 7, 0 becomes 2, 0, -1 and its length 2.
    int16_t kept = 0;
    for (int16_t i = 0; i < fPlaylistLength; ++i) {
        const int16_t entry = fPlaylist[static_cast<size_t>(i)];
        if (entry >= 0 && entry < fNumSongs)
            fPlaylist[static_cast<size_t>(kept++)] = entry;
    }
    std::fill(fPlaylist.begin() + kept, fPlaylist.begin() + fPlaylistLength, int16_t{-1});
    fPlaylistLength = kept;
    return true;
}

void CPlayer::OptionsToGlobals() const
{
    for (const TAVOption &o : kOptions)
        *o.global = FlagFrom(this->*o.field);
}

void CPlayer::OptionsFromGlobals()
{
    for (const TAVOption &o : kOptions)
        this->*o.field = FieldFrom(*o.global);
}

// The reset also puts the keys back to -1, so the first save draws a new record id instead of
// overwriting an old one.
void CPlayer::IPlayer(const char *name)
{
    *this = CPlayer{};
    SetText(fPlayerName, name);
    SetText(fBackgroundName, "Random Any Type");
    SetText(fComparisonPlayer, "Comparison Player");
    fPlaylist.fill(-1);
    OptionsToGlobals();
    const TAVPrefsHooks &hooks = GetPrefsHooks();
    CallHook(hooks.useMusicOptions, *this);
    CallHook(hooks.fillSongList, *this);
}

// This overwrites the option globals, so the outgoing player has to be saved before the call.
void CPlayer::UsePrefs()
{
    const TAVPrefsHooks &hooks = GetPrefsHooks();
    OptionsToGlobals();
    CallHook(hooks.useMusicOptions, *this);
    CallHook(hooks.backgroundChanged);

    gSavedGame.ISavedGame();
    gSavedGame.Load();
    // The game index comes from the saved deal, so this must follow Load.
    gGameChoice = gSavedGame.fGameIndex;
    LoadUndoHistory(*this);

    CallHook(hooks.musicOptionsChanged, fMovieVolume);
    CallHook(hooks.fixOptionsMenu);
    CallHook(hooks.setHiddenCardFaces, static_cast<uint8_t>(std::strcmp(fPlayerName.data(), "Vivera") == 0));
}

// The record goes last: the options are copied from the globals into its fields first, and
// anything changed after the write would not be stored.
void CPlayer::SaveToPrefs()
{
    if (gGame)
        gGame->SaveGame();
    else
        SaveDealInProgress();
    SaveUndoHistory(*this);
    // Only a running clock has seconds that are not banked yet; a stopped
    // clock banked its interval when it stopped.
    gTimer.BankRunningInterval();
    OptionsFromGlobals();
    CallHook(GetPrefsHooks().storeMusicOptions, *this);
    SaveStatsToPrefs();
    CompactIfMostlyDead();
}

void CPlayer::SaveStatsToPrefs()
{
    // -1 means no id. If none can be drawn either, nothing is written. The id must be set before
    // Encode, since the record contains it.
    if (fPlayerKey == -1)
        fPlayerKey = FindUnusedKey(kPlyrType);
    if (fPlayerKey == -1)
        return;
    std::array<uint8_t, kRecordSize> bytes;
    Encode(bytes);
    if (gDatabaseFile.Write(kPlyrType, fPlayerKey, kRecordSize, bytes.data()) != 0)
        Beep();
    TellIfStoreWritesFailed();
}
