/*
 * Opens and reads size-limited regular files; the reader takes the measured size first, then picks
 * up later growth, and fills the caller's string only on success.
 */
#include "KPLRegularFile.h"

#include <utility>

KPLFilePtr KPLOpenRegularFile(const char *path, uint64_t maxBytes, KPLFileCheck *why, uint64_t *size)
{
    // The returned pointer owns the stream and closes it on every way out of the reader.
    return KPLFilePtr(vexa_openregularfile(path, maxBytes, why, size));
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
        // Tested before appending, so the string stays within maxBytes: 10 bytes read plus 5 more
        // fails a limit of 12.
        if (read.size() + got > maxBytes)
            return KPLFileCheck::kTooLarge;
        read.append(more, got);
    }
    if (std::ferror(file.get()))
        return KPLFileCheck::kReadFailed;
    *bytes = std::move(read);
    return KPLFileCheck::kOk;
}
