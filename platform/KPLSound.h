#pragma once
#include <cstdint>
#include <memory>

// Sound effects over the audio mixer: the mixer is opened once per run, and
// each KPLSound holds one WAV sample from the data's sounds/ directory.

struct Mix_Chunk;

// 1 once the mixer has opened; never cleared. While it is 0 every sound
// operation does nothing or reports "closed".
extern int32_t gSDLMixerEnabled;

// Opens the mixer (22050 Hz, signed 16-bit little-endian, stereo, 1024-frame
// buffer, four effect channels) unless the configuration key nosound is
// true. A mixer that cannot open is reported on standard error and the run
// goes on silent. The argument has no meaning.
void InitSound(short);
// Releases every loaded song (KPLMusic), then closes the mixer.
void ExitSound();
// True while the mixer is open: after InitSound succeeded and before
// ExitSound closed it.
bool KPLMixerOpen();
// Halts the music; effect channels play on.
void StopAllSounds();
// 1 when no effect channel is playing (always 1 while the mixer is closed).
int32_t AreAllSoundsDone();

class KPLSound {
public:
    KPLSound();
    virtual ~KPLSound();
    KPLSound(const KPLSound &) = delete;
    KPLSound &operator=(const KPLSound &) = delete;

    // What the last load found wrong: a sound id without a file name or a
    // file that cannot be opened, or a file that is not a sound.
    static constexpr int32_t kFileNotFound = -43;
    static constexpr int32_t kNotASound = -39;

    // Loads the WAV named by sound resource id, from the CD-ROM's sounds/
    // when a CD-ROM path is set, else from the data path's. A missing name or
    // an unreadable file leaves the sound silent; LoadError then tells why
    // (the run's error code is not touched). Nothing is loaded, and no error
    // is recorded, while the mixer is closed.
    void Init(long id);
    void Load(short id) { Init(id); }

    // Plays on the first free of the four channels (loops 0: once). Returns
    // the channel, or -1 when the mixer is closed, no sample is loaded or
    // every channel is busy.
    int32_t Play(unsigned char loops);
    // Halts this sound's last play if it is still sounding.
    void Stop(long);
    // 1 when this sound's last play has finished (or the mixer is closed).
    int32_t IsDone(long);
    // Effects always play at the mixer's full volume.
    void SetVolume(unsigned short, long) {}
    void SetVolumes(unsigned short, unsigned short, long) {}

    bool IsLoaded() const { return fChunk != nullptr; }
    // 0 after a load that worked (or was not tried), else kFileNotFound or
    // kNotASound.
    int32_t LoadError() const { return fLoadError; }
    int32_t LastChannel() const { return fChannel; }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk *chunk) const;
    };

    uint16_t fLeftVolume = 256;
    uint16_t fRightVolume = 256;
    int16_t fID = -1;
    int16_t fReserved = 0;
    int32_t fChannel = -1;
    std::unique_ptr<Mix_Chunk, ChunkFree> fChunk;
    int32_t fLoadError = 0;
};
