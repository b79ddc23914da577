#include "KPLMusic.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "KPLSound.h"

namespace {

// The songs loaded now, so that the mixer's closing can release them first.
// Never destroyed: songs held by static objects may outlive it.
std::vector<KPLMusic *> &LoadedSongs()
{
    static auto *songs = new std::vector<KPLMusic *>;
    return *songs;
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
    fMusic = Mix_LoadMUS(path.c_str());
    if (!fMusic) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    LoadedSongs().push_back(this);
    return true;
}

bool KPLMusic::Play()
{
    if (!fMusic || !KPLMixerOpen())
        return false;
    return Mix_PlayMusic(fMusic, 0) == 0;
}

void KPLMusic::Free()
{
    if (!fMusic)
        return;
    auto &songs = LoadedSongs();
    songs.erase(std::remove(songs.begin(), songs.end(), this), songs.end());
    // Freeing a song halts it when it is the one playing. Songs are released
    // before the mixer closes (KPLReleaseAllMusic), so it is open here.
    Mix_FreeMusic(std::exchange(fMusic, nullptr));
}

bool KPLMusicPlaying()
{
    return KPLMixerOpen() && Mix_PlayingMusic() != 0;
}

void KPLHaltMusic()
{
    if (KPLMixerOpen())
        Mix_HaltMusic();
}

void KPLPauseMusic()
{
    if (KPLMixerOpen())
        Mix_PauseMusic();
}

void KPLResumeMusic()
{
    if (KPLMixerOpen())
        Mix_ResumeMusic();
}

bool KPLMusicPaused()
{
    return KPLMixerOpen() && Mix_PausedMusic() != 0;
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
    return Mix_SetMusicCMD(command);
}

void KPLReleaseAllMusic()
{
    auto &songs = LoadedSongs();
    while (!songs.empty())
        songs.back()->Free();
}
