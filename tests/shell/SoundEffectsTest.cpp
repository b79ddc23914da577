// Sound effects and voices by id: the cache, the options that gate them,
// the flight sounds, and what the mixer really plays.
#include <SDL_mixer.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "CGame.h"
#include "SoundWorld.h"
#include "TAVShellHooks.h"

namespace {

using SoundEffects = SoundWorld;

TEST_F(SoundEffects, AnIdIsLoadedOnceAndEachRequestPlaysItOnAFreeChannel)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    for (int i = 0; i < 5; ++i)
        PlayCachedSound(kDrop);

    ASSERT_EQ(gSoundCache.Count(), 1);
    // The use count follows the requests, not the plays that sound: it reaches 5 although the
    // fifth found no channel.
    EXPECT_EQ(gSoundCache.UseCount(0), 5);
    EXPECT_EQ(gSoundCache.Sound(0)->fID, kDrop);
    EXPECT_EQ(gSoundCache.Sound(0)->fKind, 2);
    EXPECT_TRUE(gSoundCache.Sound(0)->IsLoaded());
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(Mix_Playing(channel), 1) << "the plays overlap, one per channel: " << channel;
    EXPECT_EQ(gSoundCache.Sound(0)->fSound.LastChannel(), -1) << "the fifth found every channel busy";
    EXPECT_EQ(gLastSoundPlayed, kDrop);
}

TEST_F(SoundEffects, AFullCacheIgnoresNewIdsAndKeepsPlayingItsOwn)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    for (int16_t id = kFirstFiller; id < kFirstFiller + 100; ++id)
        PlayCachedSound(id);
    ASSERT_EQ(gSoundCache.Count(), 100);
    // Silences the channels still busy from the loop; otherwise AreAllSoundsDone couldn't show
    // whether the refused id started anything.
    Mix_HaltChannel(-1);

    EXPECT_EQ(gSoundCache.CacheSound(kFirstFiller + 100), nullptr);
    PlayCachedSound(kFirstFiller + 100);
    EXPECT_EQ(gSoundCache.Count(), 100) << "nothing is evicted";
    EXPECT_EQ(AreAllSoundsDone(), 1) << "the 101st id plays nothing";

    // The ids were cached in order, so kFirstFiller + 7 sits at index 7; its first play and this
    // one make 2 uses.
    PlayCachedSound(kFirstFiller + 7);
    EXPECT_EQ(AreAllSoundsDone(), 0) << "a cached id still plays";
    EXPECT_EQ(gSoundCache.UseCount(7), 2);
}

TEST_F(SoundEffects, TheSoundAndVoiceOptionsGateTheRequests)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    struct Case {
        const char *what;
        uint8_t sound, voice;
        int16_t before; // gLastSoundPlayed before the request
        int16_t id;
        int16_t cachedUses; // uses of kDrop afterwards, 0: not cached
        int16_t last;       // gLastSoundPlayed afterwards
    };
    // The id -1 stands for the last id requested and needs the voice option as well as the sound.
    // With the sound off, a request leaves gLastSoundPlayed as it was.
    const Case cases[] = {
        {"sound on", 1, 0, -1, kDrop, 1, kDrop},
        {"sound off: nothing, not even the last id", 0, 1, -1, kDrop, 0, -1},
        {"-1 replays the last id with the voice on", 1, 1, kDrop, -1, 1, kDrop},
        {"-1 with the voice off", 1, 0, kDrop, -1, 0, kDrop},
        {"-1 before any request", 1, 1, -1, -1, 0, -1},
    };
    for (const Case &c : cases) {
        gSoundCache.Clear();
        gSoundOn = c.sound;
        gUseViveraVoice = c.voice;
        gLastSoundPlayed = c.before;
        PlayCachedSound(c.id);
        // Index 0 is asked for its use count only when the cache holds an entry; an empty cache
        // counts as 0 uses.
        EXPECT_EQ(gSoundCache.Count() == 1 ? gSoundCache.UseCount(0) : 0, c.cachedUses) << c.what;
        EXPECT_EQ(gLastSoundPlayed, c.last) << c.what;
    }
}

TEST_F(SoundEffects, FlightsSoundByMoveKind)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    TAVShellHooks hooks;
    // The flight sounds go out through this hook, so PlayCachedSound has to be installed before
    // gLastSoundPlayed can show the chosen id.
    hooks.playSound = PlayCachedSound;
    SetShellHooks(std::move(hooks));
    struct Case {
        int16_t kind;
        int16_t sound; // -1: silent
    };
    // Kinds 0, 1 and 3 are silent and kind 6 has its own sound; the other kinds tried, even -2,
    // share 5003.
    const Case cases[] = {{0, -1}, {1, -1}, {3, -1}, {6, 5004}, {2, 5003}, {4, 5003},
                          {5, 5003}, {7, 5003}, {9, 5003}, {11, 5003}, {-2, 5003}};
    for (const Case &c : cases) {
        gLastSoundPlayed = -1;
        PlayAppropriateFlyingSound(c.kind);
        EXPECT_EQ(gLastSoundPlayed, c.sound) << "kind " << c.kind;
    }
    SetShellHooks({});
}

TEST_F(SoundEffects, OnlyTheLoadsOwnFailureCounts)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    gErrorCode = -108; // left by some other operation
    TAVSound *drop = gSoundCache.CacheSound(kDrop);
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->IsLoaded());
    EXPECT_EQ(gErrorCode, -108) << "the cache neither clears nor consumes another's error";

    gErrorCode = 0;
    // The failed load leaves neither a cache entry nor an error: the count of 1 is the drop sound
    // from above.
    EXPECT_EQ(gSoundCache.CacheSound(kMissing), nullptr) << "a file that fails twice gives no sound";
    EXPECT_EQ(gSoundCache.Count(), 1);
    EXPECT_EQ(gErrorCode, 0);
}

TEST_F(SoundEffects, WithoutAMixerSoundsAreCachedButSilent)
{
    // The setting has to be in place before OpenMixer, which then reports failure.
    vexa_insertconfig("nosound", "yes");
    EXPECT_FALSE(OpenMixer());
    PlayCachedSound(kDrop);
    ASSERT_EQ(gSoundCache.Count(), 1);
    EXPECT_FALSE(gSoundCache.Sound(0)->IsLoaded());
    EXPECT_EQ(AreAllSoundsDone(), 1);
}

TEST_F(SoundEffects, APlayedEffectReachesTheOutput)
{
    ASSERT_TRUE(OpenMixer(true)) << SDL_GetError();
    PlayCachedSound(kDrop);
    // The output is produced while the sound plays, apart from this thread, so real time has to
    // pass before there is enough to measure.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const std::vector<int16_t> heard = Heard();
    ASSERT_GT(heard.size(), 22050u / 4) << "the disk driver wrote too little";
    // The level at 1370 Hz, away from the effect's tone, serves as the yardstick: plain noise
    // would raise both, so 1000 Hz must be ten times stronger.
    const double tone = audiofiles::ToneLevel(heard, 1000), other = audiofiles::ToneLevel(heard, 1370);
    EXPECT_GT(tone, 300) << "the 1000 Hz effect is not in the output";
    EXPECT_GT(tone, 10 * other);
}

} // namespace
