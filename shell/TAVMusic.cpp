/*
 * Keeps the list of songs found on disk and plays the player's playlist on the mixer, one song at
 * a time. Scanned songs go into gSongArray and gIsOnCD, FillPlayersSongList copies them into the
 * player record, and playback reads only that record. NextSong and the idle step both start songs
 * through StartQuickTimeMovie, which loads sMusicChunk and sets gMovieInProgress. gCurrentSong is
 * a position in the playlist, not a song number; fPlaylist translates between the two.
 */
#include "TAVMusic.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "CPlayer.h"
#include "KPLLog.h"
#include "KPLMusic.h"
#include "KPLSound.h"
#include "KPLUtilities.h"
#include "TAVGlobals.h"
#include "TAVPlayers.h"
#include "TAVPrefsHooks.h"
#include "vexa_paths.h"

std::array<std::string, kMaxAvailableSongs> gSongArray;
std::array<int32_t, kMaxAvailableSongs> gIsOnCD{};
int32_t gNumberOfSongs = 0;
KPLFileSpec gCDmusicdir{std::string_view{}};

uint8_t gMovieInProgress = 0;
int32_t gCurrentSong = -1;
int16_t gPreferredMovieVolume = 180;
int16_t gActualQTVolume = 90;
int32_t gMusicFollowsFocus = 1;
int32_t gUseExtMIDIPlayer = 0;
std::array<char, kSongPathSize> gMidiCmdLine{};
uint8_t gCouldntFindMusicFolder = 1;
int32_t music_dialog = 0;

namespace {

constexpr int16_t kMaxVolume = 256;

// The one loaded song. It outlives the end of playing and is freed before the next load or by
// DisposeSongs.
KPLMusic sMusicChunk;

bool MusicAllowed()
{
    return KPLMixerOpen() && gMusicOn && gSoundOn && gPlayer;
}

// Without a player the list counts as empty, so callers need no null check of their own.
int16_t PlaylistLength()
{
    return gPlayer ? gPlayer->fPlaylistLength : 0;
}

// Wraps after the last song: with three songs position 2 goes to 0, and -1 also becomes 0. An
// empty list is left alone, which avoids a remainder by zero.
void MoveOnFromCurrentSong()
{
    const int16_t length = PlaylistLength();
    if (length > 0)
        gCurrentSong = (gCurrentSong + 1) % length;
}

} // namespace

// ---- The available songs ----

// No folder is scanned at start-up: the songs come from the player record,
// and the tick only plays on once a folder has been read.
void InitMusic()
{
    gCDmusicdir = KPLFileSpec();
}

// Adds to the songs already there; earlier results are not cleared.
bool ScanMusicDirectory(const char *dir, bool onCD)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(dir, error);
    if (error) {
        KPLLog(KPLLogLevel::kWarning, "Could not open directory %s.", dir);
        return false;
    }
    for (const auto &entry : entries) {
        const std::string name = entry.path().filename().string();
        // When the table is full the remaining entries are passed over, and the scan still counts
        // as a success.
        if (name.find(".mid") == std::string::npos || gNumberOfSongs >= kMaxAvailableSongs)
            continue;
        std::string song = onCD ? name : dir + name;
        // The player's song table keeps 255 characters; a longer path could
        // be neither stored nor played.
        if (song.size() >= kSongPathSize)
            continue;
        gSongArray[static_cast<size_t>(gNumberOfSongs)] = std::move(song);
        gIsOnCD[static_cast<size_t>(gNumberOfSongs)] = onCD ? 1 : 0;
        ++gNumberOfSongs;
    }
    return true;
}

// Only entries after the local song are searched, so local folders must be scanned before the CD
// for duplicates to be found.
void DropDuplicatedCDSongs()
{
    for (int32_t i = 0; i < gNumberOfSongs; ++i) {
        if (gIsOnCD[static_cast<size_t>(i)])
            continue;
        const std::string &path = gSongArray[static_cast<size_t>(i)];
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken.
        const std::string file = path.substr(path.rfind('/') + 1);
        for (int32_t j = i + 1; j < gNumberOfSongs; ++j) {
            if (!gIsOnCD[static_cast<size_t>(j)] || gSongArray[static_cast<size_t>(j)].find(file) == std::string::npos)
                continue;
            // Closes the gap in both arrays together. With five songs and a duplicate at 3, entry
            // 4 moves to 3, the count becomes 4 and slot 4 is emptied. Since j is above i, `path`
            // still refers to the same song.
            for (int32_t k = j; k + 1 < gNumberOfSongs; ++k) {
                gSongArray[static_cast<size_t>(k)] = gSongArray[static_cast<size_t>(k + 1)];
                gIsOnCD[static_cast<size_t>(k)] = gIsOnCD[static_cast<size_t>(k + 1)];
            }
            --gNumberOfSongs;
            gSongArray[static_cast<size_t>(gNumberOfSongs)].clear();
            break;
        }
    }
}

