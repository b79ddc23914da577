#pragma once
// How much of a pixel buffer's memory the system holds for it now.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "KPLPixels.h"

// The buffer's pages that are in memory; SIZE_MAX when the system cannot
// say (a buffer without pages of its own).
inline size_t ResidentPages(KPLPixels &pixels)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t bytes = static_cast<size_t>(pixels.Width()) * pixels.Height() * sizeof(uint32_t);
    std::vector<unsigned char> in((bytes + page - 1) / page);
    if (mincore(pixels.Data(), bytes, in.data()) != 0)
        return SIZE_MAX;
    size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n;
}
