/*
 * Plays sound effects from a cache with a fixed number of slots, where a loaded sound stays until
 * the cache is cleared. PlayCachedSound asks the cache for the sound, which loads it on first use,
 * and then plays it. TAVInitSound comes first and TAVExitSound last.
 */
#include "TAVSound.h"

#include <new>

#include "KPLUtilities.h"
#include "TAVMusic.h"
#include "TAVSharedState.h"

TAVSoundCache gSoundCache;
int16_t gLastSoundPlayed = -1;

namespace {

constexpr int16_t kEffectKind = 2;

// A new sound loaded from `id`'s file; null when it cannot be created.
std::unique_ptr<TAVSound> NewSound(int16_t id)
{
    std::unique_ptr<TAVSound> sound(new (std::nothrow) TAVSound);
    if (!sound) {
        VDebugStr("Couldn't create new TAVSound");
        return nullptr;
    }
    sound->Init(id, kEffectKind);
    return sound;
}

} // namespace

TAVSound::~TAVSound()
{
    fSound.Stop(0);
}

void TAVSound::Init(int16_t id, int16_t kind)
{
    fReserved = 0;
    fSound.Init(id);
    fKind = kind;
}

int32_t TAVSound::Play(unsigned char loops)
{
    return fSound.Play(loops);
}

TAVSound *TAVSoundCache::CacheSound(int16_t id)
{
    // Slots 0 to fCount - 1 are filled without gaps, so none of them needs a null test here.
    for (int16_t i = 0; i < fCount; ++i) {
        if (fSounds[static_cast<size_t>(i)]->fID == id) {
            ++fUseCounts[static_cast<size_t>(i)];
            return fSounds[static_cast<size_t>(i)].get();
        }
    }
    // Nothing is evicted: once the cache is full, a new id gets null while the cached ones are
    // still found.
    if (fCount >= kSlots)
        return nullptr;

    // Only this load's own failure counts: the run's error code belongs to
    // whatever recorded it.
    std::unique_ptr<TAVSound> sound = NewSound(id);
    // A failed load is dropped before CleanUp runs, then tried once more. A second failure returns
    // null and uses no slot, so a later call can try again.
    if (sound && sound->LoadError() != 0) {
        VDebugStr("Error Init'ing sound. Error #%d", static_cast<int>(sound->LoadError()));
        sound.reset();
        CleanUp();
        sound = NewSound(id);
        if (sound && sound->LoadError() != 0) {
            CleanUp();
            return nullptr;
        }
    }
    if (!sound)
        return nullptr;

    sound->fID = id;
    const size_t slot = static_cast<size_t>(fCount++);
    fUseCounts[slot] = 1;
    fSounds[slot] = std::move(sound);
    return fSounds[slot].get();
}

void TAVSoundCache::Clear()
{
    for (auto &sound : fSounds)
        sound.reset();
    fUseCounts.fill(0);
    fCount = 0;
}

int32_t TAVTrack::Play(TAVSound *sound, unsigned char loops)
{
    fSound = sound;
    fKind = sound ? sound->fKind : 0;
    fChannel = sound ? sound->Play(loops) : -1;
    return fChannel;
}

void TAVInitSound()
{
    InitSound(4);
}

void TAVExitSound()
{
    // The songs and the cached samples go while the mixer is still open;
    // nothing plays after this anyway.
    DisposeSongs();
    gSoundCache.Clear();
    ExitSound();
}

void PlayCachedSound(int16_t id)
{
    if (!gSoundOn)
        return;
    // An id of -1 repeats the last sound asked for, provided gUseViveraVoice is on and there was
    // one. Ids asked for while the sound is off are not remembered.
    if (id == -1) {
        if (!gUseViveraVoice || gLastSoundPlayed == -1)
            return;
        id = gLastSoundPlayed;
    } else {
        gLastSoundPlayed = id;
    }
    if (TAVSound *sound = gSoundCache.CacheSound(id))
        sound->Play(0);
}
