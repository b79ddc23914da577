/*
 * Keeps a catalogue of table backgrounds in three lists: pictures, patterns and gradients. Entries
 * made from files refer to fFilePaths by index, so the order of the paths matters. IBGManager
 * starts from nothing and adds the built-ins; paths appended later by AddFileType get their
 * entries from BuildBGInfoStructures. The lists can be written to a preference store and read
 * back. Opening a background just records its type and index, which GetOpenInfo looks up; a
 * request that cannot be met mostly falls back to the first pattern's name.
 */
#include "CBackgroundManager.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <glib.h>

#include "KPLFileSpec.h"
#include "KPLKeyFile.h"
#include "KPLLog.h"
#include "KPLRegularFile.h"
#include "KPLResourceDB.h"
#include "KPLUtilities.h"
#include "KPLXpm.h"
#include "vexa_paths.h"

CBackgroundManager gBGManager;
uint8_t gRandomBGIsValid = 0;

namespace {
// A built-in carries a name for either outcome, because the shape of its file decides whether it
// becomes a pattern or a picture.
struct BuiltIn {
    int16_t id;
    const char *patternName;
    const char *pictureName; // "%d" takes the id minus 6000
};

constexpr BuiltIn kBuiltIns[] = {
    {6001, "Pell #37", "Built-in Pattern %d"},
    {6002, "Clubs & Spades", "Built-in Pattern %d"},
    {6003, "Granite de Pell", "Built-in Pattern %d"},
    {6004, "Hearts & Diamonds", "Built-in Pattern %d"},
    {6005, "Dedez Aziredorur", "Built-in Pattern %d"},
    {6006, "Clouds", "Clouds"},
};

constexpr int16_t kGradientCountText = 10000;
constexpr int16_t kFirstGradientText = 10001;
constexpr int16_t kFirstRandomNameText = 9780;
constexpr int16_t kGradientKind = 2;
constexpr int16_t kFileKind = 3;

// The random choices: the type each draws from (0: any type).
constexpr int16_t kRandomChoiceType[CBackgroundManager::kNumRandomChoices] = {kBGGradient, kBGPattern, kBGPicture,
                                                                            0};

// The width and height of an XPM file: the two numbers after its first
// quote. False for a file that cannot be read or has no sensible size.
bool ReadXpmSize(const char *path, int16_t *width, int16_t *height)
{
    KPLFileCheck why = KPLFileCheck::kOk;
    const KPLFilePtr file = KPLOpenRegularFile(path, kKPLMostXpmBytes, &why);
    if (why == KPLFileCheck::kCannotOpen) {
        KPLLog(KPLLogLevel::kWarning, "Failed to open %s\n", path);
        return false;
    }
    // Starting at EOF matters when the file was refused for a reason other than kCannotOpen: the
    // loop is skipped, c is not a quote, and fscanf is never reached with a null file.
    int c = EOF;
    while (file && (c = std::fgetc(file.get())) != EOF && c != '"') {
    }
    // A first string of "64 32 16 1" gives width 64 and height 32; the rest is not read.
    if (c != '"' || std::fscanf(file.get(), "%hd %hd", width, height) != 2 || *width <= 0 || *height <= 0) {
        KPLLog(KPLLogLevel::kWarning, "%s is not a readable XPM picture", path);
        return false;
    }
    return true;
}

std::string PixmapDirectory()
{
    if (vexa_hascdrompath()) {
        std::string cd = std::string(vexa_getcdrompath()) + "/pixmaps/";
        // With the error code, a directory that cannot be examined counts as absent instead of
        // throwing, and the data path is used.
        std::error_code ec;
        if (std::filesystem::is_directory(cd, ec))
            return cd;
    }
    const char *data = vexa_getdatapath();
    return std::string(data ? data : "") + "/pixmaps/";
}

// A built-in background of that type and name whose file was not read this
// run: the player keeps it for a run that has the file.
bool IsUnreadBuiltIn(const CBackgroundManager &m, int16_t type, const char *name)
{
    // Gradients come from texts, not files, so they cannot be missing in this sense.
    if (type != kBGPattern && type != kBGPicture)
        return false;
    for (const BuiltIn &b : kBuiltIns) {
        char pictureName[256];
        std::snprintf(pictureName, sizeof pictureName, b.pictureName, b.id - 6000);
        if (std::strcmp(name, type == kBGPattern ? b.patternName : pictureName) != 0)
            continue;
        // Both lists are searched because the file's shape, not the requested type, decided where
        // its entry went. For 6001 the picture name compared above is "Built-in Pattern 1".
        const auto fromThisFile = [&b](const std::unique_ptr<BGInfo> &info) { return info->fResID == b.id; };
        return std::none_of(m.fPPats.begin(), m.fPPats.end(), fromThisFile) &&
               std::none_of(m.fPicts.begin(), m.fPicts.end(), fromThisFile);
    }
    return false;
}

// Index of the last entry of that name, -1 when there is none.
int16_t FindNamed(const std::vector<std::unique_ptr<BGInfo>> &list, const char *name)
{
    // The search runs to the end, so of two entries with the same name the later one wins.
    int16_t found = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (std::strcmp(list[i]->fBGName, name) == 0)
            found = static_cast<int16_t>(i);
    return found;
}
} // namespace

