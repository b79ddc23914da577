// Sound effects on the mixer, run against SDL's dummy audio driver (the test
// runner sets SDL_AUDIODRIVER=dummy), with a private data directory, CD-ROM
// directory and resource text.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AudioFiles.h"

#include "KPLResourceDB.h"
#include "KPLSound.h"
#include "KPLUtilities.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace fs = std::filesystem;

namespace {

// Ids of the private resource text.
constexpr long kTone = 1;        // data: a real WAV; CD-ROM: not a WAV
constexpr long kCdOnly = 2;      // only on the CD-ROM
constexpr long kMissing = 3;     // named, but no file anywhere
constexpr long kBroken = 4;      // a file that is not a WAV
constexpr long kUnnamed = 5;     // no SOUND record
// 70000 - 65536 = 4464. This id has a real record, so a lookup that cut 70000 to 16 bits would
// find a sound and be noticed.
constexpr long kToneAlias = 4464; // 70000 cut to 16 bits
constexpr long kAdpcm = 6;       // IMA ADPCM
constexpr long kSlowAdpcm = 7;   // IMA ADPCM at 1 Hz: gigabytes once converted
constexpr long kFifo = 8;        // files that are no sound files
constexpr long kDirectory = 9;
constexpr long kEndless = 10;    // a link to /dev/zero
constexpr long kHuge = 11;       // sparse, 1.5 GB

using audiofiles::WriteFile;

// One second of a quiet 440 Hz tone: long enough to still be sounding while
// a test looks at the channels.
std::string ToneWav()
{
    return audiofiles::ToneWav(440, 1);
}

// Gives each test a private tree with a data and a CD-ROM directory, a loaded resource text and a
// closed mixer. A test that needs sound calls OpenMixer itself, after any settings it wants to
// change. The environment, the mixer and the database belong to the whole process, so TearDown
// puts them back.
class Sound : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path data = root_ / "data";
        WriteFile(data / "sounds" / "tone.wav", ToneWav());
        WriteFile(data / "sounds" / "broken.wav", "RIFF????WAVEjunk, not a sample");
        // The same name as the good tone in the data directory but with unusable content, so
        // whether tone.wav loads tells which directory was read.
        WriteFile(cd_ / "sounds" / "tone.wav", "not a WAV on the CD-ROM");
        WriteFile(cd_ / "sounds" / "cdonly.wav", ToneWav());
        WriteFile(data / "sounds" / "adpcm.wav", audiofiles::AdpcmWav(audiofiles::Adpcm::kIma, 1, 22050, 512, 20));
        WriteFile(data / "sounds" / "slow.wav", audiofiles::AdpcmWav(audiofiles::Adpcm::kIma, 1, 1, 1024, 200));
        mkfifo((data / "sounds" / "fifo.wav").c_str(), 0600);
        fs::create_directories(data / "sounds" / "dir.wav");
        fs::create_symlink("/dev/zero", data / "sounds" / "zero.wav");
        WriteFile(data / "sounds" / "huge.wav", ToneWav());
        // The file keeps the start of a proper WAV and grows to 1610612736 bytes, so its size is
        // what sets it apart from tone.wav.
        fs::resize_file(data / "sounds" / "huge.wav", uintmax_t{1536} << 20);
        // Id 5 is left out on purpose: it stands for a sound without a record.
        WriteFile(data / "TAV.txt",
                  "1 SOUND \"tone.wav\"\n"
                  "2 SOUND \"cdonly.wav\"\n"
                  "3 SOUND \"missing.wav\"\n"
                  "4 SOUND \"broken.wav\"\n"
                  "6 SOUND \"adpcm.wav\"\n"
                  "7 SOUND \"slow.wav\"\n"
                  "8 SOUND \"fifo.wav\"\n"
                  "9 SOUND \"dir.wav\"\n"
                  "10 SOUND \"zero.wav\"\n"
                  "11 SOUND \"huge.wav\"\n"
                  "4464 SOUND \"tone.wav\"\n");
        // Both values are saved before they are replaced, and both are replaced before
        // vexa_initpaths runs, so that the paths set up for the test lie in the private tree.
        savedHome_ = Saved("HOME");
        savedData_ = Saved("TAV_DATA");
        setenv("HOME", root_.c_str(), 1);
        setenv("TAV_DATA", data.c_str(), 1);
        vexa_setgamename("TAV");
        vexa_initpaths("test_platform");
        // If this fails, the test body is skipped, but TearDown still runs and restores the
        // environment.
        ASSERT_TRUE(InitializeDB((data / "TAV.txt").c_str()));

