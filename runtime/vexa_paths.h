#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The game's directories: data (TAV.txt, pixmaps/, sounds/, timidity/),
// per-user preferences (~/.vexa/<game>) and the CD-ROM mount point.

inline constexpr int kVexaPathSize = 4096;
// Room left in a path for the names of the files in the preferences
// directory; a directory path that leaves less is not used.
inline constexpr int kVexaPrefNameRoom = 64;

// HOME, else the password database's home of the real user; null when
// neither is known.
const char *vexa_gethomedir();

// Works out the data and preference paths from the invocation name and
// creates the preference directories when missing. A preference path too
// long for its files is refused: the preference path stays empty.
void vexa_initpaths(const char *name);

// The program file that a bare invocation name runs: the first PATH element
// that holds an executable file of that name, else the last candidate tried.
// A name with a "/" is its own candidate.
std::string vexa_findprogram(const char *name, const char *pathList, const char *home);

const char *vexa_getdatapath();
const char *vexa_getprefpath(); // empty when none can be used
const char *vexa_getcdrompath(); // empty when none is set
bool vexa_hascdrompath();
void vexa_setcdrompath(const char *path);

// Path builders: "<dir>/<name>" cut to fit size bytes. The data file falls
// back to the CD-ROM when it is not readable under the data path.
char *vexa_getdatafile(const char *name, char *buffer, size_t size);
char *vexa_getpreffile(const char *name, char *buffer, size_t size);
char *vexa_getcdromfile(const char *name, char *buffer, size_t size);

// Kilobytes available to an unprivileged user on the file system of path;
// 0 when it cannot be queried, UINT32_MAX when it does not fit.
uint32_t vexa_getavailablespace(const char *path);

// Mount directory of a device file: 1 found (copied into buffer), 0 not
// mounted (or the directory does not fit), -1 error. Reads /etc/mtab, or
// /proc/self/mounts when that is missing.
int32_t vexa_getmountpoint(const char *device, char *buffer, int32_t size);
// The same lookup in a given mount table file.
int32_t vexa_findmountpoint(const char *mountTable, const char *device, char *buffer, int32_t size);

void vexa_acquireroot();
void vexa_releaseroot();
