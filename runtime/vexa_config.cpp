/*
 * Keeps the program's settings as text under case-insensitive keys and fills them from two
 * sources, profile files and the command line. vexa_initialize runs the start-up steps in order,
 * and both sources end in vexa_insertconfig, where a later value replaces an earlier one. The
 * typed getters convert the stored text at each call. Options registered by the program share one
 * table with the built-in ones, so they have to be registered before the arguments are parsed. The
 * tables and settings are plain statics without a lock.
 */
#include "vexa_config.h"

#include <getopt.h>
#include <locale.h>
#include <strings.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "vexa_paths.h"
#include "vexa_regularfile.h"
#include "vexa_signals.h"

const char vexa_versiontext[] = "TAV version 1.0";
const char vexa_emptyconfigvalue[] = "";

namespace {

constexpr int kBuiltinOptions = 5;
constexpr int kMaxRegistered = 10;
// With one more byte for the terminator, this is the most fgets takes at once; the rest of a
// longer line comes back as a line of its own.
constexpr int kProfileLine = 8190;

char sGameName[kVexaGameNameSize];

// The long-option table: the built-in entries, the registered ones, then the
// all-zero end marker.
std::array<option, kBuiltinOptions + kMaxRegistered + 1> sOptions = {{
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'v'},
    {"fullscreen", no_argument, nullptr, 'f'},
    {"nocdrom", no_argument, nullptr, 'c'},
    {"nosound", no_argument, nullptr, 's'},
}};
// Counts the entries in use, which also makes it the index of the end marker.
int sUsedOptions = kBuiltinOptions;
// Owns the text that sOptions points to. A fixed array never moves its strings, so those pointers
// stay good; a growing vector could leave them dangling.
std::array<std::string, kMaxRegistered> sRegisteredNames;
std::array<std::string, kMaxRegistered> sRegisteredHelp;

struct ConfigEntry {
    std::string key;
    std::string value;
};
std::vector<ConfigEntry> sConfig; // in insertion order

// The pointer returned goes stale when sConfig grows or is cleared, so use it before the next
// insertion.
ConfigEntry *FindEntry(const char *key)
{
    if (!key)
        return nullptr;
    for (ConfigEntry &entry : sConfig) {
        if (strcasecmp(entry.key.c_str(), key) == 0)
            return &entry;
    }
    return nullptr;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string Trimmed(const char *begin, const char *end)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    return std::string(begin, end);
}

// Leading decimal number of a value, clamped to 32 bits; 0 when none.
int32_t LeadingNumber(const char *text)
{
    char *end = nullptr;
    // strtoll stops at the first character that is not part of the number and saturates on
    // overflow, so "12abc" gives 12 and a huge value still reaches the clamps below.
    long long n = std::strtoll(text, &end, 10);
    if (end == text)
        return 0;
    if (n > INT32_MAX)
        return INT32_MAX;
    if (n < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(n);
}

// Profiles are written with a decimal point whatever the user's locale.
locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};

} // namespace

void vexa_setgamename(const char *name)
{
    std::snprintf(sGameName, sizeof sGameName, "%s", name ? name : "");
}

const char *vexa_getgamename()
{
    return sGameName;
}

void vexa_registeroption(const char *name, char letter, const char *help)
{
    int index = sUsedOptions - kBuiltinOptions;
    // Once ten options are registered, further ones are ignored without notice.
    if (index >= kMaxRegistered || !name)
        return;
    sRegisteredNames[index] = name;
    sRegisteredHelp[index] = help ? help : "";
    sOptions[sUsedOptions] = {sRegisteredNames[index].c_str(), no_argument, nullptr, letter};
    ++sUsedOptions;
    // Moves the end marker behind the new entry. After the tenth registration it lands at index
    // 15, the last of the 16 slots.
    sOptions[sUsedOptions] = {};
}

int vexa_initialize(int argc, char **argv, const char *extra)
{
    vexa_releaseroot();
    vexa_initsignals();
    vexa_initpaths(argc > 0 && argv[0] ? argv[0] : "");
    // Needs the paths set up first, as it asks for the home and preference folders. Arguments are
    // parsed after it so that an option overrides a profile's value.
    vexa_initconfig();
    return vexa_parseargs(argc, argv, extra);
}

void vexa_printusage(const char *name, const char *extra)
{
    std::printf("Usage: %s [options]\n", name ? name : "");
    std::printf("\t[-h | --help]\t\tDisplay this help message\n");
    std::printf("\t[-v | --version]\tDisplay the game version\n");
    std::printf("\t[-s | --nosound]\tDo not access the soundcard\n");
    std::printf("\t[-c | --nocdrom]\tDo not access the CD-ROM\n");
    for (int i = 0; i < sUsedOptions - kBuiltinOptions; ++i) {
        std::printf("\t[-%c | --%s]\t%s\n", sOptions[kBuiltinOptions + i].val,
                    sRegisteredNames[i].c_str(), sRegisteredHelp[i].c_str());
    }
    if (extra)
        std::fputs(extra, stdout);
    std::printf("\n");
}

