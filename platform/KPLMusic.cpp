#include "KPLMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

#include "KPLMusicCommand.h"
#include "KPLRegularFile.h"
#include "KPLSound.h"

namespace {

// The songs loaded now, so that the mixer's closing can release them first.
// Never destroyed: songs held by static objects may outlive it.
std::vector<KPLMusic *> &LoadedSongs()
{
    static auto *songs = new std::vector<KPLMusic *>;
    return *songs;
}

const char *Refusal(KPLFileCheck why)
{
    switch (why) {
    case KPLFileCheck::kNotAFile:
        return "not a regular file";
    case KPLFileCheck::kTooLarge:
        return "larger than any song";
    default:
        return "cannot be opened";
    }
}

// The mixer's guess from the file name, as it makes it for a path: the
// contents alone cannot tell every format.
Mix_MusicType TypeByName(const std::string &path)
{
    struct Extension {
        const char *name;
        Mix_MusicType type;
    };
    static constexpr Extension kTypes[] = {
        {"mid", MUS_MID}, {"midi", MUS_MID}, {"kar", MUS_MID}, {"ogg", MUS_OGG},  {"flac", MUS_FLAC},
        {"mp3", MUS_MP3}, {"mpg", MUS_MP3},  {"mpeg", MUS_MP3}, {"wav", MUS_WAV},
    };
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return MUS_NONE;
    for (const Extension &e : kTypes)
        if (strcasecmp(path.c_str() + dot + 1, e.name) == 0)
            return e.type;
    return MUS_NONE; // the contents decide
}

// A standard MIDI file, or one wrapped in RIFF.
bool IsMidi(std::FILE *file)
{
    char head[12] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    return (got >= 4 && std::memcmp(head, "MThd", 4) == 0) ||
           (got == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "RMID", 4) == 0);
}

} // namespace

KPLMusic::KPLMusic() = default;

KPLMusic::~KPLMusic()
{
    Free();
}

bool KPLMusic::Load(const std::string &path, std::string *error)
{
    Free();
    if (!KPLMixerOpen()) {
        if (error)
            *error = "the mixer is not open";
        return false;
    }
    // A directory, FIFO or device would hang the mixer's loader or feed it
    // without end: only a regular file of a song's size goes on.
    KPLFileCheck why = KPLFileCheck::kOk;
    KPLFilePtr file = KPLOpenRegularFile(path.c_str(), kKPLMostSongBytes, &why);
    if (!file) {
        if (error)
            *error = "Couldn't open '" + path + "': " + Refusal(why);
        return false;
    }
    if (KPLHasPlayerCommand() && IsMidi(file.get())) {
        fExternal = path;
    } else {
        SDL_RWops *stream = SDL_RWFromFP(file.get(), SDL_TRUE);
        if (stream)
            file.release(); // the stream owns it now
        fMusic = stream ? Mix_LoadMUSType_RW(stream, TypeByName(path), 1) : nullptr; // closes the stream on failure
        if (!fMusic) {
            if (error)
                *error = SDL_GetError();
            return false;
        }
    }
    LoadedSongs().push_back(this);
    return true;
}

bool KPLMusic::Play()
{
    if (!IsLoaded() || !KPLMixerOpen())
        return false;
    // One song at a time, whichever plays it.
    if (fMusic) {
        KPLStopPlayer();
        return Mix_PlayMusic(fMusic, 0) == 0;
    }
    Mix_HaltMusic();
    fPlayer = KPLStartPlayer(fExternal);
    return fPlayer > 0;
}

void KPLMusic::Free()
{
    if (!IsLoaded())
        return;
    auto &songs = LoadedSongs();
    songs.erase(std::remove(songs.begin(), songs.end(), this), songs.end());
    fExternal.clear();
    if (fPlayer > 0)
        KPLStopPlayer(std::exchange(fPlayer, -1));
    // Freeing a song halts it when it is the one playing. Songs are released
    // before the mixer closes (KPLReleaseAllMusic), so it is open here.
    if (fMusic)
        Mix_FreeMusic(std::exchange(fMusic, nullptr));
}

bool KPLMusicPlaying()
{
    return KPLMixerOpen() && (Mix_PlayingMusic() != 0 || KPLPlayerRunning());
}

void KPLHaltMusic()
{
    if (!KPLMixerOpen())
        return;
    Mix_HaltMusic();
    KPLStopPlayer();
}

void KPLPauseMusic()
{
    if (!KPLMixerOpen())
        return;
    Mix_PauseMusic();
    KPLPausePlayer(true);
}

void KPLResumeMusic()
{
    if (!KPLMixerOpen())
        return;
    Mix_ResumeMusic();
    KPLPausePlayer(false);
}

bool KPLMusicPaused()
{
    return KPLMixerOpen() && (Mix_PausedMusic() != 0 || KPLPlayerPaused());
}

void KPLSetMusicVolume(int volume)
{
    if (KPLMixerOpen())
        Mix_VolumeMusic(std::clamp(volume, 0, MIX_MAX_VOLUME));
}

int KPLMusicVolume()
{
    return KPLMixerOpen() ? Mix_VolumeMusic(-1) : 0;
}

int KPLSetMusicCommand(const char *command)
{
    if (!KPLMixerOpen())
        return -1;
    Mix_HaltMusic();
    KPLSetPlayerCommand(command);
    return 0;
}

void KPLReleaseAllMusic()
{
    auto &songs = LoadedSongs();
    while (!songs.empty())
        songs.back()->Free();
    KPLEndPlayers();
}
