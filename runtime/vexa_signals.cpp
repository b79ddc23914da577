#include "vexa_signals.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "vexa_config.h"

#ifndef TAV_SUPPORT_ADDRESS
#error "TAV_SUPPORT_ADDRESS names the address that crash reports ask for"
#endif

const char vexa_supportaddress[] = TAV_SUPPORT_ADDRESS;

// Everything below runs in signal context: only write(2), _exit(2) and the
// stack walk, which was loaded before the first crash could happen.
namespace {

constexpr int kMaxFrames = 32;
constexpr size_t kAltStackSize = 64 * 1024;

volatile sig_atomic_t sInHandler = 0;
alignas(16) char sAltStack[kAltStackSize];

void Put(const char *text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    while (length > 0) {
        ssize_t written = write(STDERR_FILENO, text, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void PutNumber(unsigned value)
{
    char digits[16];
    char *p = digits + sizeof digits;
    *--p = '\0';
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    Put(p);
}

// As printf's %p: 0x and lower-case hex digits, "(nil)" for null.
void PutPointer(const void *pointer)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
    if (!value) {
        Put("(nil)");
        return;
    }
    char digits[2 + 2 * sizeof value + 1];
    char *p = digits + sizeof digits;
    *--p = '\0';
    while (value) {
        *--p = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    }
    *--p = 'x';
    *--p = '0';
    Put(p);
}

void PutBuildLine()
{
    Put(vexa_versiontext);
    Put("Built with glibc-");
    PutNumber(kVexaGlibcMajor);
    Put(".");
    PutNumber(kVexaGlibcMinor);
    Put("\n");
}

} // namespace

void vexa_signalhandler(int signal)
{
    if (sInHandler) {
        // A crash while reporting one.
        if (signal == SIGABRT)
            Put("Failed assertion in cleanup -- aborting\n");
        _exit(255);
    }
    sInHandler = 1;
    Put("\n");

    if (signal == SIGABRT) {
        Put("BUG!  Assertion failed, cleaning up.\n");
        PutBuildLine();
        Put("Please send the text of the failed assertion,\nalong with the contents of autosave to: ");
        Put(vexa_supportaddress);
        Put("\n");
        // exit() is not safe in a signal handler: its exit handlers may be
        // what crashed.
        _exit(6);
    }

    Put("BUG! (Segmentation Fault)  Going down hard...\n");
    PutBuildLine();
    Put("Stack dump:\n");
    Put("{\n");
    void *frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    for (int i = 0; i < count; ++i) {
        Put("\t");
        PutPointer(frames[i]);
        Put("\n");
    }
    Put("}\n");
    Put("Please send a full bug report,\nalong with the contents of autosave to: ");
    Put(vexa_supportaddress);
    Put("\n");
    _exit(255);
}

namespace {

void FirstStackWalk()
{
    void *frames[2];
    backtrace(frames, 2);
}

// The first stack walk loads the unwinder, which allocates, so it is done
// at start rather than in the handler. It runs beside start-up, and the
// program's end waits for it: a static program whose unwind tables went to
// the unwinder's registry (see vexa_unwindtables.cpp) sorts them all on that
// walk, and its end takes them away. A forked child has no such thread and
// does not wait.
std::thread *sWalk = nullptr;
pid_t sWalkOwner = 0;

void AwaitFirstStackWalk()
{
    if (sWalk && getpid() == sWalkOwner && sWalk->joinable())
        sWalk->join();
}

void StartFirstStackWalk()
{
    if (sWalk)
        return;
    try {
        // Never deleted: a child that inherited it must not meet its destructor.
        sWalk = new std::thread(FirstStackWalk);
        sWalkOwner = getpid();
    } catch (const std::system_error &) {
        FirstStackWalk();
        return;
    }
    // Exit handlers run last-registered first, so this one runs before the
    // end of the program unregisters its unwind tables.
    if (std::atexit(AwaitFirstStackWalk) != 0)
        AwaitFirstStackWalk();
}

} // namespace

void vexa_initsignals()
{
    StartFirstStackWalk();

    stack_t stack{};
    stack.ss_sp = sAltStack;
    stack.ss_size = sizeof sAltStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_handler = vexa_signalhandler;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER lets a crash inside the report reach the handler again.
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigaction(SIGABRT, &action, nullptr);
    sigaction(SIGSEGV, &action, nullptr);
    // Under a file size limit a write past it then fails, which the store
    // reports, where the signal would end the program and lose the play.
    signal(SIGXFSZ, SIG_IGN);
}
