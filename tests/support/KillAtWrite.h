#pragma once
// Work run in a child process that is killed with SIGKILL just before its
// n-th call that changes a file, as a crash or power cut would kill it there.
// The child is traced, so the moment is exact and every run repeatable.
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <functional>

namespace killatwrite {

// System calls after which the files may differ.
inline bool ChangesFiles(const user_regs_struct &regs)
{
    switch (regs.orig_rax) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_ftruncate:
    case SYS_truncate:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_fchmod:
        return true;
    case SYS_open:
        return (regs.rsi & (O_CREAT | O_TRUNC)) != 0;
    case SYS_openat:
        return (regs.rdx & (O_CREAT | O_TRUNC)) != 0;
    default:
        return false;
    }
}

enum class Outcome { Killed, Finished, Failed };

// Where the kill lands on the n-th call. Linux may end a write of several
// pages between two pages when SIGKILL comes: Torn lets a write of more than
// a page store its first page only, then kills.
enum class Kill { Before, Torn };

constexpr unsigned long long kPage = 4096;

// Runs `work` in a child and kills it as it is about to make its `nth`
// (1-based) file-changing call. Finished: the work ended first.
inline Outcome RunKilledAt(int nth, const std::function<void()> &work, Kill how = Kill::Before)
{
    const pid_t child = fork();
    if (child < 0)
        return Outcome::Failed;
    if (child == 0) {
        // Already traced (a debugger): nothing could be counted.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(126);
        raise(SIGSTOP);
        work();
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return Outcome::Failed;
    }
    int seen = 0;
    bool inCall = false;
    int pass = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void *>(static_cast<long>(pass))) != 0)
            break;
        pass = 0;
        if (waitpid(child, &status, 0) != child)
            break;
        if (WIFEXITED(status))
            return WEXITSTATUS(status) == 0 ? Outcome::Finished : Outcome::Failed;
        if (WIFSIGNALED(status))
            return Outcome::Failed;
        if (!WIFSTOPPED(status))
            continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status); // the child's own signals go on to it
            continue;
        }
        inCall = !inCall;
        if (!inCall)
            continue;
        user_regs_struct regs{};
        if (ptrace(PTRACE_GETREGS, child, nullptr, &regs) != 0)
            break;
        if (ChangesFiles(regs) && ++seen == nth) {
            const bool tear = how == Kill::Torn && (regs.orig_rax == SYS_write || regs.orig_rax == SYS_pwrite64) &&
                              regs.rdx > kPage;
            if (tear) {
                regs.rdx = kPage;
                if (ptrace(PTRACE_SETREGS, child, nullptr, &regs) != 0 ||
                    ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0 || waitpid(child, &status, 0) != child)
                    break;
            }
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return Outcome::Killed;
        }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return Outcome::Failed;
}

} // namespace killatwrite
