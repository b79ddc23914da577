#include "CBackgroundManager.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <glib.h>

#include "KPLResourceDB.h"
#include "KPLUtilities.h"
#include "vexa_paths.h"

CBackgroundManager gBGManager;

namespace {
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

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};

// The width and height of an XPM file: the two numbers after its first quote.
bool ReadXpmSize(const char *path, int16_t *width, int16_t *height)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "r"));
    if (!file) {
        g_warning("Failed to open %s\n", path);
        return false;
    }
    int c;
    while ((c = std::fgetc(file.get())) != EOF && c != '"') {
    }
    return c == '"' && std::fscanf(file.get(), "%hd %hd", width, height) == 2;
}

std::string PixmapDirectory()
{
    if (vexa_hascdrompath()) {
        std::string cd = std::string(vexa_getcdrompath()) + "/pixmaps/";
        std::error_code ec;
        if (std::filesystem::is_directory(cd, ec))
            return cd;
    }
    const char *data = vexa_getdatapath();
    return std::string(data ? data : "") + "/pixmaps/";
}
} // namespace

void SetBGName(BGInfo *info, const char *name)
{
    g_strlcpy(info->fBGName, name ? name : "", sizeof info->fBGName);
}

void CBackgroundManager::IBGManager()
{
    FREE();
    AddDefaultBackgrounds();
}

void CBackgroundManager::AddDefaultBackgrounds()
{
    const std::string directory = PixmapDirectory();
    for (const BuiltIn &b : kBuiltIns) {
        char *file = nullptr;
        if (!GetPixmapResource(b.id, &file) || !file)
            continue;
        const std::string path = directory + file;
        int16_t width = 0, height = 0;
        if (!ReadXpmSize(path.c_str(), &width, &height) || fFilePaths.size() >= kMaxFiles)
            continue;
        const auto fileIndex = static_cast<int16_t>(fFilePaths.size());
        fFilePaths.push_back(path);
        auto info = std::make_unique<BGInfo>();
        info->fFileIndex = fileIndex;
        info->fResID = b.id;
        info->fKind = 3;
        if (width > height) {
            if (fPicts.size() >= kMaxEntries)
                continue;
            char name[256];
            std::snprintf(name, sizeof name, b.pictureName, b.id - 6000);
            SetBGName(info.get(), name);
            fPicts.push_back(std::move(info));
        } else {
            if (fPPats.size() >= kMaxEntries)
                continue;
            SetBGName(info.get(), b.patternName);
            fPPats.push_back(std::move(info));
        }
    }
}

void CBackgroundManager::FREE()
{
    fFilePaths.clear();
    fPicts.clear();
    fPPats.clear();
    fGradients.clear();
    fOpenIndex = -1;
    fOpenType = 0;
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
    default:
        return nullptr;
    }
}

const std::vector<std::unique_ptr<BGInfo>> *CBackgroundManager::ListOf(int16_t type) const
{
    return const_cast<CBackgroundManager *>(this)->ListOf(type);
}

void CBackgroundManager::GetDefaultPattern(int16_t *type, char *name)
{
    *type = kBGPattern;
    g_strlcpy(name, fPPats.empty() ? "" : fPPats.front()->fBGName, 256);
}

int CBackgroundManager::OpenNamedBackground(int16_t type, const char *name)
{
    fOpenIndex = -1;
    fOpenType = type;
    if (const auto *list = ListOf(type)) {
        for (size_t i = 0; i < list->size(); ++i)
            if (std::strcmp((*list)[i]->fBGName, name) == 0)
                fOpenIndex = static_cast<int16_t>(i);
    }
    if (fOpenIndex != -1)
        return 0;
    // Without any pattern there is no default to fall back on.
    if (fPPats.empty())
        return -1;
    int16_t defaultType;
    char defaultName[256];
    GetDefaultPattern(&defaultType, defaultName);
    if (fPlayerType) {
        *fPlayerType = defaultType;
        g_strlcpy(fPlayerName, defaultName, 256);
    }
    return OpenNamedBackground(defaultType, defaultName);
}

int16_t CBackgroundManager::GetNumberOfBackgrounds(int16_t type) const
{
    const auto *list = ListOf(type);
    if (!list) {
        VDebugStr("Invalid Background Type!");
        return -1;
    }
    return list->empty() ? -1 : static_cast<int16_t>(list->size());
}

const BGInfo *CBackgroundManager::GetOpenInfo() const
{
    const auto *list = ListOf(fOpenType);
    if (!list || fOpenIndex < 0 || static_cast<size_t>(fOpenIndex) >= list->size())
        return nullptr;
    return (*list)[static_cast<size_t>(fOpenIndex)].get();
}

const char *CBackgroundManager::GetFilePath(int16_t fileIndex) const
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= fFilePaths.size())
        return nullptr;
    return fFilePaths[static_cast<size_t>(fileIndex)].c_str();
}

void CBackgroundManager::SetPlayerBackground(int16_t *type, char *name)
{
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
