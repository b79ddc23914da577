#pragma once
// Sound effects and voice clips by sound id: each id's sample is read from
// disk once and kept for the whole run in a cache of at most 100 sounds.
#include <array>
#include <cstdint>
#include <memory>

#include "KPLSound.h"

class TAVSound {
public:
    TAVSound() = default;
    ~TAVSound(); // stops its last play; the member frees the sample
    TAVSound(const TAVSound &) = delete;
    TAVSound &operator=(const TAVSound &) = delete;

    void Init(int16_t id, int16_t kind);
    // The channel it plays on, or -1.
    int32_t Play(unsigned char loops);
    int32_t LoadError() const { return fSound.LoadError(); }
    bool IsLoaded() const { return fSound.IsLoaded(); }

    int16_t fID = 0;
    int16_t fKind = 0; // always 2: an effect
    KPLSound fSound;
    int32_t fReserved = 0;
};

class TAVSoundCache {
public:
    static constexpr int16_t kSlots = 100;

    // The cached sound of `id`, loaded on its first request. Null when all
    // slots hold other ids (nothing is ever evicted) or when the sound's file
    // fails to load twice in a row.
    TAVSound *CacheSound(int16_t id);
    void CleanUp() {}

    int16_t Count() const { return fCount; }
    // The sound and the number of requests of a slot below Count().
    const TAVSound *Sound(int16_t slot) const { return fSounds[static_cast<size_t>(slot)].get(); }
    int32_t UseCount(int16_t slot) const { return fUseCounts[static_cast<size_t>(slot)]; }
    // Forgets every sound (tests start from an empty cache).
    void Clear();

private:
    std::array<std::unique_ptr<TAVSound>, kSlots> fSounds;
    std::array<int32_t, kSlots> fUseCounts{};
    int16_t fCount = 0;
};

// A sound playing on a channel; nothing plays through it.
struct TAVTrack {
    int32_t Play(TAVSound *sound, unsigned char loops);

    TAVSound *fSound = nullptr;
    int16_t fKind = 0;
    int32_t fChannel = -1;
};

extern TAVSoundCache gSoundCache;
// The last sound asked for by id (-1 until one was).
extern int16_t gLastSoundPlayed;

// Opens and closes the mixer for the run; the close first releases the
// songs and the cached sounds.
void TAVInitSound();
void TAVExitSound();

// Plays sound `id` once on a free channel while the sound option is on;
// -1 plays the last requested sound again, only while the voice option is
// on. The engine's TAVPlaySound comes here.
void PlayCachedSound(int16_t id);