// The gIsOnCD flags stay as they are; with a count of 0 nobody reads them.
void DisposeMusicStuff()
{
    for (auto &song : gSongArray)
        song = std::string();
    gNumberOfSongs = 0;
}

// Replaces the player's playlist with all songs in table order, position i playing song i. Older
// entries beyond the new count remain but lie outside both lengths. The record must have room for
// gNumberOfSongs entries.
void FillPlayersSongList(CPlayer &player)
{
    for (int32_t i = 0; i < gNumberOfSongs; ++i) {
        const auto slot = static_cast<size_t>(i);
        SetText(player.fSongNames[slot], gSongArray[slot].c_str());
        player.fSongOnCD[slot] = static_cast<uint8_t>(gIsOnCD[slot]);
        player.fPlaylist[slot] = static_cast<int16_t>(i);
    }
    player.fNumSongs = static_cast<int16_t>(gNumberOfSongs);
    player.fPlaylistLength = static_cast<int16_t>(gNumberOfSongs);
}

void FillPlayersSongList()
{
    if (gPlayer)
        FillPlayersSongList(*gPlayer);
}

std::string SongFilePath(const char *stored, bool onCD)
{
    if (onCD)
        return vexa_hascdrompath() ? std::string(gCDmusicdir.GetPath()) + "/" + stored : std::string();
    return stored[0] == '/' ? std::string(stored) : std::string();
}

// "/music/tune.mid" becomes "tune". The folder is lost, so two songs can share one row text.
std::string SongRowText(const char *stored, bool onCD)
{
    std::string text = stored;
    if (onCD)
        return text;
    text = text.substr(text.rfind('/') + 1);
    if (const size_t mid = text.find(".mid"); mid != std::string::npos)
        text.resize(mid);
    return text;
}

// ---- Playing ----

void NextSong()
{
    // Going back to -1 makes the next successful call begin with the first song.
    if (!MusicAllowed() || PlaylistLength() <= 0) {
        gCurrentSong = -1;
        return;
    }
    gCurrentSong = gCurrentSong < 0 ? 0 : (gCurrentSong + 1) % PlaylistLength();
    StartQuickTimeMovie(static_cast<int16_t>(gCurrentSong));
}

// Plays `position` but does not store it in gCurrentSong; callers pass gCurrentSong itself. A song
// that is unknown, has no usable path or fails to load moves gCurrentSong on and returns, with no
// further try in the same call, so a list of unplayable songs cannot loop here.
void StartQuickTimeMovie(int16_t position)
{
    if (!MusicAllowed())
        return;
    const int16_t length = PlaylistLength();
    if (position < 0 || position >= length)
        return;
    // The song is halted before its data is freed.
    if (gMovieInProgress)
        EndQuickTimeMovie();
    sMusicChunk.Free();

    const int16_t song = gPlayer->fPlaylist[static_cast<size_t>(position)];
    // The playlist comes from the player record, so its song number is checked before it indexes
    // the song table.
    if (song < 0 || song >= gPlayer->fNumSongs) {
        MoveOnFromCurrentSong();
        return;
    }
    const bool onCD = gPlayer->fSongOnCD[static_cast<size_t>(song)] != 0;
    const std::string path = SongFilePath(gPlayer->fSongNames[static_cast<size_t>(song)].data(), onCD);
    if (path.empty()) {
        // A CD song without the CD, or a local song that names no absolute path.
        MoveOnFromCurrentSong();
        return;
    }
    std::string error;
    if (!sMusicChunk.Load(path, &error)) {
        KPLLog(KPLLogLevel::kTrace, "SDL_error %s", error.c_str());
        MoveOnFromCurrentSong();
        return;
    }
    if (!sMusicChunk.Play()) {
        sMusicChunk.Free();
        KPLLog(KPLLogLevel::kTrace, "Bad Music Chunk");
        return;
    }
    // Must be set before the volume call, which reaches the mixer only while a song is in
    // progress.
    gMovieInProgress = 1;
    SetTheMovieVolume(gPreferredMovieVolume);
    CallHook(GetPrefsHooks().fixOptionsMenu);
}

