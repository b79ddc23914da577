/*
 * Holds small services shared by the whole run: the first error code, the frame clock, random
 * numbers, input state and the beep. Time comes from a replaceable function, which lets
 * KPLTestClock drive code that waits on GetFrameCounter. Without a replacement the clock counts
 * from the set-up of this file's statics. With no display, GetMainScreen leaves an empty rectangle
 * and Beep does nothing.
 */
#include "KPLUtilities.h"

#include <cstdarg>
#include <cstdlib>
#include <ctime>

#include <gdk/gdk.h>
#include <glib.h>

#include "KPLLog.h"
#include "KPLRandom.h"

int32_t gErrorCode = 0;
int16_t bDebugMessages = 0;
uint8_t gIsMouseDown = 0;
uint8_t gCurrentKeyPressed = 0;

namespace {
KPLRandomGenerator sRandom;
std::function<uint32_t()> sFrameClock;
const gint64 sClockStart = g_get_monotonic_time();
} // namespace

void VDebugStr(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KPLLogV(KPLLogLevel::kDebug, format, args);
    va_end(args);
}

void SetErrorCode(int32_t code)
{
    // The first code wins: after -43 a later -39 is dropped until a caller puts gErrorCode back to
    // 0. Positive codes are kept but not logged.
    if (gErrorCode == 0 && code != 0) {
        gErrorCode = code;
        if (code < 0)
            VDebugStr("ErrorCode %d set.", code);
    }
}

void GetMainScreen(KPLRect *rect)
{
    *rect = KPLRect{};
    GdkDisplay *display = gdk_display_get_default();
    if (!display)
        return;
    GdkMonitor *monitor = gdk_display_get_primary_monitor(display);
    if (!monitor)
        monitor = gdk_display_get_monitor(display, 0);
    if (!monitor)
        return;
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    rect->bottom = static_cast<int16_t>(geometry.height);
    rect->right = static_cast<int16_t>(geometry.width);
}

uint32_t GetFrameCounter()
{
    if (sFrameClock)
        return sFrameClock();
    return static_cast<uint32_t>((g_get_monotonic_time() - sClockStart) / 1000);
}

void SetFrameClock(std::function<uint32_t()> clock)
{
    sFrameClock = std::move(clock);
}

KPLTestClock::KPLTestClock(uint32_t start, uint32_t step) : now_(start), step_(step)
{
    // Returns the time before the step, so start 0 and step 10 read as 0, 10, 20. The function
    // holds this, which is why the class cannot be copied and why the destructor must take it out.
    SetFrameClock([this] {
        uint32_t t = now_;
        now_ += step_;
        return t;
    });
}

KPLTestClock::~KPLTestClock()
{
    // Goes back to the monotonic clock, not to a clock that was set before this one.
    SetFrameClock({});
}

uint16_t GetRandom(uint16_t n)
{
    if (n == 0)
        return 0;
    return static_cast<uint16_t>((sRandom.Next() & 0xFFFF) % n);
}

void SetRandSeed(uint32_t seed)
{
    sRandom.Seed(seed);
}

uint32_t GetRandSeed()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

bool IsButtonDown()
{
    return false;
}

bool IsButtonStillDown()
{
    return gIsMouseDown != 0;
}

bool IsKeyDown(int16_t key)
{
    if (key < 0 || key > 255)
        return false;
    return gCurrentKeyPressed == key;
}

void GetAppData(uint32_t, int16_t, void **data, int32_t *size)
{
    *data = nullptr;
    *size = 0;
}

void Beep()
{
    if (GdkDisplay *display = gdk_display_get_default())
        gdk_display_beep(display);
}

void ExitToShell()
{
    std::exit(1);
}
