// The music: playlist order, the idle step, failures, volume, focus, the
// external player, the available songs, the playlist edits, and what the
// mixer really plays.
#include <SDL_mixer.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <glib.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "CaptureLog.h"
#include "KPLMusic.h"
#include "SoundWorld.h"
#include "TAVMusicDialog.h"

namespace {

using namespace std::chrono_literals;

// Stands in for the main loop: between checks it runs one idle step and sleeps 10 ms. The
// condition is tested before the deadline, so one that is already true returns at once without an
// idle step, and one that turns true during the last sleep still counts. False means that the
// limit ran out.
bool PollUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = 3000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        TAVMusicIdle();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The helpers put real files on disk, because the player code takes songs and the external player
// as paths and the tests check what it makes of the files themselves.
class Music : public SoundWorld {
protected:
    // Three short WAV songs; the second and third a little longer.
    void ThreeSongs(double seconds = 2)
    {
        SetSongs({Song("a.wav", audiofiles::ToneWav(440, seconds)), Song("b.wav", audiofiles::ToneWav(550, seconds)),
                  Song("c.wav", audiofiles::ToneWav(660, seconds))});
    }
    // Songs that are no song files, in the Music folder; their paths.
    std::string Directory(const std::string &name)
    {
        std::filesystem::create_directories(MusicDir() / name);
        return (MusicDir() / name).string();
    }
    std::string Fifo(const std::string &name)
    {
        std::filesystem::create_directories(MusicDir());
        mkfifo((MusicDir() / name).c_str(), 0600);
        return (MusicDir() / name).string();
    }
    std::string Sparse(const std::string &name, uintmax_t size)
    {
        // Starts from a one-byte file and then just moves its end, so a file of 2 GB takes hardly
        // any room where the file system supports holes.
        const std::string path = Song(name, "x");
        std::filesystem::resize_file(path, size);
        return path;
    }
    // An external player script; the process id of each run goes to Pids().
    void UsePlayer(const std::string &body)
    {
        const auto player = Data() / "player.sh";
        // The pid is appended before the body runs. A body that ends in exec keeps that pid, so
        // the recorded number is that of the program then running and can be looked up in /proc.
        audiofiles::WriteFile(player, "#!/bin/sh\necho $$ >> '" + Pids().string() + "'\n" + body + "\n");
        chmod(player.c_str(), 0755);
        // The option has to be on first: SetMusicPlayer leaves the stored command alone while it
        // is off.
        gUseExtMIDIPlayer = 1;
        ASSERT_EQ(SetMusicPlayer(player.c_str()), 0);
    }
    std::filesystem::path Pids() const { return Data() / "pids.txt"; }
    std::vector<pid_t> PlayerPids() const
    {
        std::ifstream in(Pids());
        std::vector<pid_t> pids;
        for (pid_t pid; in >> pid;)
            pids.push_back(pid);
        return pids;
    }
};

// Whether process `pid` has gone (a zombie counts as gone).
bool Gone(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // The line reads "pid (name) state ...", and the name may itself hold spaces or brackets, so
    // the last ')' is the one that ends it. In "123 (sleep) Z 1" it stands at 10 and the state
    // letter at 12.
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

TEST_F(Music, NextSongWalksThePlaylistAndWraps)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    ThreeSongs();
    struct Case {
        int32_t from, to;
    };
    // The results follow (from + 1) mod 3: 2 wraps to 0, and 7, which is past the end, gives 8 mod
    // 3 = 2 rather than a restart at 0.
    for (const Case c : {Case{-1, 0}, Case{0, 1}, Case{2, 0}, Case{7, 2}}) {
        gCurrentSong = c.from;
        NextSong();
        EXPECT_EQ(gCurrentSong, c.to) << "from " << c.from;
        EXPECT_EQ(gMovieInProgress, 1);
        EXPECT_TRUE(KPLMusicPlaying());
        EXPECT_EQ(Mix_VolumeMusic(-1), 90) << "the player's 180 halved";
    }

    gMusicOn = 0;
    NextSong();
    EXPECT_EQ(gCurrentSong, -1) << "music off";
}

TEST_F(Music, TheIdleStepNoticesTheEndAndStartsTheNextSong)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    SetSongs({Song("short.wav", audiofiles::ToneWav(440, 0.1)), Song("long.wav", audiofiles::ToneWav(550, 5))});
    gCurrentSong = 0;
    TAVMusicIdle();
    EXPECT_EQ(gMovieInProgress, 0) << "no music folder was read: the step does nothing";

