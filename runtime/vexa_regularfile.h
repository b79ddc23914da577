#pragma once
#include <cstdint>
#include <cstdio>

// Files named by the data directory, by the player or by the user's profiles
// are taken only when they are regular files of a bounded size. Opening a
// FIFO would wait for a writer, and a device or a huge (even sparse) file
// would be read until memory runs out; both freeze the program. Nothing here
// waits: the open does not block, and the kind and size are checked on the
// open file before any read.

enum class vexa_filecheck {
    kOk,
    kCannotOpen, // missing, no permission, ...
    kNotAFile,   // a directory, FIFO, socket or device
    kTooLarge,   // larger than the caller's limit
    kReadFailed,
};

// `path` opened for reading ("rb") when it is a regular file of at most
// maxBytes, else null (and *why says which check failed). *size gets its size.
std::FILE *vexa_openregularfile(const char *path, uint64_t maxBytes, vexa_filecheck *why = nullptr,
                                uint64_t *size = nullptr);