        // ExitSound leaves this flag set, so without the reset a test would see the mixer of an
        // earlier one as enabled.
        gSDLMixerEnabled = 0;
        gErrorCode = 0;
        vexa_insertconfig("nosound", "0");
        vexa_setcdrompath("");
    }

    void TearDown() override
    {
        // The mixer is closed before the audio subsystem beneath it, and the files are deleted
        // only when nothing uses them any more.
        ExitSound();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gSDLMixerEnabled = 0;
        vexa_setcdrompath("");
        CloseDB();
        fs::remove_all(root_);
        Restore("HOME", savedHome_);
        Restore("TAV_DATA", savedData_);
    }

    static std::optional<std::string> Saved(const char *name)
    {
        const char *value = getenv(name);
        // Copies the text, because a later setenv may invalidate the pointer. nullopt records that
        // the variable was not set at all, so that Restore removes it again and does not leave it
        // empty.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char *name, const std::optional<std::string> &value)
    {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

    static bool OpenMixer()
    {
        InitSound(4);
        // Tells success by the flag. That works only because SetUp has cleared it before.
        return gSDLMixerEnabled == 1;
    }

    // Returns the sound even when loading failed; the caller asks IsLoaded or LoadError. Each call
    // gives a separate object, so several sounds can play the same tone and each remember its own
    // channel.
    static std::unique_ptr<KPLSound> Loaded(long id)
    {
        auto sound = std::make_unique<KPLSound>();
        sound->Init(id);
        return sound;
    }

    const fs::path root_ = fs::temp_directory_path() / ("tav-sound-" + std::to_string(getpid()));
    // Built from root_, so it has to be declared after it.
    const fs::path cd_ = root_ / "cd";
    std::optional<std::string> savedHome_, savedData_;
};

TEST_F(Sound, NosoundOpensNothingAndStaysQuiet)
{
    // Must be set before InitSound, which is where the setting has to take effect.
    vexa_insertconfig("nosound", "yes");
    testing::internal::CaptureStderr();
    InitSound(4);
    KPLSound sound;
    sound.Init(kTone);
    EXPECT_EQ(sound.Play(0), -1);
    sound.Stop(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(gSDLMixerEnabled, 0);
    // SDL_mixer returns 0 here while no audio device is open, so this checks the library itself
    // and not just the flag.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(sound.IsLoaded());
    EXPECT_EQ(sound.IsDone(0), 1);
    EXPECT_EQ(AreAllSoundsDone(), 1);
}

TEST_F(Sound, MixerThatCannotOpenIsReportedAndTheRunGoesOnSilent)
{
    const std::string driver = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    InitSound(4);
    std::string err = testing::internal::GetCapturedStderr();
    // Restored right after the call under test, before any check, so that later tests open the
    // mixer with their usual driver again.
    driver.empty() ? unsetenv("SDL_AUDIODRIVER") : setenv("SDL_AUDIODRIVER", driver.c_str(), 1);

    EXPECT_EQ(err.rfind("Couldn't open SDL mixer: ", 0), 0u) << err;
    // The message must be longer than its fixed start plus the line end, which leaves room for a
    // reason in between.
    EXPECT_GT(err.size(), std::string("Couldn't open SDL mixer: \n").size()) << "SDL's reason is missing";
    EXPECT_EQ(err.back(), '\n');
    EXPECT_EQ(gSDLMixerEnabled, 0);
    EXPECT_EQ(Loaded(kTone)->Play(0), -1);
    EXPECT_EQ(AreAllSoundsDone(), 1);
}

TEST_F(Sound, OpensOnceInTheFixedFormatWithFourEffectChannels)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    InitSound(4); // a second start-up call must not need a second close

    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    // An argument of -1 changes nothing and only returns the number of channels.
    EXPECT_EQ(Mix_AllocateChannels(-1), 4);
    EXPECT_EQ(AreAllSoundsDone(), 1);

    // SDL_mixer counts how often it was opened and closes the device only after as many closes.
    // One ExitSound is enough here only if the second InitSound opened nothing.
    ExitSound();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(gSDLMixerEnabled, 1) << "the flag is never cleared";
    EXPECT_EQ(Loaded(kTone)->Play(0), -1);
    EXPECT_EQ(AreAllSoundsDone(), 1);
}

TEST_F(Sound, PlaysByIdOnTheLowestFreeChannelAndAtMostFourAtOnce)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    std::vector<std::unique_ptr<KPLSound>> sounds;
    // Five sounds for four channels. The tone lasts one second, so the first ones are still
    // playing when the later ones start.
    for (int i = 0; i < 5; ++i) sounds.push_back(Loaded(kTone));
    ASSERT_TRUE(sounds[0]->IsLoaded());

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sounds[i]->Play(0), i);
        EXPECT_EQ(sounds[i]->LastChannel(), i);
        EXPECT_EQ(sounds[i]->IsDone(0), 0);
    }
    EXPECT_EQ(sounds[4]->Play(0), -1) << "a fifth effect finds no channel";
    EXPECT_EQ(sounds[4]->IsDone(0), 1);
    EXPECT_EQ(AreAllSoundsDone(), 0);

    // Only channel 1 becomes free while 0, 2 and 3 are still busy, so the fifth sound has to get
    // 1.
    sounds[1]->Stop(0);
    EXPECT_EQ(sounds[4]->Play(0), 1) << "the freed channel is taken first";

    // With -1 SDL_mixer halts all channels, behind the back of the sounds that started them.
    Mix_HaltChannel(-1);
    EXPECT_EQ(AreAllSoundsDone(), 1);
    EXPECT_EQ(sounds[0]->IsDone(0), 1);
}