    gCouldntFindMusicFolder = 0;
    TAVMusicIdle();
    EXPECT_EQ(gMovieInProgress, 1);
    // Both parts are needed: the position also moves on when a song fails to start, and then
    // gMovieInProgress is 0.
    ASSERT_TRUE(PollUntil([] { return gCurrentSong == 1 && gMovieInProgress == 1; })) << "the next song never started";
    EXPECT_TRUE(KPLMusicPlaying());
}

TEST_F(Music, SongsThatCannotPlayAreSkipped)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    const std::string good = Song("good.wav", audiofiles::ToneWav(440, 2));
    struct Case {
        const char *what;
        std::string stored;
        uint8_t onCD;
        const char *printed;
    };
    // An empty `printed` matches any output, so those two rows check the state alone. uintmax_t{2}
    // << 30 is 2147483648, one more than a signed 32-bit size can hold, and the last row sits one
    // byte above the limit.
    const Case cases[] = {
        {"not a song", Song("bad.ogg", "this is no song at all"), 0, "SDL_error "},
        {"missing file", (MusicDir() / "gone.ogg").string(), 0, "SDL_error "},
        {"a path that is not absolute", "-o/tmp/x.mid", 0, ""},
        {"a CD song without a CD", "cd.mid", 1, ""},
        {"a directory named as a MIDI song", Directory("dir.mid"), 0, "SDL_error "},
        {"a directory named as a module", Directory("d.mod"), 0, "SDL_error "},
        {"a FIFO (its open would wait for a writer)", Fifo("fifo.mid"), 0, "SDL_error "},
        {"/dev/zero", "/dev/zero", 0, "SDL_error "},
        {"a sparse module of 2 GB", Sparse("huge.mod", uintmax_t{2} << 30), 0, "SDL_error "},
        {"a module one byte larger than any song", Sparse("big.mod", kKPLMostSongBytes + 1), 0, "SDL_error "},
    };
    for (const Case &c : cases) {
        SetSongs({c.stored, good}, {c.onCD, 0});
        // From the second round on, the good song of the round before is still in play, so the
        // songs are let go before the position is set back.
        DisposeSongs();
        gCurrentSong = -1;
        testing::internal::CaptureStdout();
        NextSong();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.substr(0, std::string(c.printed).size()), c.printed) << c.what << ": " << out;
        EXPECT_EQ(gMovieInProgress, 0) << c.what;
        // From -1 the bad song at 0 is tried, and the failure leaves the position at 1, where the
        // good song is. NextSong does not try that one in the same call; it is left to the idle
        // step.
        EXPECT_EQ(gCurrentSong, 1) << c.what << ": the position moves on";
        // The idle step acts only while this flag is clear. It is set again below so that the
        // rounds start alike.
        gCouldntFindMusicFolder = 0;
        TAVMusicIdle();
        EXPECT_EQ(gMovieInProgress, 1) << c.what << ": the next step plays the next song";
        gCouldntFindMusicFolder = 1;
    }
}

// The choice is kept as asked; the mixer plays half of it, and anything out of
// range at full volume.
TEST_F(Music, VolumesOutOfRangePlayAtFullVolume)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    ThreeSongs();
    NextSong();
    struct Case {
        int16_t asked, actual, mixer;
    };
    // In range, the halving drops the remainder: 180 gives 90 and 1 gives 0. Below 0 or above 256
    // gActualQTVolume becomes 256, which the mixer cuts to its own maximum of 128; so 256 and 257
    // sound the same though gActualQTVolume is 128 for one and 256 for the other.
    for (const Case c : {Case{180, 90, 90}, Case{0, 0, 0}, Case{1, 0, 0}, Case{256, 128, 128}, Case{257, 256, 128},
                         Case{-5, 256, 128}, Case{32767, 256, 128}}) {
        SetTheMovieVolume(c.asked);
        EXPECT_EQ(gPreferredMovieVolume, c.asked) << c.asked;
        EXPECT_EQ(gPlayer->fMovieVolume, c.asked) << c.asked;
        EXPECT_EQ(gActualQTVolume, c.actual) << c.asked;
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.asked;
    }
}

