#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "vexa_regularfile.h"

// The runtime's check of a file before it is read, with the file closed when
// its owner goes.
using KPLFileCheck = vexa_filecheck;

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
