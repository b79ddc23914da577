/*
 * Crashes a child process in several ways and compares its exit status and error output with the
 * expected crash report. Crash() joins both into one string, so a single comparison covers them.
 * Aborts have a fixed text, while segmentation faults carry a stack dump whose addresses vary, so
 * those tests compare the start and end exactly and match the middle with a pattern.
 */
#include <signal.h>
#include <sys/mman.h>

#include <gtest/gtest.h>

#include <regex>

#include "ChildProcess.h"
#include "vexa_config.h"
#include "vexa_signals.h"

namespace {

// Recurses until the stack runs out; the frames cannot be folded away.
int Overflow(int depth)
{
    // The volatile writes, and the addition after the recursive call, keep every frame in use, so
    // the call cannot be turned into a loop.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth < 0)
        return frame[0];
    return Overflow(depth + 1) + frame[0];
}

std::string Crash(const char *how)
{
    std::string kind = how;
    ChildResult r = RunInChild([&] {
        // Must come before the crash, as it installs the reporting under test.
        vexa_initsignals();
        if (kind == "abort")
            std::abort();
        if (kind == "raise-abrt")
            raise(SIGABRT);
        if (kind == "raise-segv")
            raise(SIGSEGV);
        if (kind == "protected") {
            // A page without any access rights makes the write below fault at a valid mapping.
            void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int *>(page) = 1;
        }
        // Here the ordinary stack is used up when the fault arrives, and the report must still
        // come out.
        if (kind == "overflow")
            return Overflow(0);
        return 0;
    });
    return std::to_string(r.exitCode) + "|" + r.err;
}

const std::string kBuildLine = std::string(vexa_versiontext) + "Built with glibc-2.1\n";

} // namespace

TEST(CrashReport, AbortIsReportedAndEndsWithStatusSix)
{
    const std::string expected = std::string("6|\n") + "BUG!  Assertion failed, cleaning up.\n" + kBuildLine +
                                 "Please send the text of the failed assertion,\n"
                                 "along with the contents of autosave to: " +
                                 vexa_supportaddress + "\n";
    for (const char *how : {"abort", "raise-abrt"})
        EXPECT_EQ(Crash(how), expected) << how;
}

TEST(CrashReport, SegmentationFaultsIncludingStackOverflowDumpTheStack)
{
    const std::string head = std::string("255|\n") + "BUG! (Segmentation Fault)  Going down hard...\n" +
                             kBuildLine + "Stack dump:\n{\n";
    const std::string tail = std::string("}\nPlease send a full bug report,\n") +
                             "along with the contents of autosave to: " + vexa_supportaddress + "\n";
    // From 1 to 32 lines, each a tab and a hexadecimal address.
    const std::regex frames("(\t0x[0-9a-f]+\n){1,32}");
    for (const char *how : {"raise-segv", "protected", "overflow"}) {
        std::string report = Crash(how);
        ASSERT_TRUE(report.starts_with(head)) << how << ": " << report;
        ASSERT_TRUE(report.ends_with(tail)) << how << ": " << report;
        std::string dump = report.substr(head.size(), report.size() - head.size() - tail.size());
        EXPECT_TRUE(std::regex_match(dump, frames)) << how << ": " << dump;
    }
}

TEST(CrashReport, SupportAddressIsSet)
{
    EXPECT_NE(std::string(vexa_supportaddress).find('@'), std::string::npos);
}
