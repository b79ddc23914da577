/*
 * Gives preferences tests a clean set of globals, a throwaway home directory and ways to look at
 * the store on disk. The fixture resets the shared state, points HOME at a new directory and then
 * installs hooks that record what they are told. Tests can prepare a store file or resource texts
 * before running the program's code, then reopen the file through a separate store object to see
 * what was written. Teardown resets the globals before it deletes the directory.
 */
#pragma once
// A per-user directory of its own for every test, the preferences state
// reset around it, and the hooks recorded instead of shown.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGame.h"
#include "CSavedGame.h"
#include "CTimer.h"
#include "CUndoManager.h"
#include "CWinnableGames.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "KPLResourceDB.h"
#include "KPLUtilities.h"
#include "ResetWorld.h"
#include "TAVDeal.h"
#include "TAVPlayers.h"
#include "TAVPreferences.h"
#include "TAVPrefsHooks.h"
#include "TAVRecordLink.h"
#include "TAVSecondsClock.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace prefs_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The array bound admits only four-character literals: "ABCD" is five chars with its terminator,
// and a shorter or longer literal does not compile.
constexpr int32_t Type(const char (&s)[5])
{
    return static_cast<int32_t>(KPLTypeCode(s));
}

// A file that cannot be opened gives an empty vector, the same result as an empty file.
inline Bytes FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutFile(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void ResetPrefsState()
{
    // The store is closed first, so it no longer holds the file when TearDown removes the
    // directory.
    gDatabaseFile.Close();
    gPrefsData.reset();
    gPrefsCreated = 0;
    gPlayers.fill(CPlayer{});
    gNumPlayers = 0;
    gCurrentPlayer = 0;
    gPlayer = nullptr;
    for (auto &list : gWinnableGames)
        list.Clear();
    SetCurrentDeal(nullptr);
    ResetWorld();
    gSavedGame = CSavedGame{};
    gTimer = CTimer{};
    SetRecordLink({});
    SetPrefsHooks({});
    SetSecondsClock({});
    CloseDB();
    vexa_insertconfig("deleteprefs", "0");
}

class PrefsEnv : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPrefsState();
        // mkdtemp replaces the X's in place, so the pattern needs a writable string of its own.
        std::string pattern = (fs::temp_directory_path() / "tav-prefs-XXXXXX").string();
        home_ = ::mkdtemp(pattern.data());
        // Copied into a string because the setenv that follows may invalidate the pointer getenv
        // returned.
        if (const char *old = std::getenv("HOME"))
            oldHome_ = old;
        ::setenv("HOME", home_.c_str(), 1);
        vexa_setgamename("TAV");
        vexa_initpaths("tav");
        SetPrefsHooks(RecordingHooks());
    }

    void TearDown() override
    {
        // The recording hooks capture this fixture, so they must be replaced before it is
        // destroyed.
        ResetPrefsState();
        ::setenv("HOME", oldHome_.c_str(), 1);
        fs::remove_all(home_);
    }

    TAVPrefsHooks RecordingHooks()
    {
        TAVPrefsHooks hooks;
        hooks.showMessage = [this](const char *text) { messages_.push_back(text); };
        hooks.showError = [this](const char *text) {
            messages_.push_back(text);
            errors_.push_back(text);
        };
        hooks.exitProgram = [this] { ++exits_; };
        // Rectangles run top, left, bottom, right, so this screen is 1280 wide and 1024 high.
        hooks.mainScreen = [] { return KPLRect{0, 0, 1024, 1280}; };
        return hooks;
    }

    std::string PrefsFile() const { return home_ + "/.vexa/TAV/TAV.prefs"; }

    // A resource text file of the given lines, loaded as the text database.
    void LoadTexts(const std::string &lines)
    {
        const std::string path = home_ + "/TAV.txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // InitializeDB reads it.
        std::ofstream(path) << lines;
        ASSERT_TRUE(InitializeDB(path.c_str()));
    }

    std::string home_;
    std::string oldHome_;
    std::vector<std::string> messages_;
    std::vector<std::string> errors_; // those of messages_ told as errors
    int exits_ = 0;
};

// Reads a record from the store file without disturbing the program's store.
inline Bytes StoredRecord(const std::string &path, int32_t type, int16_t id)
{
    KPLKeyFile store;
    Bytes bytes;
    if (store.Open(path.c_str(), KPLKeyFile::kOpenNoCreate, 129, 0) == 0)
        store.ReadAlloc(type, id, bytes);
    return bytes;
}

inline int32_t StoredCount(const std::string &path, int32_t type)
{
    KPLKeyFile store;
    // Stays -1 when the store cannot be opened, which a test can tell from a count of 0.
    int32_t count = -1;
    if (store.Open(path.c_str(), KPLKeyFile::kOpenNoCreate, 129, 0) == 0)
        store.Count(type, &count);
    return count;
}

} // namespace prefs_test

namespace prefs_test {

struct StoredItem {
    int32_t type;
    int16_t id;
    Bytes bytes;
};

// A store file holding exactly these records.
inline void MakeStore(const std::string &path, const std::vector<StoredItem> &items)
{
    fs::create_directories(fs::path(path).parent_path());
    // An earlier file is removed so that none of its records survive beside the new ones.
    fs::remove(path);
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), KPLKeyFile::kOpenWritable, 129, 0), 0);
    for (const StoredItem &item : items)
        ASSERT_EQ(store.Write(item.type, item.id, static_cast<int32_t>(item.bytes.size()), item.bytes.data()), 0);
}

} // namespace prefs_test
