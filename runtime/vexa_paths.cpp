/*
 * Works out where the game's data and preferences live and builds file names inside those
 * directories. vexa_initpaths leads from the invocation name to the data path and from the home
 * directory to the preference path; both land in static buffers that the getters and path builders
 * read, so it has to run first. The CD-ROM path is set separately and is the second place for data
 * files. The remaining functions query free space and mount tables and switch the effective user.
 */
#include "vexa_paths.h"

#include <mntent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vexa_config.h"

namespace {

char sDataPath[kVexaPathSize];
char sPrefPath[kVexaPathSize];
char sCdromPath[kVexaPathSize];
std::string sHomeDir;
int32_t sRootCount = 0;

void CopyPath(char *dest, const std::string &path)
{
    std::snprintf(dest, kVexaPathSize, "%s", path.c_str());
}

bool IsExecutableFile(const std::string &path)
{
    struct stat st;
    // Directories can carry the execute bit too, so the regular-file test rejects them. access()
    // judges by the real user ID, not the effective one.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsDirectory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurrentDirectory()
{
    std::vector<char> buffer(PATH_MAX);
    if (getcwd(buffer.data(), buffer.size()))
        return buffer.data();
    return ".";
}

// Directory part of an absolute file name ("/" for a file in the root).
std::string DirectoryOf(const std::string &file)
{
    size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return file.substr(0, slash);
}

std::string Canonical(const std::string &path)
{
    // With a null second argument realpath allocates its result, hence the free below. An empty
    // string reports failure, such as a path that does not exist.
    char *resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result = resolved;
    std::free(resolved);
    return result;
}

std::string OwnExecutable()
{
    std::vector<char> buffer(PATH_MAX);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string WithoutTrailingSlashes(std::string path)
{
    // The size test keeps "/" itself; "/home/u//" becomes "/home/u".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Creates a preferences directory when it does not exist yet. Whether the
// store in it can be written is for the program to find out and tell.
void EnsurePrefDirectory(const std::string &dir, const char *label)
{
    if (IsDirectory(dir))
        return;
    std::printf("Creating %s preferences directory: %s\n", label, dir.c_str());
    if (mkdir(dir.c_str(), 0700) != 0)
        std::fprintf(stderr, "%s: could not create %s: %s\n", vexa_getgamename(), dir.c_str(), std::strerror(errno));
}

char *BuildFile(const char *dir, const char *name, char *buffer, size_t size)
{
    if (buffer && size > 0)
        std::snprintf(buffer, size, "%s/%s", dir, name ? name : "");
    return buffer;
}

} // namespace

// The result points into sHomeDir, which the next successful call assigns anew. An empty HOME
// counts as unset.
const char *vexa_gethomedir()
{
    const char *home = std::getenv("HOME");
    if (home && *home) {
        sHomeDir = home;
        return sHomeDir.c_str();
    }
    // Same as searching the password database from its start.
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        sHomeDir = entry->pw_dir;
        return sHomeDir.c_str();
    }
    return nullptr;
}

// For the name "tav", the list "/usr/bin:~/bin" and the home "/home/u" this tries
// "/usr/bin/./tav", then "/home/u/bin/./tav". The last candidate comes back even when nothing
// executable was found, so the caller has to check it.
std::string vexa_findprogram(const char *name, const char *pathList, const char *home)
{
    std::string program = name ? name : "";
    if (program.find('/') != std::string::npos)
        return program;
    if (!pathList)
        return "./" + program;
    std::string homeDir = home ? home : ".";
    std::string candidate;
    const char *element = pathList;
    while (true) {
        const char *end = std::strchr(element, ':');
        std::string dir = end ? std::string(element, end) : std::string(element);
        if (!dir.empty() && dir[0] == '~')
            dir = homeDir + dir.substr(1);
        // An empty element or "." is the current directory; any other
        // element, "/" included, is a directory to look in.
        if (dir.empty() || dir == ".")
            candidate = "./" + program;
        else
            candidate = dir + (dir.back() == '/' ? "./" : "/./") + program;
        if (IsExecutableFile(candidate) || !end)
            return candidate;
        element = end + 1;
    }
}

void vexa_initpaths(const char *name)
{
    std::string invocation = name ? name : "";
    const char *homeDir = vexa_gethomedir();
    std::string home = homeDir ? homeDir : ".";
    // Anchoring a relative home here keeps the stored preference path independent of later changes
    // of the current directory.
    if (home[0] != '/')
        home = CurrentDirectory() + "/" + home;
    home = WithoutTrailingSlashes(home);

    // The game name must be settled first: it forms both the environment variable and the
    // preference directory below. An invocation as "/opt/tav" gives "tav".
    if (vexa_getgamename()[0] == '\0') {
        size_t slash = invocation.rfind('/');
        vexa_setgamename(slash == std::string::npos ? invocation.c_str()
                                                    : invocation.c_str() + slash + 1);
    }
    const std::string game = vexa_getgamename();

    // The data lies beside the program file.
    std::string program = vexa_findprogram(invocation.c_str(), std::getenv("PATH"), home.c_str());
    // Resolving links places the data path beside the real program file, not beside a link to it.
    // An empty result sends the search on to /proc/self/exe.
    std::string canonical = Canonical(program);
    if (canonical.empty())
        canonical = OwnExecutable();
    if (!canonical.empty()) {
        CopyPath(sDataPath, DirectoryOf(canonical));
    } else {
        std::string cwd = CurrentDirectory();
        std::fprintf(stderr, "%s: cannot find the program file \"%s\"; looking for the game data in %s\n",
                     game.c_str(), invocation.c_str(), cwd.c_str());
        CopyPath(sDataPath, cwd);
    }

    // For the game "tav" the variable is TAV_DATA. A nonempty value that fits replaces the
    // directory found above; a longer one leaves it in place.
    std::string variable;
    for (char c : game)
        variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    variable += "_DATA";
    if (const char *data = std::getenv(variable.c_str()); data && *data) {
        if (std::strlen(data) < kVexaPathSize)
            CopyPath(sDataPath, data);
        else
            std::fprintf(stderr, "%s: %s is longer than %d characters and is ignored\n",
                         game.c_str(), variable.c_str(), kVexaPathSize - 1);
    }

    std::string vexaDir = (home == "/" ? "" : home) + "/.vexa/";
    std::string prefDir = vexaDir + game;
    // A path cut to fit would name some other directory: none is used.
    if (prefDir.size() + kVexaPrefNameRoom >= kVexaPathSize) {
        // With the sizes 4096 and 64, the longest directory path accepted has 4031 characters.
        std::fprintf(stderr, "%s: the preferences directory %s is too long a path; preferences will not be saved.\n",
                     game.c_str(), prefDir.c_str());
        sPrefPath[0] = '\0';
        return;
    }
    // mkdir makes a single level, so ~/.vexa/ has to exist before the game's directory in it.
    EnsurePrefDirectory(vexaDir, "Vexa");
    EnsurePrefDirectory(prefDir, game.c_str());
    CopyPath(sPrefPath, prefDir);
}

const char *vexa_getdatapath()
{
    return sDataPath;
}

const char *vexa_getprefpath()
{
    return sPrefPath;
}

const char *vexa_getcdrompath()
{
    return sCdromPath;
}

bool vexa_hascdrompath()
{
    return sCdromPath[0] != '\0';
}

void vexa_setcdrompath(const char *path)
{
    std::snprintf(sCdromPath, kVexaPathSize - 1, "%s", path ? path : "");
}

char *vexa_getdatafile(const char *name, char *buffer, size_t size)
{
    BuildFile(sDataPath, name, buffer, size);
    // The CD-ROM name is not tested itself. Without a CD-ROM path the unreadable data name stays
    // in the buffer, and opening it shows the failure.
    if (buffer && size > 0 && access(buffer, R_OK) != 0 && vexa_hascdrompath())
        BuildFile(sCdromPath, name, buffer, size);
    return buffer;
}

char *vexa_getpreffile(const char *name, char *buffer, size_t size)
{
    return BuildFile(sPrefPath, name, buffer, size);
}

char *vexa_getcdromfile(const char *name, char *buffer, size_t size)
{
    return BuildFile(sCdromPath, name, buffer, size);
}

uint32_t vexa_getavailablespace(const char *path)
{
    struct statvfs fs;
    if (!path || statvfs(path, &fs) != 0)
        return 0;
    // 1000 free blocks of 4096 bytes give 4000 kilobytes. The 128-bit product holds any two 64-bit
    // factors, so nothing wraps before the limit is applied.
    unsigned __int128 kilobytes = static_cast<unsigned __int128>(fs.f_frsize) * fs.f_bavail / 1024;
    return kilobytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(kilobytes);
}

int32_t vexa_findmountpoint(const char *mountTable, const char *device, char *buffer, int32_t size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    if (!device || !buffer || size <= 0)
        return -1;
    // Table entries are compared as text, so a link such as /dev/cdrom must first become the
    // device node it leads to.
    std::string canonical = Canonical(device);
    if (canonical.empty()) {
        std::perror("realpath() on your CD-ROM failed");
        return -1;
    }
    std::memset(buffer, 0, static_cast<size_t>(size));
    FILE *table = setmntent(mountTable, "r");
    if (!table)
        return -1;
    int32_t result = 0;
    mntent entry;
    // getmntent_r puts its strings here and entry points into them, so the directory is copied out
    // while this buffer lives.
    std::vector<char> strings(3 * kVexaPathSize);
    while (getmntent_r(table, &entry, strings.data(), static_cast<int>(strings.size()))) {
        if (canonical != entry.mnt_fsname)
            continue;
        // A directory that does not fit is reported as not mounted rather
        // than cut into a wrong path.
        if (std::strlen(entry.mnt_dir) < static_cast<size_t>(size)) {
            std::strcpy(buffer, entry.mnt_dir);
            result = 1;
        }
        break;
    }
    endmntent(table);
    return result;
}

int32_t vexa_getmountpoint(const char *device, char *buffer, int32_t size)
{
    const char *table = access("/etc/mtab", F_OK) == 0 ? "/etc/mtab" : "/proc/self/mounts";
    return vexa_findmountpoint(table, device, buffer, size);
}

// Calls nest: the outermost one asks for user ID 0. The count rises even when that is refused, so
// releases still pair up.
void vexa_acquireroot()
{
    if (sRootCount == 0 && seteuid(0) != 0) {
        // Not installed with privileges: carry on as the real user.
    }
    ++sRootCount;
}

// The effective user returns to the real one when the count reaches 0; an unmatched call does the
// same and leaves the count at 0.
void vexa_releaseroot()
{
    if (sRootCount > 0)
        --sRootCount;
    if (sRootCount == 0 && seteuid(getuid()) != 0) {
        // Already the real user.
    }
}
