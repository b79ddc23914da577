/*
 * Exercises small helpers for error codes, debug output, input state, the screen, the random seed,
 * leaving the program and the frame clock. Several of them work on global variables, so the tests
 * set these directly, call the helper and put the value back. The clock tests mostly install a
 * KPLTestClock, which moves only when it is read or advanced, so their numbers are exact; the last
 * one returns to real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "CapturePrint.h"
#include "KPLUtilities.h"

namespace {

// Sets the debug flag for one scope. The old value is saved in the initializer, before the body
// overwrites it, and comes back even when a failed assertion leaves the test early.
class DebugSwitch {
public:
    explicit DebugSwitch(int16_t on) : saved_(bDebugMessages) { bDebugMessages = on; }
    ~DebugSwitch() { bDebugMessages = saved_; }

private:
    int16_t saved_;
};

} // namespace

TEST(ErrorCode, OnlyTheFirstNonZeroCodeIsKept)
{
    struct Case {
        std::vector<int32_t> codes;
        int32_t kept;
        std::string debug; // printed with debug messages on
    };
    // Zero neither sets nor clears a code, and a code that comes after the first one is not
    // printed either. In the last case 5 is kept like any other code but without a message, so
    // only the negative codes here are announced.
    const std::vector<Case> cases = {
        {{0}, 0, ""},
        {{-108, -38}, -108, "ErrorCode -108 set.\n"},
        {{0, -38}, -38, "ErrorCode -38 set.\n"},
        {{-61, 0, -108}, -61, "ErrorCode -61 set.\n"},
        {{5, -1}, 5, ""},
    };
    DebugSwitch on(1);
    for (const Case &c : cases) {
        CapturePrint print;
        gErrorCode = 0;
        for (int32_t code : c.codes)
            SetErrorCode(code);
        EXPECT_EQ(gErrorCode, c.kept);
        EXPECT_EQ(print.Text(), c.debug);
    }
    gErrorCode = 0;
}

TEST(DebugOutput, PrintsOnlyWhenSwitchedOn)
{
    // -2 shows that any value other than 0 switches the output on, not just 1.
    for (int16_t flag : {0, 1, -2}) {
        DebugSwitch debug(flag);
        CapturePrint print;
        VDebugStr("pile %d of %s", 7, "eight");
        EXPECT_EQ(print.Text(), flag ? "pile 7 of eight\n" : "") << flag;
    }
}

TEST(InputState, KeysAndButtons)
{
    struct Case {
        uint8_t pressed;
        int16_t key;
        bool down;
    };
    // The key must be compared in full width: cut to 8 bits, 0x120 would match 0x20, -1 would
    // match 0xFF and 256 would match 0. With no key pressed the stored value is 0, so asking for
    // key 0 gives true.
    const Case cases[] = {
        {'A', 'A', true}, {'A', 'B', false}, {0x20, 0x120, false}, {0x41, 0x141, false},
        {0xFF, 255, true}, {0xFF, -1, false}, {0, 0, true}, {0, 256, false},
    };
    for (const Case &c : cases) {
        gCurrentKeyPressed = c.pressed;
        EXPECT_EQ(IsKeyDown(c.key), c.down) << int(c.pressed) << " " << c.key;
    }
    gCurrentKeyPressed = 0;

    for (uint8_t held : {0, 1}) {
        gIsMouseDown = held;
        EXPECT_EQ(IsButtonStillDown(), held != 0);
        // Stays false even while the button is held, unlike IsButtonStillDown.
        EXPECT_FALSE(IsButtonDown());
    }
    gIsMouseDown = 0;
}

TEST(AppData, NothingIsEverFound)
{
    int dummy = 0;
    // Pointer and size start with other values, so the test sees that the function really writes
    // null and 0.
    void *data = &dummy;
    int32_t size = 99;
    GetAppData(0x54455854, 128, &data, &size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
}

TEST(Screen, WithoutADisplayTheRectangleIsEmptyAndBeepIsSilent)
{
    KPLRect rect{1, 2, 3, 4};
    GetMainScreen(&rect);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, 0);
    EXPECT_EQ(rect.right, 0);
    Beep();
}

TEST(RandSeed, IsTheCurrentTime)
{
    // The time is taken on both sides because the second may change during the call.
    auto before = static_cast<uint32_t>(std::time(nullptr));
    uint32_t seed = GetRandSeed();
    auto after = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, after);
}

TEST(ExitToShell, EndsWithStatusOneRunningExitHandlers)
{
    // Runs the block in a child process, so the exit does not end the test program. The text on
    // stderr proves a normal exit: _exit or abort would skip the handler.
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("exit handler ran", stderr); });
            ExitToShell();
        },
        ::testing::ExitedWithCode(1), "exit handler ran");
}

TEST(FrameClock, TestClockStepsOnEveryRead)
{
    // Each read returns the time and then adds the step: 100, 105, and the clock stands at 110.
    // Advance makes it 1110, which Now shows without stepping. The next read leaves it at 1115,
    // where it stays once the step is 0.
    KPLTestClock clock(100, 5);
    EXPECT_EQ(GetFrameCounter(), 100u);
    EXPECT_EQ(GetFrameCounter(), 105u);
    clock.Advance(1000);
    EXPECT_EQ(clock.Now(), 1110u);
    EXPECT_EQ(GetFrameCounter(), 1110u);
    clock.SetStep(0);
    EXPECT_EQ(GetFrameCounter(), 1115u);
    EXPECT_EQ(GetFrameCounter(), 1115u);
}

TEST(FrameClock, WaitsMeasureBySubtractionAcrossTheWrap)
{
    // A wait of 100 ms read in steps of 7 ms takes the same number of reads
    // wherever the clock stands, also where it wraps to 0.
    for (uint32_t start : {0u, 0x7FFFFFFFu, 0xFFFFFFC0u, 0xFFFFFFFFu}) {
        KPLTestClock clock(start, 7);
        uint32_t begin = GetFrameCounter();
        int reads = 0;
        // The differences are 7, 14 and so on up to 98, which makes 14 reads below 100; the next
        // gives 105 and ends the loop. Unsigned subtraction keeps this true when the clock wraps
        // on the way. The limit of 1000 ends the loop should the clock not move.
        while (GetFrameCounter() - begin < 100 && reads < 1000)
            ++reads;
        EXPECT_EQ(reads, 14) << std::hex << start;
    }
}

TEST(FrameClock, ReplaceableAndRestored)
{
    SetFrameClock([] { return 424242u; });
    EXPECT_EQ(GetFrameCounter(), 424242u);
    // An empty function brings back the toolkit clock.
    SetFrameClock({});
    {
        KPLTestClock clock(7, 0);
        EXPECT_EQ(GetFrameCounter(), 7u);
    }
    // The toolkit clock again: it follows real time.
    uint32_t first = GetFrameCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint32_t elapsed = GetFrameCounter() - first;
    // The lower limit is a little under the 30 ms slept to allow for rounding, and the upper one
    // is wide so that a busy machine does not fail the test.
    EXPECT_GE(elapsed, 25u);
    EXPECT_LT(elapsed, 5000u);
}
