#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Background type codes.
enum : int16_t {
    kBGPattern = 1,
    kBGGradient = 2,
    kBGPicture = 3,
    kBGRandom = 4,
};

// One catalogue entry. A file index of -1 means the picture resource fResID
// names the picture; a gradient's fResID is its text.
struct BGInfo {
    int16_t fFileIndex = 0;
    int16_t fResID = 0;
    char fBGName[256] = {};
    int16_t fKind = 0;
};

// The catalogue of table backgrounds. This build fills it with the built-in
// background files only; the gradients, the random choice and the stored
// records come with the background chooser.
class CBackgroundManager {
public:
    static constexpr size_t kMaxEntries = 400;
    static constexpr size_t kMaxFiles = 200;

    void IBGManager();
    // The built-in files (picture resources 6001 to 6006): wider than tall
    // is a picture, anything else a pattern. A file that cannot be read is
    // left out.
    void AddDefaultBackgrounds();
    void FREE();

    // Type 1 and the first pattern's name (empty when there is no pattern).
    void GetDefaultPattern(int16_t *type, char *name);
    // Makes the background of that type and name the open one: 0, or -1 when
    // not even the default pattern exists. An unknown name or type opens the
    // default pattern and makes it the player's background.
    int OpenNamedBackground(int16_t type, const char *name);
    void CloseBackground() {}
    // The count of a type 1 to 3; -1 for no entries or another type.
    int16_t GetNumberOfBackgrounds(int16_t type) const;

    // The open entry (null when none) and a listed file's path (null outside the list).
    const BGInfo *GetOpenInfo() const;
    const char *GetFilePath(int16_t fileIndex) const;

    // Where the player's choice is kept: its type code and its 256-byte name.
    // Until a player is set the default pattern is used.
    void SetPlayerBackground(int16_t *type, char *name);
    bool HasPlayerBackground() const { return fPlayerType != nullptr; }
    void GetPlayerBackground(int16_t *type, char *name);

    std::vector<std::string> fFilePaths;
    int16_t fOpenIndex = -1;
    int16_t fOpenType = 0;
    std::vector<std::unique_ptr<BGInfo>> fPicts;
    std::vector<std::unique_ptr<BGInfo>> fPPats;
    std::vector<std::unique_ptr<BGInfo>> fGradients;

private:
    std::vector<std::unique_ptr<BGInfo>> *ListOf(int16_t type);
    const std::vector<std::unique_ptr<BGInfo>> *ListOf(int16_t type) const;
    int16_t *fPlayerType = nullptr;
    char *fPlayerName = nullptr;
};

extern CBackgroundManager gBGManager;

// A BGInfo name from a text, cut to fit.
void SetBGName(BGInfo *info, const char *name);
