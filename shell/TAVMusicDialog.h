#pragma once
// The music preferences dialog: the external MIDI player and its command,
// whether the music ignores the focus, the music volume, and the playlist,
// edited beside the available songs with a preview of any song.
#include <optional>
#include <string>
#include <vector>

class CPlayer;

// The window's key.
inline constexpr const char *kMusicDialogKey = "MusicDialog";

// Builds and runs the dialog; OK stores into the current player, Cancel
// and the window's close put the volume and the focus option back.
void DisplayMusicPreferences();

// The row texts of available song i and of the player's playlist entry row.
std::string musicSourceSongName(int i);
std::string musicPlayerSongName(const CPlayer &player, int row);

// The playlist edits on the rows as shown. Of the selected rows (in list order), the run that the remove button
// takes: the first selected row and those right after it that are selected.
std::vector<int> MusicRowsToRemove(const std::vector<int> &selected);
// The player's playlist from the rows as shown (at most 100): each row
// names the first stored song whose text contains it, else the first
// available song whose path contains it, added to the song table while it
// has room; a row that names neither keeps its old entry. The playing
// position becomes a random row, -1 for none.
void MusicStorePlaylist(CPlayer &player, const std::vector<std::string> &rows);

// The song a playlist row shows: looked up by its exact text among the
// player's stored songs, then among the available songs.
struct TAVSongRef {
    std::string stored;
    bool onCD = false;
};
std::optional<TAVSongRef> MusicFindRowSong(const CPlayer &player, const std::string &rowText);