TEST_F(Music, FocusPausesOnlyMusicThatIsNotToGoOn)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    ThreeSongs();
    NextSong();
    // With 1 a loss of focus leaves the music running; with 0 ActivateMovie(0) pauses it and
    // ActivateMovie(1) resumes it.
    gMusicFollowsFocus = 1;
    ActivateMovie(0);
    EXPECT_FALSE(KPLMusicPaused()) << "the music goes on whatever the focus";

    gMusicFollowsFocus = 0;
    ActivateMovie(0);
    EXPECT_TRUE(KPLMusicPaused());
    ActivateMovie(1);
    EXPECT_FALSE(KPLMusicPaused());
    EXPECT_EQ(gMovieInProgress, 1) << "pausing changes no state";
}

TEST_F(Music, TheOptionsStopTheMusic)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    ThreeSongs();
    struct Case {
        uint8_t music, sound;
        bool plays;
    };
    for (const Case c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        // The song is started with both options on, because NextSong starts nothing with music
        // off. The options are then changed, and HandleMusicOptions has to act on a song in play;
        // turning off the sound stops the music as well.
        gMusicOn = 1;
        gSoundOn = 1;
        NextSong();
        gMusicOn = c.music;
        gSoundOn = c.sound;
        HandleMusicOptions();
        EXPECT_EQ(KPLMusicPlaying(), c.plays) << int(c.music) << int(c.sound);
        EXPECT_EQ(gMovieInProgress != 0, c.plays);
    }
}

TEST_F(Music, TheExternalPlayerGetsTheStoredCommandAndTheSongWithoutAShell)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    const auto player = Data() / "player.sh";
    const auto said = Data() / "said.txt";
    audiofiles::WriteFile(player, "#!/bin/sh\necho \"$@\" > '" + said.string() + "'\n");
    chmod(player.c_str(), 0755);
    const std::string song = Song("tune.mid", audiofiles::OneNoteMidi(69, 300));
    SetSongs({song});

    gUseExtMIDIPlayer = 0;
    EXPECT_EQ(SetMusicPlayer("/bin/false"), 0);
    EXPECT_EQ(gMidiCmdLine[0], 0) << "the option is off: nothing changes";

    gUseExtMIDIPlayer = 1;
    // A shell would end the command at the ';'. Here it has to arrive as part of an argument, and
    // the 300 letters push the command past the 255 characters that are kept.
    const std::string command = player.string() + " -x;touch" + std::string(300, 'y');
    EXPECT_EQ(SetMusicPlayer(command.c_str()), 0);
    EXPECT_EQ(std::string(gMidiCmdLine.data()), command.substr(0, 255));

    NextSong();
    // The redirection creates the file before echo fills it, so its existence alone is not enough.
    ASSERT_TRUE(PollUntil([&] { return std::filesystem::exists(said) && std::filesystem::file_size(said) > 0; }))
        << "the external player did not run";
    std::ifstream in(said);
    std::string line;
    std::getline(in, line);
    // The first 255 characters hold the path, a space and the arguments. With a path of 20
    // characters the arguments start at 21 and 255 - 20 - 1 = 234 characters of them are left; the
    // song follows as the last argument.
    EXPECT_EQ(line, command.substr(player.string().size() + 1, 255 - player.string().size() - 1) + " " + song);
}

