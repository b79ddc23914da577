// The generated sounds and the MIDI instrument map in the build's data
// directory: every sound the program plays is a short, clean WAV in the
// format the mixer is opened with, and MIDI songs sound through the map.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KPLResourceDB.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = TAV_BIN_DIR;

// Ids of tests/data/manifest/sounds.txt ('#' starts a comment).
std::vector<int> ManifestSoundIds()
{
    std::ifstream in(fs::path(TAV_SOURCE_DIR) / "tests" / "data" / "manifest" / "sounds.txt");
    std::vector<int> ids;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t") != std::string::npos)
            ids.push_back(std::stoi(line));
    }
    return ids;
}

struct Wav {
    SDL_AudioSpec spec{};
    std::vector<int16_t> samples;
};

bool LoadWav(const fs::path &path, Wav &wav)
{
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wav.spec, &buffer, &length) == nullptr)
        return false;
    wav.samples.resize(length / 2);
    std::copy_n(buffer, wav.samples.size() * 2, reinterpret_cast<Uint8 *>(wav.samples.data()));
    SDL_FreeWAV(buffer);
    return true;
}

TEST(SoundData, EverySoundIsAShortCleanWavInTheMixerFormat)
{
    ASSERT_TRUE(InitializeDB((kData / "TAV.txt").c_str()));
    struct Close {
        ~Close() { CloseDB(); }
    } closeAtEnd;
    const std::vector<int> ids = ManifestSoundIds();
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        SCOPED_TRACE("sound " + std::to_string(id));
        char *name = nullptr;
        ASSERT_TRUE(GetSoundResource(static_cast<int16_t>(id), &name));
        Wav wav;
        ASSERT_TRUE(LoadWav(kData / "sounds" / name, wav)) << name << ": " << SDL_GetError();

        EXPECT_EQ(wav.spec.freq, 22050);
        EXPECT_EQ(wav.spec.format, AUDIO_S16LSB);
        EXPECT_EQ(wav.spec.channels, 1);
        // Effects accompany single moves and must be over at once; voice
        // clips are one short sentence.
        const double seconds = static_cast<double>(wav.samples.size()) / wav.spec.freq;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, id < 10000 ? 1.0 : 4.0);

        int peak = 0;
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GE(peak, 32767 * 3 / 10) << "too quiet";
        EXPECT_LE(peak, 32767 * 95 / 100) << "at or near clipping";
        // Starting or ending away from silence makes an audible click.
        EXPECT_LE(std::abs(wav.samples.front()), 32767 / 50);
        EXPECT_LE(std::abs(wav.samples.back()), 32767 / 50);
    }
}

// A one-track song: middle C for half a second.
constexpr unsigned char kSong[] = {
    'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
    'M', 'T', 'r', 'k', 0, 0, 0, 12, 0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0, 0xFF, 0x2F, 0,
};

void TrackPeak(void *peak, Uint8 *stream, int length)
{
    auto *samples = reinterpret_cast<const Sint16 *>(stream);
    auto *loudest = static_cast<std::atomic<int> *>(peak);
    for (int i = 0; i < length / 2; ++i) {
        int v = std::abs(static_cast<int>(samples[i]));
        if (v > *loudest) *loudest = v;
    }
}

TEST(MidiInstruments, ASongSoundsThroughTheGeneratedMap)
{
    const fs::path cfg = kData / "timidity" / "timidity.cfg";
    ASSERT_TRUE(fs::exists(cfg));
    // The synthesiser that reads the map, not a sound-font player.
    SDL_SetHint("SDL_MIXER_DISABLE_FLUIDSYNTH", "1");
    ASSERT_EQ(Mix_SetTimidityCfg(cfg.c_str()), 1);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024), 0) << SDL_GetError();

    std::atomic<int> peak{0};
    {
        std::unique_ptr<Mix_Music, decltype(&Mix_FreeMusic)> song(
            Mix_LoadMUS_RW(SDL_RWFromConstMem(kSong, sizeof kSong), 1), Mix_FreeMusic);
        ASSERT_NE(song, nullptr) << SDL_GetError();
        EXPECT_EQ(Mix_GetMusicType(song.get()), MUS_MID);
        Mix_SetPostMix(TrackPeak, &peak);
        ASSERT_EQ(Mix_PlayMusic(song.get(), 0), 0) << SDL_GetError();
        for (int waited = 0; waited < 2000 && peak < 1000; waited += 20) SDL_Delay(20);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltMusic();
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_GE(peak, 1000) << "the song played silent: instruments not found";
}

} // namespace
