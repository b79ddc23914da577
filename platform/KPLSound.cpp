#include "KPLSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <memory>
#include <limits>
#include <string>

#include "KPLMusic.h"
#include "KPLRegularFile.h"
#include "KPLResourceDB.h"
#include "KPLWave.h"
#include "vexa_config.h"
#include "vexa_paths.h"

int32_t gSDLMixerEnabled = 0;

namespace {

constexpr int kMixerRate = 22050;
constexpr int kMixerChannels = 2;
constexpr int kMixerFrames = 1024;
constexpr int kEffectChannels = 4;
// An effect lasts seconds; this is minutes of it.
constexpr size_t kMaxSampleBytes = 32u << 20;

// True while `channel` is still sounding `chunk`: a channel is reused by
// whichever sound comes next, and that one must not be cut off.
bool StillPlaying(int channel, const Mix_Chunk *chunk)
{
    return channel >= 0 && chunk != nullptr && Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk;
}

} // namespace

// gSDLMixerEnabled stays set after ExitSound, so ask the mixer itself: the
// sounds the cache releases at exit must not reach a closed mixer.
bool KPLMixerOpen()
{
    return gSDLMixerEnabled != 0 && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

void InitSound(short)
{
    if (vexa_getconfig_bool("nosound"))
        return;
    if (KPLMixerOpen())
        return; // one opening per run, matched by the one ExitSound
    // No format changes allowed: the mixer runs in exactly this format and
    // SDL converts for the device.
    if (Mix_OpenAudioDevice(kMixerRate, AUDIO_S16LSB, kMixerChannels, kMixerFrames, nullptr, 0) != 0) {
        std::fprintf(stderr, "Couldn't open SDL mixer: %s\n", SDL_GetError());
        return;
    }
    Mix_AllocateChannels(kEffectChannels);
    gSDLMixerEnabled = 1;
}

void ExitSound()
{
    if (!KPLMixerOpen())
        return;
    KPLReleaseAllMusic();
    Mix_CloseAudio();
}

void StopAllSounds()
{
    KPLHaltMusic();
}

int32_t AreAllSoundsDone()
{
    if (!KPLMixerOpen())
        return 1;
    return Mix_Playing(-1) == 0 ? 1 : 0;
}

void KPLSound::ChunkFree::operator()(Mix_Chunk *chunk) const
{
    // Needs no open mixer: the mixer only unhooks the sample from any channel
    // that still holds it, then frees the memory.
    Mix_FreeChunk(chunk);
}

KPLSound::KPLSound() = default;

KPLSound::~KPLSound()
{
    Stop(0);
}

void KPLSound::Init(long id)
{
    fLoadError = 0;
    if (!KPLMixerOpen())
        return;
    fChunk.reset();
    fLoadError = kFileNotFound;
    if (id < std::numeric_limits<int16_t>::min() || id > std::numeric_limits<int16_t>::max())
        return;
    char *name = nullptr;
    if (!GetSoundResource(static_cast<int16_t>(id), &name) || name == nullptr)
        return;

    std::string path = vexa_hascdrompath() ? vexa_getcdrompath() : vexa_getdatapath();
    path += "/sounds/";
    path += name;
    std::string bytes;
    const KPLFileCheck read = KPLReadRegularFile(path.c_str(), kMaxSampleBytes, &bytes);
    if (read == KPLFileCheck::kCannotOpen)
        return;
    fLoadError = kNotASound;
    if (read != KPLFileCheck::kOk ||
        !KPLWaveFits(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), kMixerRate, kMaxSampleBytes))
        return;
    SDL_RWops *stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr)
        return;
    fChunk.reset(Mix_LoadWAV_RW(stream, 1)); // copies the samples; closes the stream, loaded or not
    fLoadError = fChunk ? 0 : kNotASound;
}

int32_t KPLSound::Play(unsigned char loops)
{
    if (!KPLMixerOpen())
        return -1;
    fChannel = fChunk ? Mix_PlayChannel(-1, fChunk.get(), loops) : -1;
    return fChannel;
}

void KPLSound::Stop(long)
{
    if (KPLMixerOpen() && StillPlaying(fChannel, fChunk.get()))
        Mix_HaltChannel(fChannel);
}

int32_t KPLSound::IsDone(long)
{
    if (!KPLMixerOpen())
        return 1;
    return StillPlaying(fChannel, fChunk.get()) ? 0 : 1;
}
