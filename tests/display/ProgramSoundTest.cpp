// The real program makes sound: SDL's disk audio driver writes what its
// mixer plays to a file, from the start-up to the first dealt table.
#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "AudioFiles.h"
#include "ProgramDriver.h"

namespace {

using namespace programdriver;
using namespace std::chrono_literals;

using ProgramSound = SmallScreenProgramTest;

TEST_F(ProgramSound, TheFirstDealIsHeard)
{
    const std::string heard = dir.Home() + "/heard.raw";
    Program program(server->Name(), dir, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", heard}});
    ASSERT_TRUE(program.WaitForWindow());
    TableLook dealt;
    ASSERT_TRUE(program.WaitForTable(400, [](const TableLook &look) { return look.white > 0.03; }, &dealt));
    // A second of output is more than the shuffle and the greeting need.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(heard) && fs::file_size(heard) > 22050 * 4; }, 10s))
        << "the program wrote no sound output";
    WaitFor([&] { return audiofiles::PeakOf(audiofiles::ReadDiskAudio(heard)) > 1000; }, 3s);
    EXPECT_GT(audiofiles::PeakOf(audiofiles::ReadDiskAudio(heard)), 1000) << "the output is silent";
}

} // namespace