TEST_F(Music, TheExternalPlayerPlaysOnlyMidiSongs)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    UsePlayer("exec sleep 5");
    struct Case {
        const char *what;
        std::string song;
        bool external;
    };
    std::vector<Case> cases = {
        {"a MIDI song", Song("tune.mid", audiofiles::OneNoteMidi(69, 3000)), true},
        {"a WAV song", Song("tone.wav", audiofiles::ToneWav(440, 3)), false},
        {"a MIDI song by its contents", Song("tune.song", audiofiles::OneNoteMidi(69, 3000)), true},
    };
    if (audiofiles::WriteOggTone(MusicDir() / "tone.ogg", 440, 3))
        cases.push_back({"an Ogg Vorbis song", (MusicDir() / "tone.ogg").string(), false});
    for (const Case &c : cases) {
        SetSongs({c.song});
        const size_t runs = PlayerPids().size();
        gCurrentSong = -1;
        NextSong();
        EXPECT_EQ(gMovieInProgress, 1) << c.what;
        EXPECT_TRUE(KPLMusicPlaying()) << c.what;
        // KPLMusicPlaying covers both ways of playing; asking the mixer itself tells which one is
        // in use.
        EXPECT_EQ(Mix_PlayingMusic() != 0, !c.external) << c.what << ": played by the mixer";
        if (c.external)
            EXPECT_TRUE(PollUntil([&] { return PlayerPids().size() == runs + 1; })) << c.what << ": the player ran";
        else
            EXPECT_EQ(PlayerPids().size(), runs) << c.what << ": the player ran";
    }
}

// A player that ignores the request to end, as a stuck one would: neither
// the next song nor the end of the run waits for it, and it is killed
// after a short grace.
TEST_F(Music, StoppingTheExternalPlayerNeverWaitsForIt)
{
    using Clock = std::chrono::steady_clock;
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    // An ignored signal stays ignored across exec, so sleep ignores TERM too and has to be killed.
    UsePlayer("trap '' TERM\nexec sleep 20");
    SetSongs({Song("a.mid", audiofiles::OneNoteMidi(60, 3000)), Song("b.mid", audiofiles::OneNoteMidi(64, 3000))});
    for (int press = 0; press < 3; ++press) {
        const auto start = Clock::now();
        NextSong();
        EXPECT_LT(Clock::now() - start, 200ms) << "press " << press;
        ASSERT_TRUE(PollUntil([&] { return PlayerPids().size() == static_cast<size_t>(press + 1); }));
    }
    const std::vector<pid_t> pids = PlayerPids();
    // The main loop reaps and kills the players that were stopped.
    const auto stopped = [&] {
        // One pass of GLib's default main context, without blocking when nothing is ready.
        // PollUntil itself runs just the idle step, so without this call the work left to the main
        // loop would not be done.
        g_main_context_iteration(nullptr, FALSE);
        return Gone(pids[0]) && Gone(pids[1]);
    };
    EXPECT_TRUE(PollUntil(stopped, 1500ms)) << "the stopped players outlive their grace";
    EXPECT_FALSE(Gone(pids[2])) << "the song now playing goes on";
    EXPECT_TRUE(KPLMusicPlaying());

    const auto start = Clock::now();
    DisposeSongs();
    ExitSound();
    EXPECT_LT(Clock::now() - start, 1s) << "the end of the run waits for the player";
    // Stricter than Gone: a zombie still has its /proc entry, so the players must have been reaped
    // as well as killed.
    for (pid_t pid : pids)
        EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid))) << pid << " is left behind";
}

TEST_F(Music, PlayerRecordsCarryTheMusicOptions)
{
    CPlayer p;
    p.IPlayer("Ann");
    p.fMusicFollowsFocus = 0;
    p.fUseExtMIDIPlayer = 1;
    SetText(p.fMidiCmdLine, "/usr/bin/timidity -Os");
    UseMusicOptions(p);
    EXPECT_EQ(gMusicFollowsFocus, 0);
    EXPECT_EQ(gUseExtMIDIPlayer, 1);
    EXPECT_STREQ(gMidiCmdLine.data(), "/usr/bin/timidity -Os");

    CPlayer back;
    // Turned over so that the 1 in `back` comes from the current option and not from what `p`
    // held.
    gMusicFollowsFocus = 1;
    StoreMusicOptions(back);
    EXPECT_EQ(back.fMusicFollowsFocus, 1);
    EXPECT_EQ(back.fUseExtMIDIPlayer, 1);
    EXPECT_STREQ(back.fMidiCmdLine.data(), "/usr/bin/timidity -Os");
}

