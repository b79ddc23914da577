// The real program makes sound: SDL's disk audio driver writes what its
// mixer plays to a file, from the start-up to the first dealt table. Songs
// and sounds that are no sound files (a directory, a FIFO, an endless
// device) are skipped without a hang, and an end signal still ends it.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AudioFiles.h"
#include "ProgramDriver.h"
#include "StoreReader.h"

namespace {

using namespace programdriver;
using namespace std::chrono_literals;

class ProgramSound : public SmallScreenProgramTest {
protected:
    // The program with the player's playlist set to `songs`, music and
    // sound on (a first run makes the store); what it prints goes to Output().
    std::unique_ptr<Program> StartWithSongs(const std::vector<std::string> &songs)
    {
        {
            Program first(server->Name(), dir, GetParam());
            EXPECT_TRUE(first.WaitForWindow());
            first.PressCloseBox();
            EXPECT_EQ(first.WaitForExit(10s), std::optional<int>(0));
        }
        EditStoredPlayer(StorePath(dir.Home()), [&](CPlayer &player) {
            player.fSoundOn = 1;
            player.fMusicOn = 1;
            for (size_t i = 0; i < songs.size(); ++i) {
                player.fSongNames[i].fill(0);
                songs[i].copy(player.fSongNames[i].data(), player.fSongNames[i].size() - 1);
                player.fSongOnCD[i] = 0;
                player.fPlaylist[i] = static_cast<int16_t>(i);
            }
            player.fNumSongs = player.fPlaylistLength = static_cast<int16_t>(songs.size());
        });
        Command command = BuiltProgram(GetParam());
        command.output = Output();
        return std::make_unique<Program>(server->Name(), dir.Home(), dir.Data(), command);
    }
    std::string Output() const { return dir.Home() + "/output.txt"; }
    std::string Song(const std::string &name) const { return dir.Home() + "/" + name; }
    // The game's sounds, with `name` a FIFO in place of its file.
    void SoundIsAFifo(const std::string &name)
    {
        const fs::path sounds = dir.Data() + "/sounds";
        fs::remove(sounds);
        fs::create_directories(sounds);
        for (const auto &entry : fs::directory_iterator(fs::path(TAV_BIN_DIR) / "sounds"))
            if (entry.path().filename() != name)
                fs::create_symlink(entry.path(), sounds / entry.path().filename());
        mkfifo((sounds / name).c_str(), 0600);
    }
    static bool Dealt(Program &program)
    {
        TableLook dealt;
        return program.WaitForTable(400, HasCards, &dealt);
    }
};

TEST_P(ProgramSound, TheFirstDealIsHeard)
{
    const std::string heard = dir.Home() + "/heard.raw";
    Program program(server->Name(), dir, GetParam(), {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", heard}});
    ASSERT_TRUE(program.WaitForWindow());
    TableLook dealt;
    ASSERT_TRUE(program.WaitForTable(400, HasCards, &dealt));
    // A second of output is more than the shuffle and the greeting need.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(heard) && fs::file_size(heard) > 22050 * 4; }, 10s))
        << "the program wrote no sound output";
    WaitFor([&] { return audiofiles::PeakOf(audiofiles::ReadDiskAudio(heard)) > 1000; }, 3s);
    EXPECT_GT(audiofiles::PeakOf(audiofiles::ReadDiskAudio(heard)), 1000) << "the output is silent";
}

TEST_P(ProgramSound, SongsThatAreNoSongFilesAreSkippedByTheNextSongKey)
{
    fs::create_directories(Song("dir.mid"));
    fs::create_directories(Song("d.mod"));
    mkfifo(Song("fifo.mid").c_str(), 0600);
    fs::create_symlink("/dev/zero", Song("endless.mod"));
    audiofiles::WriteFile(Song("tone.wav"), audiofiles::ToneWav(440, 5));
    auto program = StartWithSongs({Song("dir.mid"), Song("d.mod"), Song("fifo.mid"), Song("endless.mod"),
                                   Song("tone.wav")});
    ASSERT_TRUE(program->WaitForWindow());
    ASSERT_TRUE(Dealt(*program));
    program->PointAtTable();
    for (int press = 0; press < 5; ++press) {
        program->Xdotool("key m");
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(program->Running()) << "the program ended at press " << press + 1;
    }
    program->PressCloseBox();
    EXPECT_EQ(program->WaitForExit(10s), std::optional<int>(0)) << "the window no longer answers";
    std::ifstream in(Output());
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Which of them a press reaches depends on how the presses fall against
    // the songs skipped before; the loader's own cases are checked one by one
    // headless. Here: songs were tried and each refused as no regular file.
    size_t skipped = 0, refused = 0;
    for (size_t at = printed.find("SDL_error"); at != std::string::npos; at = printed.find("SDL_error", at + 1)) {
        ++skipped;
        const size_t end = printed.find('\n', at);
        if (printed.substr(at, end - at).find("not a regular file") != std::string::npos)
            ++refused;
    }
    EXPECT_GE(skipped, 2u) << printed;
    EXPECT_EQ(refused, skipped) << printed;
}

// A FIFO among the sounds, or as a song, used to hold the program in its
// open; nothing waits there now, and an end signal arriving then ends the
// program at once, as after Quit.
TEST_P(ProgramSound, AnEndSignalDuringALoadEndsTheProgramWithinASecond)
{
    SoundIsAFifo("shuffle.wav");
    mkfifo(Song("fifo.mid").c_str(), 0600);
    struct Case {
        const char *what;
        bool nextSong;
    };
    for (const Case c : {Case{"a FIFO among the sounds", false}, Case{"a FIFO as the next song", true}}) {
        auto program = StartWithSongs({Song("fifo.mid")});
        // Held in its load, the program would show no deal.
        EXPECT_TRUE(program->WaitForWindow() && Dealt(*program)) << c.what;
        if (c.nextSong) {
            program->PointAtTable();
            program->Xdotool("key m");
        }
        program->Signal(SIGTERM);
        EXPECT_EQ(program->WaitForExit(1s), std::optional<int>(0)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramSound, ::testing::ValuesIn(Deliverables()), DeliverableName);

} // namespace
