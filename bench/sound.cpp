// The cost of a sound effect: a request for a cached id, the first load of
// a 22050 Hz effect from disk, and the listing of a music folder of 1,000
// files. The mixer runs on SDL's dummy audio driver.
#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "../tests/support/AudioFiles.h"
#include "KPLResourceDB.h"
#include "KPLSound.h"
#include "TAVGlobals.h"
#include "TAVMusic.h"
#include "TAVSound.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int16_t kEffect = 5001;

// A data directory with one effect (a third of a second, as the card
// sounds are) and a music folder of 1,000 files.
class SoundBench {
public:
    SoundBench()
    {
        audiofiles::WriteFile(root_ / "data" / "sounds" / "drop.wav", audiofiles::ToneWav(1000, 0.3));
        audiofiles::WriteFile(root_ / "data" / "TAV.txt", "5001 SOUND \"drop.wav\"\n");
        for (int i = 0; i < 1000; ++i)
            audiofiles::WriteFile(root_ / "music" / ("song" + std::to_string(i) + (i % 2 ? ".mid" : ".ogg")), "");
        setenv("TAV_DATA", (root_ / "data").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        vexa_setgamename("TAV");
        vexa_initpaths("bench_sound");
        InitializeDB((root_ / "data" / "TAV.txt").c_str());
        InitSound(4);
        gSoundOn = 1;
    }
    ~SoundBench()
    {
        gSoundCache.Clear();
        ExitSound();
        CloseDB();
        fs::remove_all(root_);
    }
    std::string MusicFolder() const { return (root_ / "music").string() + "/"; }

private:
    const fs::path root_ = fs::temp_directory_path() / ("tav-bench-sound-" + std::to_string(getpid()));
};

SoundBench &Bench()
{
    static SoundBench bench;
    return bench;
}

void BM_PlayCachedSound(benchmark::State &state)
{
    Bench();
    PlayCachedSound(kEffect);
    for (auto _ : state) {
        PlayCachedSound(kEffect);
        state.PauseTiming();
        Mix_HaltChannel(-1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayCachedSound)->Unit(benchmark::kMicrosecond);

void BM_FirstLoadOfAnEffect(benchmark::State &state)
{
    Bench();
    for (auto _ : state) {
        state.PauseTiming();
        gSoundCache.Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(gSoundCache.CacheSound(kEffect));
    }
}
BENCHMARK(BM_FirstLoadOfAnEffect)->Unit(benchmark::kMicrosecond);

void BM_ScanMusicDirectoryOf1000Files(benchmark::State &state)
{
    const std::string folder = Bench().MusicFolder();
    for (auto _ : state) {
        DisposeMusicStuff();
        ScanMusicDirectory(folder.c_str(), false);
    }
}
BENCHMARK(BM_ScanMusicDirectoryOf1000Files)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
