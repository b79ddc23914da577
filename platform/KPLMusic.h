#pragma once
#include <cstdint>
#include <string>

// Songs on the mixer's single music channel (opened with the sound effects,
// see KPLSound.h). Every call does nothing, or reports "not playing", while
// the mixer is closed; ExitSound releases every loaded song before it closes
// the mixer, so nothing reaches a closed mixer.

struct _Mix_Music;

class KPLMusic {
public:
    KPLMusic();
    ~KPLMusic();
    KPLMusic(const KPLMusic &) = delete;
    KPLMusic &operator=(const KPLMusic &) = delete;

    // Loads a song file (MIDI, Ogg Vorbis, MP3, FLAC, WAV or a module), or
    // prepares a MIDI song for the external player when one is set. Only a
    // regular file of at most kKPLMostSongBytes is taken. False, with the
    // reason in *error, when it cannot be loaded; a song loaded before is
    // released either way.
    bool Load(const std::string &path, std::string *error);
    // Plays the loaded song once from its start, replacing whatever song
    // plays. False when nothing is loaded or the mixer refuses.
    bool Play();
    // Releases the song (halting it first when it is the one playing).
    void Free();
    bool IsLoaded() const { return fMusic != nullptr || !fExternal.empty(); }

private:
    _Mix_Music *fMusic = nullptr;
    std::string fExternal; // the path of a song for the external player
    int fPlayer = -1;      // that player's process, once started
};

// The largest song file taken: far more than any song a player means, and
// little enough that no song can freeze the window for long or take the
// memory of the machine.
inline constexpr uint64_t kKPLMostSongBytes = uint64_t{64} << 20;

// True while a song sounds (a paused song counts as sounding).
bool KPLMusicPlaying();
void KPLHaltMusic();
void KPLPauseMusic();
void KPLResumeMusic();
bool KPLMusicPaused();
// The music's own volume, 0 to 128 (higher is taken as 128).
void KPLSetMusicVolume(int volume);
int KPLMusicVolume();
// Plays every later MIDI song through an external program (other songs
// stay on the mixer's own players): `command` is split at blanks into the
// program and its options, the song's path is added as the last argument,
// and the program is started without a shell. Null returns to the mixer's
// own players. Halts the music. 0, or -1 when the mixer is closed.
int KPLSetMusicCommand(const char *command);

// Releases every loaded song and ends the external player (waiting for it
// a fraction of a second at most); ExitSound calls it before the mixer
// closes.
void KPLReleaseAllMusic();