TEST_F(Sound, UnloadableSoundsStaySilentAndSayWhyToTheirOwner)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    struct Case {
        const char *what;
        long id;
        int32_t error; // what the sound says of its load
    };
    // kFileNotFound covers both an id without a usable record and a record whose file does not
    // exist. kNotASound means that something is there but cannot be used as a sound.
    const Case cases[] = {
        {"file missing", kMissing, KPLSound::kFileNotFound},
        {"file is not a WAV", kBroken, KPLSound::kNotASound},
        {"no SOUND record", kUnnamed, KPLSound::kFileNotFound},
        {"id beyond 16 bits (its low bits name a real sound)", kToneAlias + 65536, KPLSound::kFileNotFound},
        {"negative id without record", -2, KPLSound::kFileNotFound},
        {"ADPCM that decodes to gigabytes", kSlowAdpcm, KPLSound::kNotASound},
        {"a FIFO (its open would wait for a writer)", kFifo, KPLSound::kNotASound},
        {"a directory", kDirectory, KPLSound::kNotASound},
        {"a link to an endless device", kEndless, KPLSound::kNotASound},
        {"a sparse file of 1.5 GB", kHuge, KPLSound::kNotASound},
    };
    // The counterparts that must load: 4464 itself, so that the refusal of 70000 is due to the
    // full id, and a normal ADPCM file, so that the slow one is not refused for its format.
    for (long id : {kToneAlias, kAdpcm}) {
        ASSERT_TRUE(Loaded(id)->IsLoaded()) << id;
        EXPECT_EQ(Loaded(id)->LoadError(), 0) << id;
    }
    for (const Case &c : cases) {
        // The capture covers only the load, which has to fail without printing anything.
        testing::internal::CaptureStderr();
        auto sound = Loaded(c.id);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_FALSE(sound->IsLoaded()) << c.what;
        EXPECT_EQ(sound->Play(0), -1) << c.what;
        EXPECT_EQ(sound->LoadError(), c.error) << c.what;
        EXPECT_EQ(gErrorCode, 0) << c.what << ": the run's error code is not the loader's";
    }
}

