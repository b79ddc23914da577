#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Files named by the data directory or by the player are taken only when they
// are regular files of a bounded size. Opening a FIFO would wait for a writer,
// and a device or a huge (even sparse) file would be read until memory runs
// out; both freeze the window. Nothing here waits: the open does not block,
// and the kind and size are checked on the open file before any read.

enum class KPLFileCheck {
    kOk,
    kCannotOpen, // missing, no permission, ...
    kNotAFile,   // a directory, FIFO, socket or device
    kTooLarge,   // larger than the caller's limit
    kReadFailed,
};

struct KPLFileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using KPLFilePtr = std::unique_ptr<std::FILE, KPLFileCloser>;

// `path` opened for reading when it is a regular file of at most maxBytes,
// else null (and *why says which check failed). *size gets its size.
KPLFilePtr KPLOpenRegularFile(const char *path, uint64_t maxBytes, KPLFileCheck *why = nullptr,
                              uint64_t *size = nullptr);

// The whole of such a file in *bytes. A file that grows past maxBytes while
// it is read is refused as too large.
KPLFileCheck KPLReadRegularFile(const char *path, uint64_t maxBytes, std::string *bytes);
