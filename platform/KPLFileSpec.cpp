/*
 * Keeps one path per object and does basic file system work on it. The default constructor starts
 * from the user directory, the setters pass new paths to Store, and the remaining calls act on
 * what GetPath returns. Results are 0 for success and 1 for failure.
 */
#include "KPLFileSpec.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include "KPLLog.h"
#include "vexa_paths.h"

// Built from an empty view because the default constructor reads the environment, which constinit
// does not allow.
constinit KPLFileSpec gAppsFolder{std::string_view{}};

std::string KPLUserDirectory(const char *prefPath, const char *home)
{
    if (prefPath && *prefPath) {
        std::string dir = prefPath;
        if (dir.back() != '/')
            dir += '/';
        return dir;
    }
    std::string dir = home ? home : ".";
    dir += "/.vexa/";
    struct stat st;
    // A failure is only logged; the path is returned all the same.
    if (stat(dir.c_str(), &st) != 0 && mkdir(dir.c_str(), 0700) != 0)
        KPLLog(KPLLogLevel::kWarning, "Could not create .vexa directory");
    return dir + "TAV/";
}

KPLFileSpec::KPLFileSpec()
{
    Store(KPLUserDirectory(vexa_getprefpath(), std::getenv("HOME")));
}

short KPLFileSpec::SetFileName(const char *path)
{
    if (!path) {
        // Null clears the path and still returns 1.
        Store({});
        return 1;
    }
    return SetFileName(std::string_view(path));
}

short KPLFileSpec::SetFileName(std::string_view path)
{
    return Store(path) ? 0 : 1;
}

short KPLFileSpec::SetDirectory() const
{
    struct stat st;
    return stat(GetPath(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : 1;
}

short KPLFileSpec::Delete() const
{
    struct stat st;
    if (stat(GetPath(), &st) != 0)
        return 1;
    if (S_ISDIR(st.st_mode))
        return rmdir(GetPath()) == 0 ? 0 : 1;
    if (S_ISREG(st.st_mode))
        return unlink(GetPath()) == 0 ? 0 : 1;
    return 1;
}

short KPLFileSpec::KPLGetCurrentDirectory()
{
    std::vector<char> buffer;
    try {
        for (std::size_t size = kKPLPathSize;; size *= 2) {
            buffer.assign(size, '\0');
            if (getcwd(buffer.data(), size))
                break;
            // ERANGE means the buffer was too small, so the size doubles and the call is repeated.
            if (errno != ERANGE)
                return 1;
        }
    } catch (const std::bad_alloc &) {
        return 1;
    }
    std::string name(buffer.data(), strnlen(buffer.data(), kKPLPathSize - 1));
    // The closing slash is added only if it still fits.
    if (name.size() < kKPLPathSize - 1)
        name += '/';
    Store(name);
    return 0;
}