void SetBGName(BGInfo *info, const char *name)
{
    g_strlcpy(info->fBGName, name ? name : "", sizeof info->fBGName);
}

bool ParseGradientText(const char *text, char (*name)[256], KPLColor *top, KPLColor *bottom)
{
    if (!text)
        return false;
    // The name is the first word, however long; only its first 255 bytes are kept.
    const char *start = text + std::strspn(text, " \t\n");
    // The name is measured, not scanned into a buffer, so its length cannot upset the parsing of
    // the colours. "Sea 0 0 8000 0 0 ffff" gives the name Sea, a top of {0, 0, 0x8000} and a
    // bottom of {0, 0, 0xffff}. A text of blanks has length 0 and fails.
    const size_t length = std::strcspn(start, " \t\n");
    unsigned short c[6];
    if (length == 0 ||
        std::sscanf(start + length, "%hx %hx %hx %hx %hx %hx", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]) != 6)
        return false;
    // Outputs are written only once all six numbers are read, so a false result leaves them
    // untouched. Each of them may be null when the caller does not need it.
    if (name) {
        const size_t kept = std::min(length, sizeof *name - 1);
        std::memcpy(*name, start, kept);
        (*name)[kept] = 0;
    }
    if (top)
        *top = {c[0], c[1], c[2]};
    if (bottom)
        *bottom = {c[3], c[4], c[5]};
    return true;
}

void CBackgroundManager::IBGManager()
{
    // Clearing first keeps a second call from doubling the entries. The player's pointers survive,
    // since FREE does not touch them.
    FREE();
    for (int16_t i = 0; i < kNumRandomChoices; ++i) {
        char *text = nullptr;
        fRandomNames[static_cast<size_t>(i)] =
            GetStringResource(static_cast<int16_t>(kFirstRandomNameText + i), &text) && text ? text : "";
    }
    AddDefaultBackgrounds();
    BuildBGInfoStructures();
}

