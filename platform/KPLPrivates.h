#pragma once
// Directory search and path clean-up in the manner of the find-file calls of
// another system's file API, for code written against that API.
#include <cstddef>
#include <cstdint>

// Attribute words of a found entry.
inline constexpr uint32_t kKPLFindDirectory = 16;
inline constexpr uint32_t kKPLFindRegular = 128;

// Laid out as that API's record; only the fields below are filled.
struct _WIN32_FIND_DATA {
    uint32_t attributes;       // kKPLFindDirectory, kKPLFindRegular or 0
    uint32_t creationTime[2];
    uint32_t lastAccessTime[2];  // seconds in the first word
    uint32_t lastChangeTime[2];  // seconds of the last status change
    uint32_t sizeHigh;
    uint32_t sizeLow;
    uint32_t reserved[2];
    char name[260];            // at most 255 characters, terminated
    char alternateName[14];
};
static_assert(offsetof(_WIN32_FIND_DATA, lastAccessTime) == 12);
static_assert(offsetof(_WIN32_FIND_DATA, lastChangeTime) == 20);
static_assert(offsetof(_WIN32_FIND_DATA, name) == 44);

// Starts a search for "directory/pattern" (wildcards * and ?, case-blind;
// no directory part: the working directory). Returns the search handle with
// the first match in `data`, or null when nothing matches or the search
// cannot start.
void *FindFirstFile(const char *pattern, _WIN32_FIND_DATA *data);
// The next match (names beginning with "." are skipped): 1, or 0 at the end.
int FindNextFile(void *handle, _WIN32_FIND_DATA *data);
// Ends a search: 1, or 0 for a null handle.
int FindClose(void *handle);

// Turns a file-name pattern into an anchored regular expression. Returns the
// length the expression needs with its terminator; with `out` null it only
// measures; -1 (nothing written) when that is more than `size`.
int PreprocessFilename(const char *glob, char *out, std::size_t size);

// The absolute, normalised form of `rel` (a relative path is taken from the
// working directory at the first call). With `out` null a 256-byte buffer is
// allocated with malloc and returned (the caller frees it). Null when the
// working directory cannot be read or the result does not fit.
char *_fullpath(char *out, const char *rel, std::size_t size);
