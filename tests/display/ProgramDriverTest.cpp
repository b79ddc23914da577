// The program driver itself: a test that cannot reach its X server fails at
// once instead of waiting on a connection it does not have.
#include <gtest/gtest-spi.h>

#include "ProgramDriver.h"

namespace {

using namespace programdriver;

TEST(ProgramDriver, NoXServerFailsTheTestAndStartsNothing)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(
        {
            Program program(":none", "/nonexistent/home", "/nonexistent/data");
            EXPECT_FALSE(program.Connected());
            EXPECT_FALSE(program.WaitForWindow());
            EXPECT_FALSE(program.HasWindow());
            EXPECT_EQ(program.WindowNamed("TAV Patience"), 0u);
            EXPECT_FALSE(program.Running());
            EXPECT_EQ(program.Pid(), -1);
            EXPECT_EQ(program.Grab().pixels.size(), 0u);
        },
        "cannot connect to the X server");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

} // namespace
