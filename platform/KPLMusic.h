#pragma once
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
    // prepares it for the external player when one is set. False, with the
    // mixer's reason in *error, when it cannot be loaded; a song loaded
    // before is released either way.
    bool Load(const std::string &path, std::string *error);
    // Plays the loaded song once from its start, replacing whatever song
    // plays. False when nothing is loaded or the mixer refuses.
    bool Play();
    // Releases the song (halting it first when it is the one playing).
    void Free();
    bool IsLoaded() const { return fMusic != nullptr; }

private:
    _Mix_Music *fMusic = nullptr;
};

// True while a song sounds (a paused song counts as sounding).
bool KPLMusicPlaying();
void KPLHaltMusic();
void KPLPauseMusic();
void KPLResumeMusic();
bool KPLMusicPaused();
// The music's own volume, 0 to 128 (higher is taken as 128).
void KPLSetMusicVolume(int volume);
int KPLMusicVolume();
// Plays every later song through an external program: `command` is split
// at blanks into the program and its options, the song's path is added as
// the last argument, and the program is started without a shell. Null
// returns to the mixer's own players. Halts the music. 0, or -1 when the
// mixer is closed or out of memory.
int KPLSetMusicCommand(const char *command);

// Releases every loaded song; ExitSound calls it before the mixer closes.
void KPLReleaseAllMusic();
