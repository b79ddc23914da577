// The program driver itself: a test that cannot reach its X server fails at
// once instead of waiting on a connection it does not have, and a server that
// slept through its end signal does not hold the test up.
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

// A child that takes SIGTERM as Xvfb does, noting it and sleeping on, and
// ends at the `needed`th one (never, with 0). Ready once it is returned.
pid_t Sleeper(int needed)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        static volatile sig_atomic_t seen = 0;
        signal(SIGTERM, [](int) { seen = seen + 1; });
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(2);
        while (needed == 0 || seen < needed)
            pause();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return started ? pid : -1;
}

TEST(ProgramDriver, AChildThatSleepsThroughItsEndSignalIsEndedAllTheSame)
{
    struct Case {
        const char *what;
        int needed;
        std::chrono::milliseconds limit;
        bool exits; // or is killed
    } cases[] = {
        {"asleep after the first signal", 2, 5s, true},
        {"deaf to the signal", 0, 300ms, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t child = Sleeper(c.needed);
        ASSERT_GT(child, 0);
        const auto start = std::chrono::steady_clock::now();
        const int status = EndChild(child, SIGTERM, c.limit);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        if (c.exits) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        }
        EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1) << "not reaped";
    }
}

} // namespace
