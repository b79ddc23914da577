#pragma once
#include <cstdint>

// Command line, user profiles and configuration keys of the game.

// Longest game name kept, terminating zero included.
inline constexpr int kVexaGameNameSize = 100;

// "TAV version 1.0", with no line break of its own.
extern const char vexa_versiontext[];
// The build line values shown after the version text.
inline constexpr int kVexaGlibcMajor = 2;
inline constexpr int kVexaGlibcMinor = 1;
inline constexpr char kVexaBuildDate[] = "Oct 25 1999";

// Copies at most 99 characters of name into the game name.
void vexa_setgamename(const char *name);
// The game name; empty until set (vexa_initpaths falls back to the
// invocation name).
const char *vexa_getgamename();

// Adds an option without argument to the command line; up to 10 are kept,
// later ones are ignored. The letter is its one-letter form.
void vexa_registeroption(const char *name, char letter, const char *help);

// Drops privileges, installs the crash handler, works out the paths, reads
// the user profiles and then the command line (which overrides them).
int vexa_initialize(int argc, char **argv, const char *extra);

// Parses the command line; -h and -v print their texts and exit with status
// 0, an unknown or ambiguous option prints the usage text and exits with
// status 2; every other option sets the key named by its long name to "1".
// Returns the parser's last result.
int vexa_parseargs(int argc, char **argv, const char *extra);
void vexa_printusage(const char *name, const char *extra);
// The version line printed by -v, its line break included.
void vexa_printversion();

// Reads ~/.vexa/userprofile.txt, then userprofile.txt in the preference
// path; nothing when no home directory is known.
void vexa_initconfig();
// Reads one profile file of "key = value" lines; a missing file is skipped.
void vexa_readprofile(const char *path);

// Replaces the value of a key (matched in any letter case; the key keeps the
// spelling it was first stored with) or appends a new one.
void vexa_insertconfig(const char *key, const char *value);

// Forgets every key (for a process that reads profiles again and again).
void vexa_clearconfig();

// Value of an absent key.
extern const char vexa_emptyconfigvalue[];

const char *vexa_getconfig_str(const char *key);
// True for a leading number above 0, or "true" or "yes" in any case.
bool vexa_getconfig_bool(const char *key);
int32_t vexa_getconfig_int(const char *key);
double vexa_getconfig_float(const char *key);
