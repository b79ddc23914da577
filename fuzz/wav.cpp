// A sound sample loaded from any file the way the game loads its effects
// (by resource id, from the sounds/ folder), on the mixer opened over SDL's
// dummy driver, then played.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <SDL.h>

#include "FuzzInput.h"
#include "KPLResourceDB.h"
#include "KPLSound.h"
#include "QuietLog.h"
#include "vexa_paths.h"

namespace {
constexpr long kSample = 1;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzinput::QuietLog();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dir = fuzzinput::Directory::Get().Path();
    const std::string text = dir + "/TAV.txt";
    std::ofstream(text) << kSample << " SOUND \"sample.wav\"\n";
    if (!InitializeDB(text.c_str()))
        std::abort();
    // Sounds are looked for on the CD-ROM first when one is set: the private
    // directory stands in for it.
    vexa_setcdrompath(dir.c_str());
    InitSound(0);
    if (!gSDLMixerEnabled) {
        std::fprintf(stderr, "the mixer did not open on the dummy driver\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzinput::File file(data, size, "sounds/sample.wav");
    KPLSound sound;
    sound.Init(kSample);
    if (sound.IsLoaded()) {
        sound.Play(0);
        sound.Stop(0);
        fuzzinput::Expect(sound.IsDone(0) == 1, "a stopped sound is done");
    }
    return 0;
}