void CBackgroundManager::AddDefaultBackgrounds()
{
    char *text = nullptr;
    long count = 0;
    // An unreadable count only drops the gradients; the built-in files below are still added.
    if (!GetStringResource(kGradientCountText, &text) || !text || std::sscanf(text, "%ld", &count) != 1)
        count = 0;
    for (long i = 0; i < count && fGradients.size() < kMaxEntries; ++i) {
        const auto id = static_cast<int16_t>(kFirstGradientText + i);
        char name[256];
        // The null colours still make the parser check the whole text, but only the id, kind and
        // name go into the entry.
        if (!GetStringResource(id, &text) || !ParseGradientText(text, &name, nullptr, nullptr)) {
            KPLLog(KPLLogLevel::kWarning, "Gradient text %d is missing or malformed", id);
            continue;
        }
        auto info = std::make_unique<BGInfo>();
        info->fResID = id;
        info->fKind = kGradientKind;
        SetBGName(info.get(), name);
        fGradients.push_back(std::move(info));
    }

    const std::string directory = PixmapDirectory();
    for (const BuiltIn &b : kBuiltIns) {
        char *file = nullptr;
        if (!GetPixmapResource(b.id, &file) || !file || fFilePaths.size() >= kMaxFiles)
            continue;
        // The path is listed only after its size was read, so an unreadable built-in takes up no
        // index. BuildBGInfoStructures relies on paths and entries staying in step.
        const std::string path = directory + file;
        int16_t width = 0, height = 0;
        if (!ReadXpmSize(path.c_str(), &width, &height))
            continue;
        const auto fileIndex = static_cast<int16_t>(fFilePaths.size());
        fFilePaths.push_back(path);
        char pictureName[256];
        std::snprintf(pictureName, sizeof pictureName, b.pictureName, b.id - 6000);
        AddFileEntry(fileIndex, b.id, width, height, b.patternName, pictureName);
    }
}

bool CBackgroundManager::AddFileEntry(int16_t fileIndex, int16_t resID, int16_t width, int16_t height,
                                      const char *patternName, const char *pictureName)
{
    // A square file counts as a pattern: 64 by 64 is a pattern, 65 by 64 a picture.
    const bool picture = width > height;
    auto &list = picture ? fPicts : fPPats;
    if (list.size() >= kMaxEntries)
        return false;
    auto info = std::make_unique<BGInfo>();
    info->fFileIndex = fileIndex;
    info->fResID = resID;
    info->fKind = kFileKind;
    SetBGName(info.get(), picture ? pictureName : patternName);
    list.push_back(std::move(info));
    return true;
}

void CBackgroundManager::BuildBGInfoStructures()
{
    // The first paths are taken to be those that already have entries, one for each picture and
    // pattern; gradients have no file. With 6 such entries and 10 paths, indexes 6 to 9 are
    // scanned. The start is fixed before the scan adds entries.
    for (size_t i = fPicts.size() + fPPats.size(); i < fFilePaths.size(); ++i)
        ScanOneFileForBackgrounds(static_cast<int16_t>(i));
}

void CBackgroundManager::ScanOneFileForBackgrounds(int16_t fileIndex)
{
    const char *path = GetFilePath(fileIndex);
    int16_t width = 0, height = 0;
    if (!path || !ReadXpmSize(path, &width, &height))
        return;
    const char *slash = std::strrchr(path, '/');
    const char *base = slash ? slash + 1 : path;
    // The dot is sought after the last slash, so one in a directory name does not count.
    // "/a.b/sea.blue.xpm" becomes "sea.blue".
    const char *dot = std::strrchr(base, '.');
    if (!dot) {
        KPLLog(KPLLogLevel::kWarning, "%s has no extension; it is not taken as a background", path);
        return;
    }
    const std::string name(base, dot);
    // Resource id 0 matches no built-in, so such an entry never passes for one in IsUnreadBuiltIn.
    AddFileEntry(fileIndex, 0, width, height, name.c_str(), name.c_str());
}

