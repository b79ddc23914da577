#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "KPLColor.h"
#include "TAVBGInfoRecord.h"

class KPLFileSpec;
class KPLKeyFile;

// Background type codes.
inline constexpr int16_t kBGPattern = 1;
inline constexpr int16_t kBGGradient = 2;
inline constexpr int16_t kBGPicture = 3;
inline constexpr int16_t kBGRandom = 4;

// The pref record's fields that go with the three catalogue records: the
// file list (paths of 256 bytes) and the entry counts.
struct BGPrefsFields {
    int16_t *numFiles = nullptr;
    std::span<std::array<char, 256>> paths;
    int16_t *numPicts = nullptr;
    int16_t *numPPats = nullptr;
    int16_t *numGradients = nullptr;
};

// The catalogue of table backgrounds: the gradients of the resource texts
// (10000 holds their count, 10001 + i each one), the built-in background
// files (picture resources 6001 to 6006: wider than tall is a picture,
// anything else a pattern) and the four random choices (texts 9780 to 9783).
class CBackgroundManager {
public:
    static constexpr size_t kMaxEntries = 400;
    static constexpr size_t kMaxFiles = 200;
    static constexpr int16_t kNumRandomChoices = 4;

    // Builds the catalogue afresh (the records are written by the caller,
    // SaveBGInfoToPrefs, once the preferences are at hand).
    void IBGManager();
    void AddDefaultBackgrounds();
    // Classifies the listed files that have no entry yet.
    void BuildBGInfoStructures();
    // A picture or pattern entry for one listed file, named after the file
    // without its extension. A file that is not a readable XPM, or whose name
    // has no '.', is skipped.
    void ScanOneFileForBackgrounds(int16_t fileIndex);
    // Fills the pref fields and writes 'bgPt', 'bgPP' and 'bgGr' (id 0); 0 or
    // the first failed write's status.
    int32_t SaveBGInfoToPrefs(KPLKeyFile &store, const BGPrefsFields &prefs) const;
    // The reverse: appends the stored paths and entries, as many as the pref
    // fields count; 0 or the first failed read's status.
    int32_t ReadFromPrefs(KPLKeyFile &store, const BGPrefsFields &prefs);
    // Appends every file of the directory (a path ending in '/') whose name
    // contains text.
    void AddFileType(const char *directory, const char *text);
    // Drops the later copies of files listed from the CD-ROM directory.
    void RemoveDuplicateCDEntries(const KPLFileSpec *cdDirectory);
    void AddPicts(int16_t) {}
    void AddPPats(int16_t) {}
    void AddGradients(int16_t) {}
    void FREE();

    // Type 1 and the first pattern's name (empty when there is no pattern).
    void GetDefaultPattern(int16_t *type, char *name);
    // Makes the background of that type and name the open one. A name that
    // no list of that type holds, a type outside 1 to 4 or an open by index
    // -1 makes the default pattern the player's background and opens it. A
    // built-in background of that type whose file was not read this run, or
    // a random choice of a type without entries, opens the default pattern
    // and leaves the player's choice alone. 0, or -1 when not even the
    // default pattern exists.
    int OpenNamedBackground(int16_t type, const char *name);
    // Entry index of a type 1 to 3, or a random pick from choice index (type
    // 4); 0, or -1 as above.
    int OpenBackgroundByIndex(int16_t type, int16_t index);
    void CloseBackground() {}
    // The count of a type 1 to 3; -1 for no entries or another type.
    int16_t GetNumberOfBackgrounds(int16_t type) const;
    // The name of entry index of a type 1 to 3, or of random choice index
    // for type 4 (256 bytes); nothing is copied for anything else.
    void GetBGName(int16_t type, int16_t index, char *name) const;
    // The entry of a type 1 to 3 (null outside the list).
    const BGInfo *GetInfo(int16_t type, int16_t index) const;

    // The open entry (null when none) and a listed file's path (null outside the list).
    const BGInfo *GetOpenInfo() const { return GetInfo(fOpenType, fOpenIndex); }
    const char *GetFilePath(int16_t fileIndex) const;

    // Where the player's choice is kept: its type code and its 256-byte name.
    // Until a player is set the default pattern is used.
    void SetPlayerBackground(int16_t *type, char *name);
    bool HasPlayerBackground() const { return fPlayerType != nullptr; }
    void GetPlayerBackground(int16_t *type, char *name);

    std::vector<std::string> fFilePaths;
    std::array<std::string, kNumRandomChoices> fRandomNames;
    int16_t fOpenIndex = -1;
    int16_t fOpenType = 0;
    int16_t fRandomType = 0;
    int16_t fRandomIndex = 0;
    std::vector<std::unique_ptr<BGInfo>> fPicts;
    std::vector<std::unique_ptr<BGInfo>> fPPats;
    std::vector<std::unique_ptr<BGInfo>> fGradients;

private:
    std::vector<std::unique_ptr<BGInfo>> *ListOf(int16_t type);
    const std::vector<std::unique_ptr<BGInfo>> *ListOf(int16_t type) const;
    int16_t Count(int16_t type) const;
    // A picture or pattern entry by shape; false when its list is full.
    bool AddFileEntry(int16_t fileIndex, int16_t resID, int16_t width, int16_t height, const char *patternName,
                      const char *pictureName);
    // Opens the default pattern; resetPlayer makes it the player's background too.
    int OpenDefault(bool resetPlayer);
    // Draws a random pick from a choice; false when its type has no entries.
    bool DrawRandomPick(int16_t choice);

    int16_t *fPlayerType = nullptr;
    char *fPlayerName = nullptr;
};

extern CBackgroundManager gBGManager;
// While 1, opening the random background reopens the last pick; while 0 the
// next random open draws a new one and sets it.
extern uint8_t gRandomBGIsValid;

// A BGInfo name from a text, cut to fit.
void SetBGName(BGInfo *info, const char *name);
// The colours of a gradient text "name rrrr gggg bbbb rrrr gggg bbbb" (top,
// then bottom, 16-bit channels in hexadecimal); false for a text that is
// missing or does not hold all seven. The name is cut to 255 bytes.
bool ParseGradientText(const char *text, char (*name)[256], KPLColor *top, KPLColor *bottom);