TEST_F(Music, SongsAndSoundsAreReleasedBeforeTheMixerCloses)
{
    ASSERT_TRUE(OpenMixer()) << SDL_GetError();
    ThreeSongs();
    NextSong();
    KPLMusic preview;
    ASSERT_TRUE(preview.Load(gPlayer->fSongNames[1].data(), nullptr));
    PlayCachedSound(kDrop);
    ASSERT_EQ(gSoundCache.Count(), 1);
    TAVExitSound();
    EXPECT_FALSE(preview.IsLoaded()) << "every loaded song went before the close";
    EXPECT_EQ(gSoundCache.Count(), 0) << "the cached sounds went before the close";
    EXPECT_FALSE(KPLMusicPlaying());
    NextSong();
    EXPECT_EQ(gMovieInProgress, 0) << "nothing reaches a closed mixer";
}

TEST_F(Music, TheMusicFolderListsItsMidiFiles)
{
    std::filesystem::create_directories(MusicDir());
    // Two of the four count: the match on ".mid" is case-sensitive, so "Tune.MID" is passed over
    // along with the text file.
    for (const char *name : {"song.mid", "song.midi", "notes.txt", "Tune.MID"})
        audiofiles::WriteFile(MusicDir() / name, "x");
    InitMusic();
    EXPECT_EQ(gCouldntFindMusicFolder, 1) << "start-up reads no folder";
    EXPECT_EQ(gNumberOfSongs, 0);
    ASSERT_TRUE(ScanMusicDirectory((MusicDir().string() + "/").c_str(), false));
    ASSERT_EQ(gNumberOfSongs, 2);
    const std::string dir = MusicDir().string() + "/";
    std::vector<std::string> found{gSongArray[0], gSongArray[1]};
    // A directory is read in no fixed order, so the paths are sorted for the comparison; further
    // down the name is compared with gSongArray[1] for the same reason.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{dir + "song.mid", dir + "song.midi"}));
    EXPECT_EQ(gIsOnCD[0], 0);

    FillPlayersSongList();
    EXPECT_EQ(gPlayer->fNumSongs, 2);
    EXPECT_EQ(gPlayer->fPlaylistLength, 2);
    EXPECT_EQ(gPlayer->fPlaylist[1], 1);
    EXPECT_EQ(std::string(gPlayer->fSongNames[1].data()), gSongArray[1]);

    DisposeMusicStuff();
    CaptureLog log;
    EXPECT_FALSE(ScanMusicDirectory("/no/such/dir/", false));
    EXPECT_TRUE(log.Has("Could not open directory /no/such/dir/."));
    EXPECT_EQ(gNumberOfSongs, 0);
}

TEST_F(Music, AtMostAHundredSongsAreListedAndCDDuplicatesGo)
{
    std::filesystem::create_directories(MusicDir());
    for (int i = 0; i < 105; ++i)
        audiofiles::WriteFile(MusicDir() / ("s" + std::to_string(i) + ".mid"), "x");
    ASSERT_TRUE(ScanMusicDirectory((MusicDir().string() + "/").c_str(), false));
    EXPECT_EQ(gNumberOfSongs, 100);

    DisposeMusicStuff();
    gSongArray[0] = "/home/a/one.mid";
    gSongArray[1] = "two.mid";
    gSongArray[2] = "one.mid";
    gSongArray[3] = "one.mid";
    gIsOnCD = {0, 1, 1, 1};
    gNumberOfSongs = 4;
    // The local song's file name matches the CD's "one.mid", so one of the two CD copies goes: 4 -
    // 1 = 3. The rest stay in order and the freed last slot is emptied.
    DropDuplicatedCDSongs();
    ASSERT_EQ(gNumberOfSongs, 3);
    EXPECT_EQ(gSongArray[1], "two.mid");
    EXPECT_EQ(gSongArray[2], "one.mid") << "one CD duplicate per local song";
    EXPECT_EQ(gSongArray[3], "");
}

TEST_F(Music, SongRowsShowTheFileNameUpToMid)
{
    struct Case {
        const char *stored;
        bool onCD;
        const char *row;
    };
    // The name is cut at ".mid", which takes the last letter of ".midi" too. Other endings stay,
    // and a CD song shows its stored name whole.
    for (const Case c : {Case{"/m/Blue Danube.mid", false, "Blue Danube"}, Case{"/m/x.midi", false, "x"},
                         Case{"/m/song.ogg", false, "song.ogg"}, Case{"cd/tune.mid", true, "cd/tune.mid"},
                         Case{"plain", false, "plain"}})
        EXPECT_EQ(SongRowText(c.stored, c.onCD), c.row) << c.stored;
}