int32_t CBackgroundManager::SaveBGInfoToPrefs(KPLKeyFile &store, const BGPrefsFields &prefs) const
{
    if (prefs.numFiles) {
        // The stored count is limited to the slots available, so it never claims more paths than
        // were copied.
        const size_t n = std::min(fFilePaths.size(), prefs.paths.size());
        *prefs.numFiles = static_cast<int16_t>(n);
        for (size_t i = 0; i < n; ++i)
            g_strlcpy(prefs.paths[i].data(), fFilePaths[i].c_str(), prefs.paths[i].size());
    }
    struct Part {
        const std::vector<std::unique_ptr<BGInfo>> &list;
        int16_t *count;
        int32_t type;
    } const parts[] = {{fPicts, prefs.numPicts, kBGPictType},
                       {fPPats, prefs.numPPats, kBGPPatType},
                       {fGradients, prefs.numGradients, kBGGradType}};
    int32_t first = 0;
    for (const Part &part : parts) {
        if (part.count)
            *part.count = static_cast<int16_t>(part.list.size());
        const std::vector<uint8_t> bytes = EncodeBGInfoList(part.list);
        const int32_t result = store.Write(part.type, 0, static_cast<int32_t>(bytes.size()), bytes.data());
        // A failed write does not stop the remaining lists from being written; the first status is
        // kept for the caller.
        if (result != 0) {
            VDebugStr("Assertion failed. result was %d", result);
            first = first != 0 ? first : result;
        }
    }
    return first;
}

int32_t CBackgroundManager::ReadFromPrefs(KPLKeyFile &store, const BGPrefsFields &prefs)
{
    const int16_t stored = prefs.numFiles ? *prefs.numFiles : 0;
    for (int16_t i = 0; i < stored && static_cast<size_t>(i) < prefs.paths.size() && fFilePaths.size() < kMaxFiles;
         ++i) {
        const auto &slot = prefs.paths[static_cast<size_t>(i)];
        // The length is bounded by the slot, so a path without a terminating zero yields 255 bytes
        // instead of reading on into the next slot.
        fFilePaths.emplace_back(slot.data(), strnlen(slot.data(), slot.size() - 1));
    }
    struct Part {
        std::vector<std::unique_ptr<BGInfo>> &list;
        const int16_t *count;
        int32_t type;
        const char *what;
    } const parts[] = {{fPicts, prefs.numPicts, kBGPictType, "pict"},
                       {fPPats, prefs.numPPats, kBGPPatType, "ppat"},
                       {fGradients, prefs.numGradients, kBGGradType, "grad"}};
    int32_t first = 0;
    for (const Part &part : parts) {
        const int16_t count = part.count ? *part.count : 0;
        // A list stored as empty is not read at all, so a missing record for it is no error.
        if (count <= 0)
            continue;
        std::vector<uint8_t> bytes;
        if (const int32_t result = store.ReadAlloc(part.type, 0, bytes); result != 0) {
            VDebugStr("Error %d reading %s BGInfo structs", result, part.what);
            first = first != 0 ? first : result;
            continue;
        }
        for (const BGInfo &info : DecodeBGInfoList(bytes, static_cast<size_t>(count))) {
            if (part.list.size() >= kMaxEntries)
                break;
            part.list.push_back(std::make_unique<BGInfo>(info));
        }
    }
    return first;
}

void CBackgroundManager::AddFileType(const char *directory, const char *text)
{
    // The deleter closes the directory on every way out of the function; it is not called for a
    // null handle.
    std::unique_ptr<DIR, int (*)(DIR *)> dir(opendir(directory), closedir);
    if (!dir) {
        KPLLog(KPLLogLevel::kWarning, "Could not open backgrounds directory : %s", directory);
        return;
    }
    while (const dirent *entry = readdir(dir.get())) {
        if (fFilePaths.size() >= kMaxFiles)
            break;
        // These two would otherwise match a text such as ".".
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (std::strstr(entry->d_name, text))
            fFilePaths.push_back(std::string(directory) + entry->d_name);
    }
}

