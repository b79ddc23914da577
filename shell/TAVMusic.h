#pragma once
// Background music: the player's playlist, one song at a time on the mixer,
// following the sound and music options, its own volume and (optionally)
// the focus of the program's windows. The end of a song is noticed by
// polling on the idle tick.
#include <array>
#include <cstdint>
#include <string>

#include "KPLFileSpec.h"

class CPlayer;

inline constexpr int kMaxAvailableSongs = 100;
inline constexpr size_t kSongPathSize = 256;

// The songs found on disk (ScanMusicDirectory): a CD song holds its file
// name, a local song its directory and file name.
extern std::array<std::string, kMaxAvailableSongs> gSongArray;
extern std::array<int32_t, kMaxAvailableSongs> gIsOnCD;
extern int32_t gNumberOfSongs;
// The directory of the CD's songs.
extern KPLFileSpec gCDmusicdir;

extern uint8_t gMovieInProgress;      // a song started and has not been seen to end
extern int32_t gCurrentSong;          // playlist position of the current song; -1 none
extern int16_t gPreferredMovieVolume; // 0 to 256, as the player chose it
extern int16_t gActualQTVolume;       // the mixer's music volume, 0 to 128
extern int32_t gMusicFollowsFocus;    // 1: focus changes leave the music alone
extern int32_t gUseExtMIDIPlayer;
extern std::array<char, kSongPathSize> gMidiCmdLine;
extern uint8_t gCouldntFindMusicFolder; // no music folder was read: the tick neither starts nor advances songs
extern int32_t music_dialog;            // 1 while the music dialog runs

// The start-up's music step: only clears the CD's music folder. No folder is
// read, so the available songs stay empty and the tick starts no song.
void InitMusic();
// Adds the songs of `dir` (MIDI files: ".mid" anywhere in the name) to the
// available songs, at most 100 in all, in the directory's order. A local
// song's path is `dir` followed directly by the name, so `dir` ends in "/".
// False, with a warning logged, when the directory cannot be opened.
bool ScanMusicDirectory(const char *dir, bool onCD);
// Drops each local song's first later duplicate among the CD songs.
void DropDuplicatedCDSongs();
void DisposeMusicStuff();
// Every available song into the player's song table and playlist.
void FillPlayersSongList(CPlayer &player);
void FillPlayersSongList();

// The next song of the playlist (after the last, the first).
void NextSong();
// Starts the song at a playlist position; see the source for the skips.
void StartQuickTimeMovie(int16_t position);
// One step of the music: notices a song's end and starts the next one.
void TAVMusicIdle();
void EndQuickTimeMovie();
// Stops the music unless the music and sound options are both on.
void HandleMusicOptions();
// The player's volume (0 to 256; others are taken to the nearest end),
// applied at once and stored in the player.
void SetTheMovieVolume(int16_t volume);
// Focus in (1) or out (other values): resumes or pauses a song in progress,
// unless the music is to go on whatever the focus.
void ActivateMovie(uint8_t active);
// With the external player option on: `command` (null: the mixer's own
// players) plays every later song. 0, or -1 when the mixer refuses.
int32_t SetMusicPlayer(const char *command);
// Releases the loaded song; before the mixer closes.
void DisposeSongs();

// The music fields of a player record to their globals (and the command
// to the mixer), and back.
void UseMusicOptions(const CPlayer &player);
void StoreMusicOptions(CPlayer &player);

// Where a stored song is read from: a CD song under the CD's music
// directory (only while a CD path is set), a local song at its own path
// (only an absolute one, so that no song can pass for an option of the
// external player). Empty when it cannot be played.
std::string SongFilePath(const char *stored, bool onCD);
// How a song is shown in a list: a CD song by its stored name, a local song
// by its file name cut at its first ".mid".
std::string SongRowText(const char *stored, bool onCD);