TEST_F(Music, PlaylistEditsOnTheShownRows)
{
    // Just the first unbroken run is taken: 5 does not follow 3, so it is left out.
    EXPECT_EQ(MusicRowsToRemove({2, 3, 5}), (std::vector<int>{2, 3}));
    EXPECT_EQ(MusicRowsToRemove({0}), (std::vector<int>{0}));
    EXPECT_TRUE(MusicRowsToRemove({}).empty());

    SetSongs({"/m/a.mid", "/m/b.mid"});
    gSongArray[0] = "/m/b.mid";
    gSongArray[1] = "/cd/c.mid";
    gIsOnCD = {0, 1};
    gNumberOfSongs = 2;
    // "b" is already song 1 of the player and is not added twice; "c" is known only from the
    // available songs and becomes song 2; "a" is song 0.
    MusicStorePlaylist(*gPlayer, {"b", "c", "a", "nowhere"});
    CPlayer &p = *gPlayer;
    EXPECT_EQ(p.fPlaylistLength, 4);
    EXPECT_EQ(p.fNumSongs, 3) << "the available song that was missing is added";
    EXPECT_STREQ(p.fSongNames[2].data(), "/cd/c.mid");
    EXPECT_EQ(p.fSongOnCD[2], 1);
    EXPECT_EQ(p.fPlaylist[0], 1);
    EXPECT_EQ(p.fPlaylist[1], 2);
    EXPECT_EQ(p.fPlaylist[2], 0);
    EXPECT_EQ(p.fPlaylist[3], -1) << "a row naming no song keeps its entry";
    EXPECT_GE(gCurrentSong, 0);
    EXPECT_LT(gCurrentSong, 4);

    ASSERT_TRUE(MusicFindRowSong(p, "b"));
    EXPECT_EQ(MusicFindRowSong(p, "b")->stored, "/m/b.mid");
    ASSERT_TRUE(MusicFindRowSong(p, "/cd/c.mid")) << "a CD song's row is its stored name";
    EXPECT_TRUE(MusicFindRowSong(p, "/cd/c.mid")->onCD);
    EXPECT_FALSE(MusicFindRowSong(p, "nowhere"));

    MusicStorePlaylist(p, {});
    EXPECT_EQ(p.fPlaylistLength, 0);
    EXPECT_EQ(gCurrentSong, -1);
}

TEST_F(Music, SongsReachTheOutput)
{
    const bool withOgg = audiofiles::WriteOggTone(MusicDir() / "tone.ogg", 880, 1);
    SetSongs({Song("tone.wav", audiofiles::ToneWav(660, 1, 6000)), (MusicDir() / "tone.ogg").string(),
              Song("note.mid", audiofiles::OneNoteMidi(69, 600))});
    struct Case {
        int32_t position;
        double hz; // 0: any sound
    };
    const Case cases[] = {{0, 660}, {1, 880}, {2, 0}};
    for (const Case &c : cases) {
        if (c.position == 1 && !withOgg)
            continue;
        ASSERT_TRUE(OpenMixer(true)) << SDL_GetError();
        gCurrentSong = c.position - 1;
        NextSong();
        ASSERT_EQ(gMovieInProgress, 1) << "song " << c.position;
        std::this_thread::sleep_for(500ms);
        const std::vector<int16_t> heard = Heard();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (c.hz > 0) {
            // The song's pitch is weighed against one 1.37 times higher, 904.2 Hz for 660, which
            // is no harmonic of it. The fixed floor below keeps near silence from passing on the
            // ratio alone.
            EXPECT_GT(audiofiles::ToneLevel(heard, c.hz), 10 * audiofiles::ToneLevel(heard, c.hz * 1.37))
                << "song " << c.position;
            EXPECT_GT(audiofiles::ToneLevel(heard, c.hz), 200) << "song " << c.position;
        } else {
            EXPECT_GT(audiofiles::PeakOf(heard), 500) << "the MIDI song is silent: no instruments?";
        }
    }
}

} // namespace