void CBackgroundManager::RemoveDuplicateCDEntries(const KPLFileSpec *cdDirectory)
{
    if (!cdDirectory)
        return;
    const std::string cd = cdDirectory->GetPath();
    // The walk stops at the first path outside the CD directory, so only CD files at the front of
    // the list are compared.
    for (size_t i = 0; i < fFilePaths.size() && fFilePaths[i].find(cd) != std::string::npos; ++i) {
        const std::string &path = fFilePaths[i];
        const size_t slash = path.rfind('/');
        // The slash stays in the tail, so "/sea.xpm" does not match "/deepsea.xpm".
        const std::string tail = slash == std::string::npos ? path : path.substr(slash);
        for (size_t j = i + 1; j < fFilePaths.size(); ++j)
            if (fFilePaths[j].find(tail) != std::string::npos) {
                // At most one later copy goes for each CD file. Erasing shifts the paths behind it
                // down by one, while entries keep their fFileIndex, so this belongs before those
                // files get entries.
                fFilePaths.erase(fFilePaths.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
    }
}

void CBackgroundManager::FREE()
{
    fFilePaths.clear();
    fPicts.clear();
    fPPats.clear();
    fGradients.clear();
    // Index -1 makes GetOpenInfo return null, and random type 0 makes a kept pick fail its check,
    // so the next random open draws afresh even while gRandomBGIsValid is 1.
    fOpenIndex = -1;
    fOpenType = 0;
    fRandomType = 0;
    fRandomIndex = 0;
}

std::vector<std::unique_ptr<BGInfo>> *CBackgroundManager::ListOf(int16_t type)
{
    switch (type) {
    case kBGPattern:
        return &fPPats;
    case kBGGradient:
        return &fGradients;
    case kBGPicture:
        return &fPicts;
    // Random and unknown types have no list; callers use the null as their test for a valid type.
    default:
        return nullptr;
    }
}

const std::vector<std::unique_ptr<BGInfo>> *CBackgroundManager::ListOf(int16_t type) const
{
    return const_cast<CBackgroundManager *>(this)->ListOf(type);
}

int16_t CBackgroundManager::Count(int16_t type) const
{
    const auto *list = ListOf(type);
    // Gives 0 for an empty list or an unknown type, so the results can be added up, unlike
    // GetNumberOfBackgrounds with its -1.
    return list ? static_cast<int16_t>(list->size()) : 0;
}

void CBackgroundManager::GetDefaultPattern(int16_t *type, char *name)
{
    *type = kBGPattern;
    g_strlcpy(name, fPPats.empty() ? "" : fPPats.front()->fBGName, 256);
}

int CBackgroundManager::OpenDefault(bool resetPlayer)
{
    fOpenType = kBGPattern;
    fOpenIndex = -1;
    // Without a pattern the open index stays -1 and the player's choice is not overwritten.
    if (fPPats.empty())
        return -1;
    int16_t type;
    char name[256];
    GetDefaultPattern(&type, name);
    if (resetPlayer && fPlayerType) {
        *fPlayerType = type;
        g_strlcpy(fPlayerName, name, 256);
    }
    // The name is sure to be found, but if a later pattern shares it, that one is opened instead
    // of the first.
    fOpenIndex = FindNamed(fPPats, name);
    return 0;
}

bool CBackgroundManager::DrawRandomPick(int16_t choice)
{
    if (choice < 0 || choice >= kNumRandomChoices)
        choice = 0;
    int16_t type = kRandomChoiceType[choice];
    if (type == 0) {
        // Without this check the loop below would never end when all three lists are empty.
        if (Count(kBGPattern) + Count(kBGGradient) + Count(kBGPicture) == 0)
            return false;
        // The type is drawn before the entry, so a long list does not make its type more likely.
        do
            type = static_cast<int16_t>(GetRandom(3) + 1);
        while (Count(type) == 0);
    }
    const int16_t n = Count(type);
    if (n == 0)
        return false;
    // Set only on success; a failed draw leaves the previous pick as it was.
    fRandomType = type;
    fRandomIndex = static_cast<int16_t>(GetRandom(static_cast<uint16_t>(n)));
    return true;
}

int CBackgroundManager::OpenNamedBackground(int16_t type, const char *name)
{
    if (type == kBGRandom) {
        SetRandSeed(GetFrameCounter() & 0xFFFF);
        // A name that matches no random choice falls back to choice 0, the gradients.
        int16_t choice = 0;
        for (int16_t i = 0; i < kNumRandomChoices; ++i)
            if (fRandomNames[static_cast<size_t>(i)] == name)
                choice = i;
        // A kept pick must still name an entry (start-up keeps one before
        // any was drawn).
        const bool keep = gRandomBGIsValid == 1 && GetInfo(fRandomType, fRandomIndex);
        gRandomBGIsValid = 1;
        if (!keep && !DrawRandomPick(choice))
            return OpenDefault(false);
        // The stored pick has a type from 1 to 3, so the call does not draw a second time.
        return OpenBackgroundByIndex(fRandomType, fRandomIndex);
    }
    fOpenIndex = -1;
    fOpenType = type;
    if (const auto *list = ListOf(type))
        fOpenIndex = FindNamed(*list, name);
    if (fOpenIndex != -1)
        return 0;
    // The player's choice is replaced only when the name is truly unknown. If "Clouds" was chosen
    // as a picture and its file was not read, the default is shown but "Clouds" stays chosen.
    return OpenDefault(!IsUnreadBuiltIn(*this, type, name));
}

int CBackgroundManager::OpenBackgroundByIndex(int16_t type, int16_t index)
{
    // For the random type, index is the number of a random choice, not of an entry; it is swapped
    // for the drawn entry.
    if (type == kBGRandom) {
        SetRandSeed(GetFrameCounter() & 0xFFFF);
        if (!DrawRandomPick(index))
            return OpenDefault(false);
        type = fRandomType;
        index = fRandomIndex;
    }
    if (fRandomType == kBGPattern && fRandomIndex > 25)
        VDebugStr("Pattern #%d", fRandomIndex);
    fOpenIndex = index;
    fOpenType = type;
    // Index -1 is let through even with an unknown type, so that it ends at the default pattern
    // below. After -3 the rejected type stays recorded, and GetOpenInfo returns null for it.
    if (!ListOf(type) && index != -1) {
        VDebugStr("Invalid Pattern type");
        return -3;
    }
    if (!GetInfo(type, index))
        return OpenDefault(true);
    return 0;
}

int16_t CBackgroundManager::GetNumberOfBackgrounds(int16_t type) const
{
    const auto *list = ListOf(type);
    if (!list) {
        VDebugStr("Invalid Background Type!");
        return -1;
    }
    // An empty list also gives -1, so 0 is never returned.
    return list->empty() ? -1 : static_cast<int16_t>(list->size());
}

void CBackgroundManager::GetBGName(int16_t type, int16_t index, char *name) const
{
    if (type == kBGRandom) {
        if (index >= 0 && index < kNumRandomChoices)
            g_strlcpy(name, fRandomNames[static_cast<size_t>(index)].c_str(), 256);
        // An index out of range leaves name as it was, so the caller should fill it beforehand.
        return;
    }
    if (!ListOf(type)) {
        VDebugStr("Invalid Pattern type");
        return;
    }
    if (const BGInfo *info = GetInfo(type, index))
        g_strlcpy(name, info->fBGName, 256);
}

const BGInfo *CBackgroundManager::GetInfo(int16_t type, int16_t index) const
{
    const auto *list = ListOf(type);
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size())
        return nullptr;
    // The list keeps ownership. Entries are allocated one by one, so the pointer stays good while
    // the list grows, but not after FREE.
    return (*list)[static_cast<size_t>(index)].get();
}

const char *CBackgroundManager::GetFilePath(int16_t fileIndex) const
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= fFilePaths.size())
        return nullptr;
    // The pointer belongs to the stored string; do not hold it across a change to fFilePaths.
    return fFilePaths[static_cast<size_t>(fileIndex)].c_str();
}

void CBackgroundManager::SetPlayerBackground(int16_t *type, char *name)
{
    // Only the addresses are kept, so both must outlive their use here. OpenDefault writes through
    // them when it resets the player's choice.
    fPlayerType = type;
    fPlayerName = name;
}

void CBackgroundManager::GetPlayerBackground(int16_t *type, char *name)
{
    if (fPlayerType) {
        *type = *fPlayerType;
        g_strlcpy(name, fPlayerName, 256);
    } else {
        GetDefaultPattern(type, name);
    }
}
