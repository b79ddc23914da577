/*
 * Opens a file without blocking, checks the open descriptor and hands it over as an ordinary
 * blocking stream.
 */
#include "vexa_regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Say(vexa_filecheck *why, vexa_filecheck what)
{
    if (why)
        *why = what;
}

} // namespace

std::FILE *vexa_openregularfile(const char *path, uint64_t maxBytes, vexa_filecheck *why, uint64_t *size)
{
    // Set up front to cover both a null path and a failed open.
    Say(why, vexa_filecheck::kCannotOpen);
    if (!path)
        return nullptr;
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    vexa_filecheck found = vexa_filecheck::kOk;
    if (::fstat(fd, &info) != 0)
        found = vexa_filecheck::kCannotOpen;
    else if (!S_ISREG(info.st_mode))
        found = vexa_filecheck::kNotAFile;
    else if (static_cast<uint64_t>(info.st_size) > maxBytes)
        found = vexa_filecheck::kTooLarge;
    // A failed check yields -1, which skips fdopen and leads into the shared cleanup. On success
    // O_NONBLOCK is cleared again.
    const int flags = found == vexa_filecheck::kOk ? ::fcntl(fd, F_GETFL) : -1;
    std::FILE *file = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "rb") : nullptr;
    // Without a stream the descriptor is still owned here; after fdopen succeeds, fclose on the
    // stream closes it.
    if (!file) {
        ::close(fd);
        Say(why, found == vexa_filecheck::kOk ? vexa_filecheck::kCannotOpen : found);
        return nullptr;
    }
    Say(why, vexa_filecheck::kOk);
    if (size)
        *size = static_cast<uint64_t>(info.st_size);
    return file;
}
