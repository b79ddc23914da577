/*
 * Emulates a find-file search on top of opendir, readdir and POSIX regular expressions, and cleans
 * up paths as text. FindFirstFile splits the pattern, compiles its name part and opens the
 * directory, then calls FindNextFile for the first match, so both fill the record the same way.
 * The handle is a heap-allocated Search that belongs to the caller until FindClose deletes it.
 * _fullpath is separate from the search and keeps the working directory in a static buffer between
 * calls.
 */
#include "KPLPrivates.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <regex.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KPLLog.h"

namespace {

constexpr std::size_t kPathSize = 256;

// The state behind a search handle. The destructor releases just what was acquired, so
// FindFirstFile can give up at any step; regfree may only run on an expression that regcomp
// accepted, hence the flag.
struct Search {
    char directory[kPathSize] = {};
    DIR *stream = nullptr;
    regex_t expression{};
    bool compiled = false;

    ~Search()
    {
        if (compiled)
            regfree(&expression);
        if (stream)
            closedir(stream);
    }
};

char sWorkingDirectory[kPathSize];

// Low word first; the second word stays 0 for times from 0 up to 2^32 - 1 seconds.
void PutSeconds(uint32_t (&field)[2], time_t seconds)
{
    auto value = static_cast<uint64_t>(seconds);
    field[0] = static_cast<uint32_t>(value);
    field[1] = static_cast<uint32_t>(value >> 32);
}

// Collapses "//", "/./" and "/../" (with the component before it); ".." at
// the root stays at the root. A trailing "/" is kept.
std::string Normalise(const std::string &path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // "/a/./b//../c/" leaves the parts a and c and gives "/a/c/". The test is <= so that an empty
    // path or a trailing slash still ends with one empty part, which is dropped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string result;
    for (const auto &part : parts)
        result += "/" + part;
    // An empty result means the root; the single test keeps "/a/../" from becoming "//".
    if (result.empty() || (path.size() > 1 && path.back() == '/'))
        result += '/';
    return result;
}

} // namespace

int PreprocessFilename(const char *glob, char *out, std::size_t size)
{
    std::string expression;
    std::string_view name = glob ? glob : "";
    if (name == "*.*") {
        expression = "^.*$";
    } else if (name == "*.") {
        // Matches only names without a dot.
        expression = "^[^\\.]*$";
    } else {
        expression = "^";
        for (char c : name) {
            switch (c) {
            case '.': expression += "\\."; break;
            case '*': expression += ".*"; break;
            case '?': expression += '.'; break;
            default: expression += c; break;
            }
        }
        // "a?.txt" becomes "^a.\.txt$": 9 characters, so 10 bytes are needed.
        expression += '$';
    }
    const auto needed = static_cast<int>(expression.size() + 1);
    if (!out)
        return needed;
    if (static_cast<std::size_t>(needed) > size)
        return -1;
    std::memcpy(out, expression.c_str(), expression.size() + 1);
    return needed;
}

void *FindFirstFile(const char *pattern, _WIN32_FIND_DATA *data)
{
    if (!pattern || !data)
        return nullptr;
    std::string_view whole = pattern;
    std::string directory, name;
    if (auto slash = whole.rfind('/'); slash == std::string_view::npos) {
        directory = ".";
        name = whole;
    } else {
        // For "/x*" the part before the slash is empty, so the root has to be named outright.
        directory = slash == 0 ? "/" : std::string(whole.substr(0, slash));
        name = whole.substr(slash + 1);
    }
    if (directory.size() >= kPathSize)
        return nullptr;

    auto search = std::make_unique<Search>();
    std::memcpy(search->directory, directory.c_str(), directory.size() + 1);
    // The first call measures, the second writes.
    std::vector<char> expression(static_cast<std::size_t>(PreprocessFilename(name.c_str(), nullptr, 0)));
    PreprocessFilename(name.c_str(), expression.data(), expression.size());
    if (regcomp(&search->expression, expression.data(), REG_ICASE | REG_NOSUB) != 0)
        return nullptr;
    search->compiled = true;
    search->stream = opendir(search->directory);
    if (!search->stream)
        return nullptr;
    // With no match the search is freed here, so a null return leaves nothing to close.
    if (!FindNextFile(search.get(), data))
        return nullptr;
    return search.release();
}

int FindNextFile(void *handle, _WIN32_FIND_DATA *data)
{
    auto *search = static_cast<Search *>(handle);
    if (!search || !data)
        return 0;
    while (dirent *entry = readdir(search->stream)) {
        if (entry->d_name[0] == '.')
            continue;
        if (regexec(&search->expression, entry->d_name, 0, nullptr, 0) != 0)
            continue;
        std::string path = std::string(search->directory) + "/" + entry->d_name;
        struct stat st;
        // stat follows symbolic links: a link to a directory counts as a directory, and a dangling
        // link is skipped.
        if (stat(path.c_str(), &st) != 0) {
            KPLLog(KPLLogLevel::kTrace, "Couldn't stat file path: %s", path.c_str());
            continue;
        }
        *data = _WIN32_FIND_DATA{};
        data->attributes = S_ISDIR(st.st_mode) ? kKPLFindDirectory
                         : S_ISREG(st.st_mode) ? kKPLFindRegular
                                               : 0;
        PutSeconds(data->lastAccessTime, st.st_atime);
        PutSeconds(data->lastChangeTime, st.st_ctime);
        std::strncpy(data->name, entry->d_name, 255);
        data->name[255] = '\0';
        return 1;
    }
    return 0;
}

int FindClose(void *handle)
{
    if (!handle)
        return 0;
    delete static_cast<Search *>(handle);
    return 1;
}

char *_fullpath(char *out, const char *rel, std::size_t size)
{
    if (!rel)
        return nullptr;
    std::string path;
    if (rel[0] == '/') {
        path = rel;
    } else {
        // Filled by the first relative path that succeeds; a later chdir has no effect. A failure
        // clears the buffer so that the next call tries again.
        if (!sWorkingDirectory[0] && !getcwd(sWorkingDirectory, sizeof sWorkingDirectory)) {
            sWorkingDirectory[0] = '\0';
            return nullptr;
        }
        path = std::string(sWorkingDirectory) + "/" + rel;
    }
    path = Normalise(path);
    // The caller's size is ignored when the buffer is allocated here.
    if (!out)
        size = kPathSize;
    // Checked before malloc, so a path that is too long leaks nothing; 255 characters just fit in
    // 256 bytes.
    if (path.size() + 1 > size)
        return nullptr;
    char *result = out ? out : static_cast<char *>(std::malloc(kPathSize));
    if (!result)
        return nullptr;
    std::memcpy(result, path.c_str(), path.size() + 1);
    return result;
}
