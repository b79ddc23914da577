#pragma once
// A private world for the sound effects and the music: a data directory with
// generated sounds and its resource text, a home with a Music folder, a
// current player, the options on, and the mixer on SDL's dummy driver (or
// the disk driver, which writes what is played to a file).
#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "AudioFiles.h"
#include "CPlayer.h"
#include "KPLMusic.h"
#include "KPLMusicCommand.h"
#include "KPLResourceDB.h"
#include "KPLSDL.h"
#include "KPLSound.h"
#include "KPLUtilities.h"
#include "TAVGlobals.h"
#include "TAVMusic.h"
#include "TAVPlayers.h"
#include "TAVSound.h"
#include "vexa_config.h"
#include "vexa_paths.h"

class SoundWorld : public testing::Test {
protected:
    // Sound ids of the private resource text.
    static constexpr int16_t kDrop = 5001;     // 1000 Hz, half a second
    static constexpr int16_t kMissing = 5002;  // named, no file
    static constexpr int16_t kFirstFiller = 20000; // 20000 to 20119: all the same short tone

    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path data = Data();
        audiofiles::WriteFile(data / "sounds" / "drop.wav", audiofiles::ToneWav(1000, 0.5));
        audiofiles::WriteFile(data / "sounds" / "tick.wav", audiofiles::ToneWav(500, 0.05));
        std::string text = "5001 SOUND \"drop.wav\"\n5002 SOUND \"missing.wav\"\n";
        for (int id = kFirstFiller; id < kFirstFiller + 120; ++id)
            text += std::to_string(id) + " SOUND \"tick.wav\"\n";
        audiofiles::WriteFile(data / "TAV.txt", text);
        fs::create_directories(root_ / "home");

        savedHome_ = Saved("HOME");
        savedData_ = Saved("TAV_DATA");
        savedDriver_ = Saved("SDL_AUDIODRIVER");
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("TAV_DATA", data.c_str(), 1);
        vexa_setgamename("TAV");
        vexa_initpaths("test_shell");
        vexa_insertconfig("nosound", "0");
        vexa_setcdrompath("");
        ASSERT_TRUE(InitializeDB((data / "TAV.txt").c_str()));

        gSDLMixerEnabled = 0;
        gErrorCode = 0;
        gSoundOn = 1;
        gMusicOn = 1;
        gUseViveraVoice = 1;
        gLastSoundPlayed = -1;
        gSoundCache.Clear();
        gPlayers[0] = CPlayer{};
        gPlayers[0].fPlaylist.fill(-1);
        gPlayer = &gPlayers[0];
        DisposeMusicStuff();
        gMovieInProgress = 0;
        gCurrentSong = -1;
        gPreferredMovieVolume = 180;
        gMusicFollowsFocus = 1;
        gUseExtMIDIPlayer = 0;
        gMidiCmdLine.fill(0);
        gCouldntFindMusicFolder = 1;
    }

    void TearDown() override
    {
        DisposeSongs();
        gSoundCache.Clear();
        // Directly: a test may have closed the mixer already, and the
        // command must not reach the next test.
        KPLSetPlayerCommand(nullptr);
        ExitSound();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gSDLMixerEnabled = 0;
        gPlayer = nullptr;
        CloseDB();
        std::filesystem::remove_all(root_);
        Restore("HOME", savedHome_);
        Restore("TAV_DATA", savedData_);
        Restore("SDL_AUDIODRIVER", savedDriver_);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Opens the mixer on the dummy driver, or on the disk driver writing to
    // DiskFile(); MIDI plays with the data directory's instruments.
    bool OpenMixer(bool toDisk = false)
    {
        if (toDisk) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", DiskFile().c_str(), 1);
        } else {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        KPLSetMidiInstrumentDir(TAV_BIN_DIR "/timidity");
        InitSound(4);
        return gSDLMixerEnabled == 1;
    }

    // Closes the mixer and returns what it played.
    std::vector<int16_t> Heard()
    {
        DisposeSongs();
        ExitSound();
        return audiofiles::ReadDiskAudio(DiskFile());
    }

    // A song file in the home's Music folder; its absolute path.
    std::string Song(const std::string &name, const std::string &bytes)
    {
        const auto path = MusicDir() / name;
        audiofiles::WriteFile(path, bytes);
        return path.string();
    }

    // The current player's songs and playlist (in table order).
    void SetSongs(const std::vector<std::string> &paths, const std::vector<uint8_t> &onCD = {})
    {
        CPlayer &p = *gPlayer;
        for (size_t i = 0; i < paths.size(); ++i) {
            SetText(p.fSongNames[i], paths[i].c_str());
            p.fSongOnCD[i] = i < onCD.size() ? onCD[i] : 0;
            p.fPlaylist[i] = static_cast<int16_t>(i);
        }
        p.fNumSongs = static_cast<int16_t>(paths.size());
        p.fPlaylistLength = static_cast<int16_t>(paths.size());
    }

    std::filesystem::path Data() const { return root_ / "data"; }
    std::filesystem::path MusicDir() const { return std::filesystem::path(vexa_getprefpath()) / "Music"; }
    std::filesystem::path DiskFile() const { return root_ / "heard.raw"; }

    static std::optional<std::string> Saved(const char *name)
    {
        const char *value = getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char *name, const std::optional<std::string> &value)
    {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

    const std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / ("tav-soundworld-" + std::to_string(getpid()));
    std::optional<std::string> savedHome_, savedData_, savedDriver_;
};
