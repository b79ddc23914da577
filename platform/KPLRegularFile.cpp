#include "KPLRegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

void Say(KPLFileCheck *why, KPLFileCheck what)
{
    if (why)
        *why = what;
}

} // namespace

KPLFilePtr KPLOpenRegularFile(const char *path, uint64_t maxBytes, KPLFileCheck *why, uint64_t *size)
{
    Say(why, KPLFileCheck::kCannotOpen);
    if (!path)
        return nullptr;
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    KPLFileCheck found = KPLFileCheck::kOk;
    if (::fstat(fd, &info) != 0)
        found = KPLFileCheck::kCannotOpen;
    else if (!S_ISREG(info.st_mode))
        found = KPLFileCheck::kNotAFile;
    else if (static_cast<uint64_t>(info.st_size) > maxBytes)
        found = KPLFileCheck::kTooLarge;
    const int flags = found == KPLFileCheck::kOk ? ::fcntl(fd, F_GETFL) : -1;
    std::FILE *file = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        ::close(fd);
        Say(why, found == KPLFileCheck::kOk ? KPLFileCheck::kCannotOpen : found);
        return nullptr;
    }
    Say(why, KPLFileCheck::kOk);
    if (size)
        *size = static_cast<uint64_t>(info.st_size);
    return KPLFilePtr(file);
}

KPLFileCheck KPLReadRegularFile(const char *path, uint64_t maxBytes, std::string *bytes)
{
    KPLFileCheck why = KPLFileCheck::kOk;
    uint64_t size = 0;
    const KPLFilePtr file = KPLOpenRegularFile(path, maxBytes, &why, &size);
    if (!file)
        return why;
    std::string read;
    read.resize(static_cast<size_t>(size));
    size_t got = std::fread(read.data(), 1, read.size(), file.get());
    if (got < read.size()) {
        if (std::ferror(file.get()))
            return KPLFileCheck::kReadFailed;
        read.resize(got); // cut short since it was measured
    }
    // Whatever was added since it was measured, up to the limit.
    char more[4096];
    while ((got = std::fread(more, 1, sizeof more, file.get())) > 0) {
        if (read.size() + got > maxBytes)
            return KPLFileCheck::kTooLarge;
        read.append(more, got);
    }
    if (std::ferror(file.get()))
        return KPLFileCheck::kReadFailed;
    *bytes = std::move(read);
    return KPLFileCheck::kOk;
}