void TAVMusicIdle()
{
    if (!MusicAllowed() || PlaylistLength() <= 0 || gCouldntFindMusicFolder)
        return;
    // A change of song takes two ticks: the first sees the silence, clears the flag and moves on,
    // the next starts the new song. Position -1 is never started from here.
    if (gMovieInProgress) {
        if (KPLMusicPlaying())
            return;
        gMovieInProgress = 0;
        MoveOnFromCurrentSong();
        return;
    }
    if (gCurrentSong != -1 && gCurrentSong < PlaylistLength())
        StartQuickTimeMovie(static_cast<int16_t>(gCurrentSong));
}

// The song stays loaded and gCurrentSong keeps its place, so the same song can be started again.
void EndQuickTimeMovie()
{
    if (!gMovieInProgress)
        return;
    if (KPLMusicPlaying())
        KPLHaltMusic();
    gMovieInProgress = 0;
}

void HandleMusicOptions()
{
    if (gMusicOn != 1 || gSoundOn != 1)
        EndQuickTimeMovie();
}

void SetTheMovieVolume(int16_t volume)
{
    // The choice is kept as it came; one out of range plays at full volume.
    gPreferredMovieVolume = volume;
    // The unsigned cast catches negative values too: -1 becomes 65535.
    if (static_cast<uint16_t>(volume) > kMaxVolume) {
        VDebugStr("Invalid music volume choice");
        gActualQTVolume = kMaxVolume;
    } else {
        // The player's scale is twice the mixer's: 180 is sent as 90.
        gActualQTVolume = static_cast<int16_t>(volume / 2);
    }
    if (gPlayer)
        gPlayer->fMovieVolume = volume;
    if (gMovieInProgress)
        KPLSetMusicVolume(gActualQTVolume);
}

void ActivateMovie(uint8_t active)
{
    if (!gMovieInProgress || gMusicFollowsFocus != 0)
        return;
    if (active == 1)
        KPLResumeMusic();
    else
        KPLPauseMusic();
}

// With the option off this returns before touching the mixer, so a command set earlier stays in
// force. Whoever switches the option off must call KPLSetMusicCommand(nullptr) as well.
int32_t SetMusicPlayer(const char *command)
{
    if (!gUseExtMIDIPlayer)
        return 0;
    if (!command)
        return KPLSetMusicCommand(nullptr);
    std::array<char, kSongPathSize> bounded{};
    SetText(bounded, command); // command may be gMidiCmdLine itself
    gMidiCmdLine = bounded;
    // The mixer gets the stored text itself, so what runs is what the player
    // record keeps; a blank command could run nothing, so the mixer's own
    // players stay.
    const bool blank = std::all_of(gMidiCmdLine.begin(), std::find(gMidiCmdLine.begin(), gMidiCmdLine.end(), '\0'),
                                   [](char c) { return c == ' ' || c == '\t'; });
    return KPLSetMusicCommand(blank ? nullptr : gMidiCmdLine.data());
}

void DisposeSongs()
{
    EndQuickTimeMovie();
    sMusicChunk.Free();
}

void UseMusicOptions(const CPlayer &player)
{
    gMusicFollowsFocus = player.fMusicFollowsFocus;
    gUseExtMIDIPlayer = player.fUseExtMIDIPlayer;
    gMidiCmdLine = player.fMidiCmdLine;
    // The array is read as a C string from here on, so it is terminated whatever the record held.
    gMidiCmdLine.back() = 0;
    // Comes last because SetMusicPlayer looks at gUseExtMIDIPlayer, set above.
    SetMusicPlayer(gMidiCmdLine.data());
}

void StoreMusicOptions(CPlayer &player)
{
    player.fMusicFollowsFocus = static_cast<int16_t>(gMusicFollowsFocus);
    player.fUseExtMIDIPlayer = static_cast<int16_t>(gUseExtMIDIPlayer);
    player.fMidiCmdLine = gMidiCmdLine;
}