TEST_F(Sound, ReloadingDropsTheOldSample)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    KPLSound sound;
    sound.Init(kTone);
    ASSERT_TRUE(sound.IsLoaded());
    // A failed load must not leave the earlier tone in place, or the wrong sound would play for
    // this id.
    sound.Init(kMissing);
    EXPECT_FALSE(sound.IsLoaded());
    EXPECT_EQ(sound.Play(0), -1);
    // Takes the id as a short, unlike Init. The object must be usable again after the failed load.
    sound.Load(static_cast<short>(kTone));
    EXPECT_TRUE(sound.IsLoaded());
    // Channel 0 shows that the refused Play before it took no channel.
    EXPECT_EQ(sound.Play(0), 0);
}

TEST_F(Sound, ReadsFromTheCdRomWhenOneIsSet)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    struct Case {
        bool cd;
        long id;
        bool loads;
    };
    const Case cases[] = {
        {false, kTone, true},
        {false, kCdOnly, false},
        {true, kTone, false}, // the CD-ROM's copy wins, and it is not a WAV
        {true, kCdOnly, true},
    };
    for (const Case &c : cases) {
        // The directory is changed while the mixer stays open, and each case loads a new sound, so
        // the setting must be looked at on every load. With a CD-ROM set, its unusable tone.wav is
        // taken without falling back to the good copy in the data directory.
        vexa_setcdrompath(c.cd ? cd_.c_str() : "");
        EXPECT_EQ(Loaded(c.id)->IsLoaded(), c.loads) << "cd " << c.cd << " id " << c.id;
    }
}

TEST_F(Sound, StopHaltsOnlyWhatThisSoundStillPlays)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    auto a = Loaded(kTone), b = Loaded(kTone), never = Loaded(kTone);

    ASSERT_EQ(a->Play(0), 0);
    never->Stop(0);
    EXPECT_EQ(Mix_Playing(0), 1) << "a sound that never played stops nothing";
    a->Stop(0);
    EXPECT_EQ(Mix_Playing(0), 0);
    EXPECT_EQ(a->IsDone(0), 1);

    ASSERT_EQ(a->Play(0), 0);
    // Ends the tone without telling a, which still remembers channel 0. The next free channel is
    // then 0 again and goes to b.
    Mix_HaltChannel(0);
    ASSERT_EQ(b->Play(0), 0) << "b now owns a's old channel";
    // The remembered number alone is not enough to stop a channel: the sound must also make sure
    // that its own sample is what plays there.
    a->Stop(0);
    EXPECT_EQ(Mix_Playing(0), 1) << "a must not cut off b";
    EXPECT_EQ(a->IsDone(0), 1);
    EXPECT_EQ(b->IsDone(0), 0);
}

TEST_F(Sound, StopAllSoundsHaltsTheMusicOnly)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    std::string song = (root_ / "data" / "sounds" / "tone.wav").string();
    // The pointer frees the music at the end of the test body, before TearDown closes the mixer.
    std::unique_ptr<Mix_Music, decltype(&Mix_FreeMusic)> music(Mix_LoadMUS(song.c_str()), Mix_FreeMusic);
    ASSERT_NE(music, nullptr) << SDL_GetError();
    ASSERT_EQ(Mix_PlayMusic(music.get(), 0), 0);
    auto effect = Loaded(kTone);
    int channel = effect->Play(0);
    ASSERT_GE(channel, 0);

    StopAllSounds();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Despite its name the function leaves effects alone, so the channel must still be playing.
    EXPECT_EQ(Mix_Playing(channel), 1);
}

TEST_F(Sound, SoundsReleasedAfterTheMixerClosedAreHarmless)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    auto played = Loaded(kTone);
    ASSERT_GE(played->Play(0), 0);
    // Made while the mixer is open but loaded only after it has closed, whereas played already
    // holds a sample at that point.
    KPLSound late;

    ExitSound();
    late.Init(kTone);
    EXPECT_FALSE(late.IsLoaded()) << "nothing loads into a closed mixer";
    EXPECT_EQ(played->Play(0), -1);
    EXPECT_EQ(played->IsDone(0), 1);
    played->Stop(0);
    // Releases the sample here, while the mixer is known to be closed, and not at some point
    // during the clean-up.
    played.reset(); // frees its sample without the mixer
}

} // namespace