void vexa_printversion()
{
    std::printf("%sBuilt with glibc-%d.%d on %s\n", vexa_versiontext, kVexaGlibcMajor,
                kVexaGlibcMinor, kVexaBuildDate);
}

int vexa_parseargs(int argc, char **argv, const char *extra)
{
    std::string letters;
    for (int i = 0; i < sUsedOptions; ++i) {
        // An option registered with letter 0 gets no short form.
        if (sOptions[i].val > 0)
            letters += static_cast<char>(sOptions[i].val);
    }
    const char *name = argc > 0 && argv[0] ? argv[0] : "";

    optind = 0; // a fresh scan, also when called again
    opterr = 1;
    int result;
    while ((result = getopt_long_only(argc, argv, letters.c_str(), sOptions.data(), nullptr)) != -1) {
        if (result == 'h') {
            vexa_printusage(name, extra);
            std::exit(0);
        }
        if (result == 'v') {
            vexa_printversion();
            std::exit(0);
        }
        const option *known = nullptr;
        // The '?' test keeps the parser's error result from matching an option registered under
        // that letter.
        for (int i = 0; i < sUsedOptions && result != '?'; ++i) {
            if (sOptions[i].val == result)
                known = &sOptions[i];
        }
        if (!known) {
            // The parser has already said what was wrong on standard error.
            vexa_printusage(name, extra);
            std::exit(2);
        }
        // No option takes an argument, so its presence is stored as "1" under the long name: -s
        // sets "nosound" to "1", which vexa_getconfig_bool reads as true.
        vexa_insertconfig(known->name, "1");
    }
    return result;
}

void vexa_readprofile(const char *path)
{
    // Only a regular file: a FIFO would hold up the start, a device never end.
    std::unique_ptr<FILE, FileCloser> file(vexa_openregularfile(path, UINT64_MAX));
    if (!file)
        return;
    std::vector<char> line(kProfileLine + 1);
    while (std::fgets(line.data(), static_cast<int>(line.size()), file.get())) {
        const char *text = line.data();
        while (*text && IsBlank(*text))
            ++text;
        // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c". Lines
        // without one are skipped.
        const char *equals = std::strchr(text, '=');
        if (!equals)
            continue;
        std::string key = Trimmed(text, equals);
        std::string value = Trimmed(equals + 1, equals + 1 + std::strlen(equals + 1));
        // A key with nothing after the equals sign is ignored, so it cannot blank a value set
        // earlier.
        if (key.empty() || value.empty())
            continue;
        vexa_insertconfig(key.c_str(), value.c_str());
    }
}

void vexa_initconfig()
{
    const char *home = vexa_gethomedir();
    if (!home)
        return;
    vexa_readprofile((std::string(home) + "/.vexa/userprofile.txt").c_str());
    // Read second, so its values replace those of the same keys from the home folder's profile.
    if (*vexa_getprefpath())
        vexa_readprofile((std::string(vexa_getprefpath()) + "/userprofile.txt").c_str());
}

void vexa_insertconfig(const char *key, const char *value)
{
    if (!key)
        return;
    // Replacing in place keeps one entry per key, along with its position and the spelling first
    // used.
    if (ConfigEntry *found = FindEntry(key)) {
        found->value = value ? value : "";
        return;
    }
    sConfig.push_back({key, value ? value : ""});
}

void vexa_clearconfig()
{
    sConfig.clear();
}

// Never returns null. The text belongs to the entry, so copy it if it must outlive a later
// insertion or a clear.
const char *vexa_getconfig_str(const char *key)
{
    const ConfigEntry *entry = FindEntry(key);
    return entry ? entry->value.c_str() : vexa_emptyconfigvalue;
}

bool vexa_getconfig_bool(const char *key)
{
    const ConfigEntry *entry = FindEntry(key);
    if (!entry)
        return false;
    const char *value = entry->value.c_str();
    // "1", "25" and "Yes" are true; "0", "-1" and "on" are false.
    return LeadingNumber(value) > 0 || strcasecmp(value, "true") == 0 ||
           strcasecmp(value, "yes") == 0;
}

int32_t vexa_getconfig_int(const char *key)
{
    return LeadingNumber(vexa_getconfig_str(key));
}

double vexa_getconfig_float(const char *key)
{
    // In a locale with a decimal comma, plain strtod would stop at the point and read "0.5" as 0.
    // A missing key gives 0.
    return strtod_l(vexa_getconfig_str(key), nullptr, CLocale());
}
