/*
 * Checks how the preference store is opened, loaded, saved and recovered, using real files in a
 * test home. A test prepares a file or starts without one, calls GetPreferences and then, where
 * players matter, LoadOrCreatePlayers, and compares the program's globals, the collected messages
 * and the stored bytes. GetPreferences comes first because it opens the store that the players are
 * read from. ResetPrefsState followed by the same calls stands for the next start of the program,
 * with the state carried over in the file. Cases that need other rights or a file size limit run
 * in a child process and report through its output.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <functional>

#include "ChildProcess.h"
#include "FakeDeal.h"
#include "PrefsTestEnv.h"
#include "RecordFixture.h"

namespace {

using namespace prefs_test;

// 'undh' and 'undm' belong together: they hold the two parts of the undo history, both under the
// player's fUndoKey, while 'plyr' is found under fPlayerKey and 'save' under fSavedGameKey.
const int32_t kPref = Type("pref");
const int32_t kWins = Type("Wins");
const int32_t kPlyr = Type("plyr");
const int32_t kSave = Type("save");
const int32_t kUndh = Type("undh");
const int32_t kUndm = Type("undm");

Bytes PrefFixture(uint16_t version = 1)
{
    // The record begins with its version, a big-endian 16-bit number. Tests patch further fields
    // by offset: size index at 2, width at 4, height at 8, top at 12, left at 14 and game at 16;
    // the save counter is read at 42.
    Bytes bytes = LoadRecordFixture("pref.hex");
    PutBE16(bytes.data(), version);
    return bytes;
}

Bytes PlayerBytes(const CPlayer &player)
{
    Bytes out(CPlayer::kRecordSize);
    player.Encode(std::span<uint8_t, CPlayer::kRecordSize>(out.data(), out.size()));
    return out;
}

using Preferences = PrefsEnv;

TEST_F(Preferences, FirstStartMakesAStoreAndAPlayerThatTheNextStartLoads)
{
    GetPreferences();
    EXPECT_TRUE(messages_.empty());
    // An empty store is a 12-byte header and eight 16-byte table entries: 12 + 8 * 16 = 140.
    EXPECT_EQ(FileBytes(PrefsFile()).size(), 140u);
    EXPECT_EQ(gPrefsCreated, 1);
    EXPECT_EQ(gWindowSize, 6);
    EXPECT_EQ(gWindowWidth, 1210);
    EXPECT_EQ(gWindowHeight, 740);
    // The window starts in the middle of the 1280 x 1024 test screen: (1024 - 740) / 2 = 142 and
    // (1280 - 1210) / 2 = 35.
    EXPECT_EQ(gPrefsData->fWindowTop, 142);
    EXPECT_EQ(gPrefsData->fWindowLeft, 35);
    EXPECT_EQ(gGameChoice, 12);

    LoadOrCreatePlayers();
    ASSERT_EQ(gPlayer, &gPlayers[0]);
    EXPECT_EQ(gNumPlayers, 1);
    EXPECT_STREQ(gPlayer->fPlayerName.data(), "Sample Player");
    EXPECT_STREQ(gPlayer->fBackgroundName.data(), "Random Any Type");
    for (int16_t key : {gPlayer->fPlayerKey, gPlayer->fUndoKey}) {
        EXPECT_GE(key, 0);
        EXPECT_LE(key, 32766);
    }
    EXPECT_EQ(gPlayer->fSavedGameKey, -1); // no deal yet, so no 'save'
    Bytes header, moves;
    gUndoManager.SaveUndoRecords(header, moves);
    EXPECT_EQ(StoredRecord(PrefsFile(), kUndh, gPlayer->fUndoKey), header);
    EXPECT_EQ(StoredRecord(PrefsFile(), kUndm, gPlayer->fUndoKey), moves);

    // A few moves, two of them undone: the history survives the restart.
    gUndoManager.AddMove(6, 7, 14, 1, 0);
    gUndoManager.AddForceMove(6, 6, 6, 6, 1);
    gUndoManager.AddMove(7, 3, 6, 6, 0);
    // The current place is 2 of 3, which leaves a move to redo and is why gCanDoRedo is expected
    // to be 1 after the restart.
    gUndoManager.fCurrent = 2;
    gPlayer->fUndosThisGame = 1;
    EXPECT_EQ(gUndoManager.UndosThisGame(), 1u); // the manager counts into the player
    gPlayer->fWins[12] = 3;
    gGameChoice = 0;
    SavePrefsData();
    const int16_t key = gPlayer->fPlayerKey;
    EXPECT_EQ(StoredRecord(PrefsFile(), kPlyr, key), PlayerBytes(*gPlayer));
    EXPECT_EQ(StoredCount(PrefsFile(), kWins), 23);
    EXPECT_EQ(StoredRecord(PrefsFile(), kPref, 0).size(), static_cast<size_t>(TAVPrefsRecord::kRecordSize));

    // The next start.
    ResetPrefsState();
    SetPrefsHooks(RecordingHooks());
    GetPreferences();
    EXPECT_EQ(gPrefsCreated, 0);
    EXPECT_EQ(gGameChoice, 0);
    LoadOrCreatePlayers();
    ASSERT_EQ(gPlayer, &gPlayers[0]);
    EXPECT_EQ(gPlayer->fPlayerKey, key);
    EXPECT_EQ(gPlayer->fWins[12], 3u);
    EXPECT_EQ(gPlayer->fUndosThisGame, 1u);
    EXPECT_EQ(gUndoManager.GetNumMoves(), 3);
    EXPECT_EQ(gUndoManager.GetCurrent(), 2);
    EXPECT_EQ(gUndoManager.GetEntry(2).fForce, 1);
    EXPECT_EQ(gUndoManager.GetEntry(3).fTo, 6);
    EXPECT_EQ(gCanDoRedo, 1);
    EXPECT_EQ(gSavedGame.IsNoGame(), true);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Preferences, RecreatesADamagedStoreAndKeepsTheOldFileBesideIt)
{
    struct Case {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        {"an empty file", [this] { PutFile(PrefsFile(), {}); }},
        {"a file under 12 bytes", [this] { PutFile(PrefsFile(), {0xFF, 0xFF, 0, 0, 0, 1}); }},
        {"a 'pref' one byte short", [this] {
             Bytes pref = PrefFixture();
             pref.pop_back();
             MakeStore(PrefsFile(), {{kPref, 0, pref}});
         }},
        {"a 'pref' of a newer version", [this] { MakeStore(PrefsFile(), {{kPref, 0, PrefFixture(2)}}); }},
        {"a table pointing past the end", [this] {
             MakeStore(PrefsFile(), {{kPref, 0, PrefFixture()}});
             Bytes file = FileBytes(PrefsFile());
             // The table is left as it was, so the record it describes now ends beyond the end of
             // the file.
             file.resize(file.size() - 100);
             PutFile(PrefsFile(), file);
         }},
        {"an unused record larger than any the program writes", [this] {
             MakeStore(PrefsFile(), {{kPref, 0, PrefFixture()}, {Type("chal"), 0, Bytes(16, 1)}});
             Bytes file = FileBytes(PrefsFile());
             // One byte more than the limit. The loop finds the 'chal' entry by its type at offset
             // 8, raises its size at offset 4, and extends the file from the record's start, held
             // at offset 0, to cover it. The record thus lies inside the file, and its size is the
             // one thing wrong with it.
             const int32_t huge = KPLKeyFile::kMaxRecordSize + 1;
             for (size_t entry = 12; entry + 16 <= 140; entry += 16)
                 if (GetBE32(&file[entry + 8]) == static_cast<uint32_t>(Type("chal"))) {
                     PutBE32(&file[entry + 4], static_cast<uint32_t>(huge));
                     file.resize(GetBE32(&file[entry]) + static_cast<size_t>(huge), 0);
                 }
             PutFile(PrefsFile(), file);
         }},
    };
    for (const Case &c : cases) {
        ResetPrefsState();
        SetPrefsHooks(RecordingHooks());
        messages_.clear();
        errors_.clear();
        // A copy left by the case before would push this one's copy to another name.
        fs::remove(PrefsFile() + ".bak");
        c.make();
        const Bytes damaged = FileBytes(PrefsFile());

        GetPreferences();
        ASSERT_EQ(messages_.size(), 1u) << c.what;
        EXPECT_EQ(errors_, messages_) << c.what << ": told as an error";
        EXPECT_NE(messages_[0].find("damaged"), std::string::npos) << c.what;
        EXPECT_NE(messages_[0].find(PrefsFile() + ".bak"), std::string::npos) << c.what;
        EXPECT_EQ(FileBytes(PrefsFile() + ".bak"), damaged) << c.what;
        EXPECT_EQ(FileBytes(PrefsFile()).size(), 140u) << c.what;
        EXPECT_TRUE(gDatabaseFile.IsWritable()) << c.what;
        EXPECT_EQ(gPrefsCreated, 1) << c.what;
        EXPECT_EQ(gWindowSize, 6) << c.what;
        EXPECT_EQ(gGameChoice, 12) << c.what;
    }
}

TEST_F(Preferences, EveryDamagedStoreIsKeptUnderANameOfItsOwn)
{
    const std::vector<Bytes> damaged = {Bytes{1, 2, 3}, Bytes{4, 5}, Bytes(7, 6)};
    PutFile(PrefsFile() + ".bak.1", {9}); // a copy the player made: never replaced
    for (size_t round = 0; round < damaged.size(); ++round) {
        ResetPrefsState();
        SetPrefsHooks(RecordingHooks());
        messages_.clear();
        PutFile(PrefsFile(), damaged[round]);
        GetPreferences();
        // ".bak" is free in round 0. After that ".bak" and the player's ".bak.1" are both taken,
        // so round 1 gets ".bak.2" and round 2 gets ".bak.3".
        const std::string kept = PrefsFile() + (round == 0 ? ".bak" : ".bak." + std::to_string(round + 1));
        ASSERT_EQ(messages_.size(), 1u) << round;
        EXPECT_NE(messages_[0].find("kept as " + kept + "."), std::string::npos) << messages_[0];
        EXPECT_EQ(FileBytes(kept), damaged[round]) << kept;
        EXPECT_TRUE(gDatabaseFile.IsWritable());
    }
    EXPECT_EQ(FileBytes(PrefsFile() + ".bak"), damaged[0]);
    EXPECT_EQ(FileBytes(PrefsFile() + ".bak.1"), Bytes{9});
}

// A store or folder that cannot be had is no damage: nothing is set aside,
// recreated or written, and the one message says what happened and why.
TEST_F(Preferences, AStoreThatCannotBeOpenedIsLeftAloneAndThePlayerToldWhy)
{
    struct Case {
        const char *what;
        std::function<void()> make;
        const char *told;
        const char *reason;
    } cases[] = {
        {"a folder where the file should be", [this] { fs::create_directories(PrefsFile()); }, "cannot be read",
         "Is a directory"},
        {"a home that is a file", [this] {
             fs::remove_all(home_ + "/.vexa");
             PutFile(home_ + "/home", {1});
             ::setenv("HOME", (home_ + "/home").c_str(), 1);
             // vexa_initpaths has to run after HOME changes, as the paths are worked out from it.
             // Here the home is a plain file, so no folder can be made in it.
             vexa_initpaths("tav");
         }, "no folder", "Not a directory"},
        {"a home that does not exist", [this] {
             ::setenv("HOME", (home_ + "/gone").c_str(), 1);
             vexa_initpaths("tav");
         }, "no folder", "No such file or directory"},
        {"a home too long for the files", [this] {
             ::setenv("HOME", (home_ + "/" + std::string(4090, 'h')).c_str(), 1);
             // The 4090 letters alone nearly use up Linux's 4096 bytes for a path, which leaves no
             // room for the store's folder and file name.
             vexa_initpaths("tav");
         }, "no folder", "too long"},
    };
    for (const Case &c : cases) {
        ResetPrefsState();
        SetPrefsHooks(RecordingHooks());
        messages_.clear();
        errors_.clear();
        // The case before may have left HOME pointing elsewhere and a file or folder in the way,
        // so the home is built anew and HOME set back before the paths are worked out. The case
        // then spoils it in its own way.
        fs::remove_all(home_);
        fs::create_directories(home_);
        ::setenv("HOME", home_.c_str(), 1);
        vexa_initpaths("tav");
        c.make();
        const std::vector<std::string> before = [&] {
            std::vector<std::string> names;
            for (const auto &entry : fs::recursive_directory_iterator(home_))
                names.push_back(entry.path().string());
            return names;
        }();

        GetPreferences();
        LoadOrCreatePlayers();
        gPlayer->fWins[3] = 4;
        SavePrefsData();
        ASSERT_EQ(messages_.size(), 1u) << c.what;
        EXPECT_TRUE(errors_.empty()) << c.what << ": no damage, so no error";
        EXPECT_NE(messages_[0].find(c.told), std::string::npos) << c.what << ": " << messages_[0];
        EXPECT_NE(messages_[0].find(c.reason), std::string::npos) << c.what << ": " << messages_[0];
        EXPECT_EQ(messages_[0].find("damaged"), std::string::npos) << c.what;
        EXPECT_FALSE(gDatabaseFile.IsOpen()) << c.what;
        EXPECT_EQ(gPrefsCreated, 1) << c.what;
        EXPECT_EQ(gGameChoice, 12) << c.what;
        std::vector<std::string> after;
        for (const auto &entry : fs::recursive_directory_iterator(home_))
            after.push_back(entry.path().string());
        EXPECT_EQ(after, before) << c.what << ": nothing is made or moved";
    }
}

// Runs body in a child process as an ordinary user who owns the home: the
// superuser may open any file.
ChildResult AsOrdinaryUser(const std::string &home, const std::function<int()> &body)
{
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        // The files are handed over so that the child owns them and their owner permissions apply
        // to it. lchown changes a link itself, not its target. The walk does not yield the home
        // itself, hence the separate chown.
        for (const auto &entry : fs::recursive_directory_iterator(home))
            EXPECT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    }
    return RunInChild([&] {
        // The group goes first: once setuid has given up root, setgid would be refused. 99 keeps a
        // failed switch apart from the body's own result of 0.
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return 99;
        return body();
    });
}

TEST_F(Preferences, AStoreWithoutPermissionKeepsItsStatisticsAndIsNotWritten)
{
    CPlayer player;
    player.IPlayer("Kept");
    player.fWins[12] = 42;
    player.fPlayerKey = 8;
    MakeStore(PrefsFile(), {{kPref, 0, PrefFixture()}, {kPlyr, 8, PlayerBytes(player)}});
    // A read-only store is still loaded, so the game is the stored 5 and the wins are 42. An
    // unreadable one leaves the defaults, game 12 and no wins. In both cases the file must stay as
    // it is.
    struct Case {
        fs::perms mode;
        const char *told;
        int game;
        uint32_t wins;
    } cases[] = {
        {fs::perms::owner_read, "cannot be written", 5, 42},
        {fs::perms::none, "cannot be read", 12, 0},
    };
    const Bytes stored = FileBytes(PrefsFile());
    for (const Case &c : cases) {
        fs::permissions(PrefsFile(), c.mode);
        const ChildResult r = AsOrdinaryUser(home_, [&] {
            GetPreferences();
            LoadOrCreatePlayers();
            SavePrefsData();
            // What the child changes in memory is lost with it, so the game, the wins, whether the
            // store is writable, the number of messages and the first message come back as text.
            std::printf("%d %u %d %zu\n%s", gGameChoice, gPlayer->fWins[12], gDatabaseFile.IsWritable() ? 1 : 0,
                        messages_.size(), messages_.empty() ? "" : messages_[0].c_str());
            return 0;
        });
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(std::to_string(c.game) + " " + std::to_string(c.wins) + " 0 1\n")) << r.out;
        EXPECT_NE(r.out.find(c.told), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Permission denied"), std::string::npos) << r.out;
        fs::permissions(PrefsFile(), fs::perms::owner_read);
        EXPECT_EQ(FileBytes(PrefsFile()), stored) << "the store is untouched";
        EXPECT_FALSE(fs::exists(PrefsFile() + ".bak"));
    }
}

// A folder that cannot be written holds a store that can: it is written,
// and nothing says otherwise.
TEST_F(Preferences, AStoreInAReadOnlyFolderIsStillWritten)
{
    MakeStore(PrefsFile(), {{kPref, 0, PrefFixture()}});
    // Without write permission on the folder no file can be made, renamed or removed in it, but an
    // existing file can still be written in place.
    fs::permissions(fs::path(PrefsFile()).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    const ChildResult r = AsOrdinaryUser(home_, [&] {
        vexa_initpaths("tav"); // as at a start: no word that the store will not be saved
        GetPreferences();
        LoadOrCreatePlayers();
        gPlayer->fWins[3] = 17;
        SavePrefsData();
        std::printf("%zu %d", messages_.size(), gDatabaseFile.IsWritable() ? 1 : 0);
        return 0;
    });
    // Given back before the first ASSERT, which could otherwise end the test with the folder still
    // read-only.
    fs::permissions(fs::path(PrefsFile()).parent_path(), fs::perms::owner_all);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "0 1");
    EXPECT_EQ(r.err.find("not be saved"), std::string::npos) << r.err;
    EXPECT_EQ(StoredCount(PrefsFile(), kPlyr), 1);
    EXPECT_EQ(StoredCount(PrefsFile(), kWins), 23);
}

TEST_F(Preferences, LoadsAStoredRecordWithItsValuesBroughtIntoRange)
{
    Bytes pref = PrefFixture();
    // Two fields are out of range and are replaced by 6 and 12. The window top of 20 and the save
    // counter of 7 are in range and must come through unchanged.
    PutBE16(&pref[2], 9);    // size index
    PutBE16(&pref[16], 40);  // game index
    MakeStore(PrefsFile(), {{kPref, 0, pref}});
    GetPreferences();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(gPrefsCreated, 0);
    EXPECT_EQ(gWindowSize, 6);
    EXPECT_EQ(gWindowWidth, 1210);
    EXPECT_EQ(gGameChoice, 12);
    EXPECT_EQ(gPrefsData->fWindowTop, 20);
    EXPECT_EQ(gPrefsData->fSaveCounter, 7);
}

// The place where the window was left, on the 1280 x 1024 screen of the tests
// with a window of 1210 x 740: the window always ends up wholly on the screen.
TEST_F(Preferences, AStoredWindowPlaceOffTheScreenIsBroughtBack)
{
    struct Case {
        int16_t top, left, wantTop, wantLeft;
    } cases[] = {
        {20, 35, 20, 35},
        {32767, 32767, 1024 - 740, 1280 - 1210},
        {-32768, -32768, 0, 0},
        {-5, 1200, 0, 1280 - 1210},
        {1000, -1100, 1024 - 740, 0},
    };
    // Each coordinate is limited by itself, the top to 0..284 (1024 - 740) and the left to 0..70
    // (1280 - 1210). So (-5, 1200) becomes (0, 70) and (1000, -1100) becomes (284, 0).
    for (const Case &c : cases) {
        ResetPrefsState();
        SetPrefsHooks(RecordingHooks());
        Bytes pref = PrefFixture();
        PutBE16(&pref[2], 6); // the size that fits the screen
        PutBE32(&pref[4], 1210);
        PutBE32(&pref[8], 740);
        PutBE16(&pref[12], static_cast<uint16_t>(c.top));
        PutBE16(&pref[14], static_cast<uint16_t>(c.left));
        MakeStore(PrefsFile(), {{kPref, 0, pref}});
        GetPreferences();
        EXPECT_EQ(gPrefsData->fWindowTop, c.wantTop) << c.top << "," << c.left;
        EXPECT_EQ(gPrefsData->fWindowLeft, c.wantLeft) << c.top << "," << c.left;
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Preferences, AStoreWithoutPrefStartsFromDefaultsSilently)
{
    // A well-formed store that just lacks 'pref' is no damage: no message, no copy, and the record
    // that is there must survive.
    MakeStore(PrefsFile(), {{Type("bgPt"), 0, Bytes(8, 1)}});
    GetPreferences();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(gPrefsCreated, 1);
    EXPECT_FALSE(fs::exists(PrefsFile() + ".bak"));
    EXPECT_EQ(StoredCount(PrefsFile(), Type("bgPt")), 1);
}

TEST_F(Preferences, AMissingWinnableListComesFromItsText)
{
    // Text 11000 + n serves list n. It gives a count and then the seeds in hexadecimal; "3 d e"
    // announces three and holds two, and the two are taken.
    LoadTexts("11010 \"3 a b c\"\n11011 \"3 d e\"\n11012 \"2 1 2\"\n");
    MakeStore(PrefsFile(), {{kPref, 0, PrefFixture()}, {kWins, 12, Bytes{0, 0, 0, 1, 0, 0, 0, 9}}});
    GetPreferences();
    EXPECT_EQ(gWinnableGames[10].Seeds(), (std::vector<uint32_t>{0xA, 0xB, 0xC}));
    EXPECT_EQ(gWinnableGames[11].Seeds(), (std::vector<uint32_t>{0xD, 0xE}));
    EXPECT_EQ(gWinnableGames[12].Seeds(), std::vector<uint32_t>{9}); // the record, not the text
    EXPECT_EQ(gWinnableGames[0].Count(), 0u);

    ResetPrefsState();
    LoadTexts("11010 \"1 f\"\n");
    GetPreferences(); // defaults: every list from its text
    EXPECT_EQ(gWinnableGames[10].Seeds(), std::vector<uint32_t>{0xF});
}

TEST_F(Preferences, EveryTenthSaveCompactsTheStore)
{
    GetPreferences();
    LoadOrCreatePlayers();
    std::vector<int16_t> counters;
    for (int save = 1; save <= 10; ++save) {
        gWinnableGames[3].Append(static_cast<uint32_t>(save)); // grows 'Wins' 3: dead space
        SavePrefsData();
        const Bytes pref = StoredRecord(PrefsFile(), kPref, 0);
        // The counter is taken from the file, not from memory; the tenth save sets it back to 0
        // along with the compaction.
        counters.push_back(static_cast<int16_t>(GetBE16(&pref[42])));
        KPLKeyInfo info;
        ASSERT_EQ(gDatabaseFile.GetInfo(&info), 0);
        if (save == 1) {
            EXPECT_GT(info.fileSize, info.bytesInUse);
        } else if (save == 10) {
            EXPECT_EQ(info.fileSize, info.bytesInUse);
        }
    }
    EXPECT_EQ(counters, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    // Ten seeds of 4 bytes after a 4-byte count: 4 + 10 * 4 = 44.
    EXPECT_EQ(StoredRecord(PrefsFile(), kWins, 3).size(), 44u);
}

// A first start with its player, and `deal` in play.
void StartSitting(FakeDeal &deal)
{
    GetPreferences();
    LoadOrCreatePlayers();
    // The deal is passed by address and not copied: later changes to it by the test go into the
    // next save, and it has to outlive the sitting.
    SetCurrentDeal(&deal);
}

// The games of Klondike ended, as the next start finds them.
uint32_t KlondikeGamesEndedAtTheNextStart()
{
    // Ends the sitting: the globals are cleared and refilled from the file, so the count returned
    // is the stored one. Without a player it is 0.
    ResetPrefsState();
    GetPreferences();
    LoadOrCreatePlayers();
    return gPlayer ? gPlayer->fGamesEnded[12] : 0;
}

// Every new deal rewrites the player and the deal in fresh slots, and the
// saves that count towards compaction come only at the quit.
TEST_F(Preferences, ALongSittingOfNewDealsKeepsTheStoreSmall)
{
    FakeDeal deal = FakeDeal::Dealt(13, 4);
    StartSitting(deal);
    int32_t largest = 0;
    for (int round = 0; round < 300; ++round) {
        deal.seed += 1;
        ++gPlayer->fGamesEnded[12];
        gPlayer->SaveToPrefs();
        largest = std::max(largest, static_cast<int32_t>(fs::file_size(PrefsFile())));
    }
    KPLKeyInfo info;
    ASSERT_EQ(gDatabaseFile.GetInfo(&info), 0);
    // Twice the bytes in use plus 655360 (512 KiB and 128 KiB) is the bound, and it does not grow
    // with the 300 rounds.
    EXPECT_LT(largest, 2 * info.bytesInUse + 512 * 1024 + 128 * 1024);
    EXPECT_EQ(KlondikeGamesEndedAtTheNextStart(), 300u);
}

// Each new deal rewrites the player, the deal and its history at the sizes
// they had: the rewrites take the room earlier ones left, so the store stays
// at the size it reached.
TEST_F(Preferences, NewDealsRewriteTheStoreWithoutGrowingIt)
{
    FakeDeal deal = FakeDeal::Dealt(13, 4);
    StartSitting(deal);
    // The first rewrites still lay out their room; two rounds let the file reach the size that is
    // measured next.
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        SavePrefsData();
        gPlayer->SaveToPrefs();
    }
    const uintmax_t reached = fs::file_size(PrefsFile());
    for (int round = 1; round <= 12; ++round) {
        deal.seed += 1;
        ++gPlayer->fGamesEnded[12];
        gPlayer->SaveToPrefs();
        // Rounds 4, 8 and 12 save in full, which with the two of the warm-up makes five saves. Ten
        // would bring on a compaction, so the size here is held by reusing room alone.
        if (round % 4 == 0)
            SavePrefsData();
        EXPECT_LE(fs::file_size(PrefsFile()), reached) << "after new deal " << round;
    }
    EXPECT_EQ(KlondikeGamesEndedAtTheNextStart(), 12u);
}

// A disk that fills up (here a file size limit at the end of the table):
// the player is told once why, and every record keeps what it last held, so
// the next start finds the last save that went through.
TEST_F(Preferences, AFullDiskIsToldOnceAndTheLastGoodSaveIsKept)
{
    FakeDeal deal = FakeDeal::Dealt(13, 4);
    StartSitting(deal);
    gPlayer->fGamesEnded[12] = 5;
    SavePrefsData();
    ASSERT_TRUE(messages_.empty());
    const Bytes good = FileBytes(PrefsFile());
    const ChildResult r = RunInChild([&] {
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with
        // EFBIG instead, whose text is the "File too large" looked for below.
        std::signal(SIGXFSZ, SIG_IGN);
        // Bytes 6 to 9 of the header give the end of the table. A limit there refuses writes to
        // the record area, even inside the present file, while the table could still be changed; a
        // save that altered the table before its records were written would show up in the
        // comparison below.
        const rlim_t tableEnd = GetBE32(&good[6]);
        const rlimit limit{tableEnd, tableEnd};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (int round = 0; round < 3; ++round) {
            deal.seed += 1;
            ++gPlayer->fGamesEnded[12];
            gWinnableGames[3].Append(static_cast<uint32_t>(round)); // grows 'Wins' 3
            gPlayer->SaveToPrefs();
            SavePrefsData();
        }
        std::printf("%zu\n%s", messages_.size(), messages_.empty() ? "" : messages_[0].c_str());
        return 0;
    });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("1\n")) << r.out;
    EXPECT_NE(r.out.find("cannot be written"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("File too large"), std::string::npos) << r.out;
    EXPECT_EQ(FileBytes(PrefsFile()), good);
    // The counts raised to 8 lived in the child; the file still says 5.
    EXPECT_EQ(KlondikeGamesEndedAtTheNextStart(), 5u);
}

TEST_F(Preferences, FindUnusedKeyStopsWhenTheStoreCannotAnswer)
{
    // The store lost after the start: no id, one message however often it
    // is asked.
    GetPreferences();
    ASSERT_TRUE(messages_.empty());
    gDatabaseFile.Close();
    EXPECT_EQ(FindUnusedKey(kPlyr), -1);
    EXPECT_EQ(FindUnusedKey(kSave), -1);
    CPlayer player;
    player.SaveStatsToPrefs();
    EXPECT_EQ(player.fPlayerKey, -1);
    EXPECT_EQ(messages_.size(), 1u);

    // An open store: ids already taken are drawn past.
    GetPreferences();
    // The same random seed is set before each search, so the ids to be drawn are known. The first
    // is taken for 'save', so the next draw is returned; for 'plyr' that id is free, as ids count
    // within their own type.
    SetRandSeed(7);
    const auto first = static_cast<int16_t>(GetRandom(32767));
    const auto second = static_cast<int16_t>(GetRandom(32767));
    ASSERT_NE(first, second);
    ASSERT_EQ(gDatabaseFile.Write(kSave, first, 4, "abcd"), 0);
    SetRandSeed(7);
    EXPECT_EQ(FindUnusedKey(kSave), second);
    SetRandSeed(7);
    EXPECT_EQ(FindUnusedKey(kPlyr), first);
}

// Another copy holds the store: this one reads it, writes nothing and says so
// once. Asked to start afresh, it leaves the store to its holder as well.
TEST_F(Preferences, AStoreHeldByAnotherCopyIsReadAndThePlayerToldOnce)
{
    struct Case {
        const char *deletePrefs;
        bool notDeleted; // the message says that the store was not deleted
    } cases[] = {{"0", false}, {"1", true}};
    for (const Case &c : cases) {
        ResetPrefsState();
        SetPrefsHooks(RecordingHooks());
        messages_.clear();
        MakeStore(PrefsFile(), {{kPref, 0, PrefFixture()}});
        KPLKeyFile holder;
        // The holder opens first and writable, so the program's own open finds the store taken and
        // falls back to reading.
        ASSERT_EQ(holder.Open(PrefsFile().c_str(), KPLKeyFile::kOpenWritable, 129, 0), 0);
        const Bytes held = FileBytes(PrefsFile());
        vexa_insertconfig("deleteprefs", c.deletePrefs);
        GetPreferences();
        EXPECT_EQ(gPrefsCreated, 0) << c.deletePrefs;
        EXPECT_EQ(gGameChoice, 5) << c.deletePrefs;
        EXPECT_FALSE(gDatabaseFile.IsWritable()) << c.deletePrefs;
        LoadOrCreatePlayers();
        SavePrefsData();
        ASSERT_EQ(messages_.size(), 1u) << c.deletePrefs;
        EXPECT_NE(messages_[0].find("cannot be written"), std::string::npos) << messages_[0];
        EXPECT_NE(messages_[0].find("is using it"), std::string::npos) << messages_[0];
        EXPECT_EQ(messages_[0].find("not deleted") != std::string::npos, c.notDeleted) << messages_[0];
        EXPECT_EQ(FileBytes(PrefsFile()), held) << c.deletePrefs;
        EXPECT_EQ(StoredCount(PrefsFile(), kPlyr), 0) << c.deletePrefs;
        // The holder's file is still the one on disk.
        ASSERT_EQ(holder.Write(kPlyr, 3, 4, "abcd"), 0);
        // The write went through the holder's open file and is read back here by path; had the
        // store been replaced, the path would lead to another file and the count would stay 0.
        EXPECT_EQ(StoredCount(PrefsFile(), kPlyr), 1) << c.deletePrefs;
    }
}

TEST_F(Preferences, LoadsNoMorePlayersThanTheTableHolds)
{
    CPlayer a, b, c;
    a.IPlayer("A");
    b.IPlayer("B");
    c.IPlayer("C");
    a.fWins[0] = 11;
    a.fPlayerKey = 999; // the id it is stored under wins
    // The records are given as 300, 20, 4000 and the table takes one player: the one with the
    // lowest id, 20, wherever it stands in the list.
    MakeStore(PrefsFile(), {{kPref, 0, PrefFixture()},
                            {kPlyr, 300, PlayerBytes(b)},
                            {kPlyr, 20, PlayerBytes(a)},
                            {kPlyr, 4000, PlayerBytes(c)}});
    GetPreferences();
    LoadOrCreatePlayers();
    EXPECT_EQ(exits_, 0);
    EXPECT_EQ(gNumPlayers, 1);
    ASSERT_EQ(gPlayer, &gPlayers[0]);
    EXPECT_STREQ(gPlayer->fPlayerName.data(), "A");
    EXPECT_EQ(gPlayer->fPlayerKey, 20);
    EXPECT_EQ(gPlayer->fWins[0], 11u);
    EXPECT_EQ(StoredCount(PrefsFile(), kPlyr), 3); // the others stay in the file
}

TEST_F(Preferences, APlayerRecordOfTheWrongSizeSetsTheStoreAsideAndEnds)
{
    MakeStore(PrefsFile(), {{kPref, 0, PrefFixture()}, {kPlyr, 5, Bytes(100, 7)}});
    const Bytes before = FileBytes(PrefsFile());
    GetPreferences();
    // The damage shows here, after GetPreferences has accepted the store: the file and its 'pref'
    // are in order, and the player record of 100 bytes is not.
    LoadOrCreatePlayers();
    EXPECT_EQ(exits_, 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(errors_, messages_) << "told as an error";
    EXPECT_NE(messages_[0].find("player record"), std::string::npos);
    EXPECT_NE(messages_[0].find(".bak"), std::string::npos);
    EXPECT_EQ(FileBytes(PrefsFile() + ".bak"), before);
    EXPECT_FALSE(fs::exists(PrefsFile()));
    EXPECT_FALSE(gDatabaseFile.IsOpen());
}

TEST_F(Preferences, DeletePrefsOptionStartsAfresh)
{
    MakeStore(PrefsFile(), {{kPref, 0, PrefFixture()}});
    // Asked for through the option, so the old store goes without a message or a copy; the new one
    // holds no 'pref' right after the start.
    vexa_insertconfig("deleteprefs", "1");
    GetPreferences();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(gPrefsCreated, 1);
    EXPECT_FALSE(fs::exists(PrefsFile() + ".bak"));
    EXPECT_EQ(StoredCount(PrefsFile(), kPref), 0);
}

TEST_F(Preferences, TheFileNameComesFromItsTextOrTheBuiltInName)
{
    const std::string dir = home_ + "/.vexa/TAV/";
    struct Case {
        const char *texts;
        std::string file;
    } cases[] = {
        {"", dir + "TAV.prefs"},
        {"814 \"My.prefs\"\n", dir + "My.prefs"},
        {"814 \"\"\n", dir + "TAV.prefs"},
        {"814 \"../elsewhere\"\n", dir + "TAV.prefs"},
    };
    // An empty text counts as none, and a name that leads out of the folder is refused; both give
    // the built-in name.
    for (const Case &c : cases) {
        CloseDB();
        LoadTexts(c.texts);
        EXPECT_EQ(PrefsFilePath(), c.file) << c.texts;
    }
}

TEST_F(Preferences, ASaveStoresTheDealAndTheOptionsAndApplyingRestoresThem)
{
    uint32_t now = 5000;
    SetSecondsClock([&] { return now; });
    GetPreferences();
    LoadOrCreatePlayers();
    FakeDeal deal = FakeDeal::Dealt(13, 4);
    // Ten seconds before the clock's 5000. The save banks those 10 and moves the start to 5000, so
    // that a further save does not count them twice.
    deal.startTime = 4990;
    deal.seed = 31337;
    SetCurrentDeal(&deal);
    gTimer.ITimer();
    gGameChoice = 0;
    gSoundOn = 0;
    gShowScore = 9;

    gPlayer->SaveToPrefs();
    EXPECT_GE(gPlayer->fSavedGameKey, 0);
    EXPECT_EQ(gPlayer->fBankedSeconds, 10u);
    EXPECT_EQ(deal.startTime, 5000u);
    EXPECT_EQ(gPlayer->fSoundOn, 0);
    EXPECT_EQ(gPlayer->fShowScore, 1);
    const Bytes save = StoredRecord(PrefsFile(), kSave, gPlayer->fSavedGameKey);
    ASSERT_EQ(save.size(), static_cast<size_t>(CSavedGame::kRecordSize));
    EXPECT_EQ(GetBE32(&save[52]), 31337u);

    std::vector<uint8_t> faces;
    TAVPrefsHooks hooks = RecordingHooks();
    hooks.setHiddenCardFaces = [&](uint8_t on) { faces.push_back(on); };
    SetPrefsHooks(hooks);
    gSoundOn = 1;
    gGameChoice = 5;
    gSavedGame.ISavedGame();
    gPlayer->UsePrefs();
    EXPECT_EQ(gSoundOn, 0);
    EXPECT_EQ(gGameChoice, 0);
    EXPECT_EQ(gSavedGame.fSeed, 31337u);
    // UsePrefs calls the hook both times, with 0 for the ordinary name and 1 for this one.
    SetText(gPlayer->fPlayerName, "Vivera");
    gPlayer->UsePrefs();
    EXPECT_EQ(faces, (std::vector<uint8_t>{0, 1}));
}

} // namespace

namespace {

using namespace prefs_test;

using Players = PrefsEnv;

TEST_F(Players, APlayerIsFoundByItsWholeNameAmongThoseInTheTable)
{
    GetPreferences();
    LoadOrCreatePlayers();
    struct Case {
        const char *name;
        int16_t index;
    } cases[] = {{"Sample Player", 0}, {"Sample", -1}, {"sample player", -1}, {"Sample Player ", -1}, {"", -1}};
    // The name must match in full, with case and spaces: "Sample" and "Sample Player " both give
    // -1.
    for (const Case &c : cases) {
        EXPECT_EQ(FindPlayerIndex(c.name), c.index) << '"' << c.name << '"';
        EXPECT_EQ(DoesPlayerExist(c.name), c.index >= 0 ? 1 : 0) << '"' << c.name << '"';
    }
    gNumPlayers = 0; // an entry past the count is no player
    EXPECT_EQ(FindPlayerIndex("Sample Player"), -1);
    EXPECT_EQ(DoesPlayerExist("Sample Player"), 0);
}

// The player's sound option is turned off before the change; the stored
// record has it on.
TEST_F(Players, ChangingPlayerAppliesTheRecordThenGreetsAndStartsItsDeal)
{
    uint32_t now = 5000;
    SetSecondsClock([&] { return now; });
    // Before the change the global option is off and the stored one on. Saving first stores the 0,
    // which is then loaded; without that the stored 1 comes back. For the unknown name nothing is
    // loaded, so the sound stays 0 and the game 5.
    struct Case {
        const char *what;
        const char *name;
        uint8_t save;
        bool savedDeal;        // the player has a deal of game 0 stored
        uint8_t soundAfter;    // 0 when the change stored the option first
        int16_t gameAfter;     // 5 before the change
        bool greetedAndDealt;
    } cases[] = {
        {"saved first", "Sample Player", 1, false, 0, 12, true},
        {"not saved first", "Sample Player", 0, false, 1, 12, true},
        {"with a stored deal", "Sample Player", 0, true, 1, 0, true},
        {"an unknown name", "Nobody", 0, false, 0, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResetPrefsState();
        SetPrefsHooks(RecordingHooks());
        fs::remove(PrefsFile());
        GetPreferences();
        LoadOrCreatePlayers();
        FakeDeal deal = FakeDeal::Dealt(13, 4);
        if (c.savedDeal) {
            SetCurrentDeal(&deal);
            gGameChoice = 0;
            gPlayer->SaveToPrefs();
            SetCurrentDeal(nullptr);
        }
        std::vector<std::string> calls;
        TAVPrefsHooks hooks = RecordingHooks();
        hooks.sayHello = [&] { calls.push_back("hello"); };
        // Notes the game at the time of the call; "start 0" after "hello" shows that the stored
        // deal's game was in place before the deal was started.
        hooks.startSavedGame = [&] { calls.push_back("start " + std::to_string(gGameChoice)); };
        SetPrefsHooks(hooks);
        // Set after the player has been stored, so the record keeps its 1.
        gSoundOn = 0;
        gGameChoice = 5;

        ChangeCurrentPlayer(c.name, c.save);
        EXPECT_EQ(gPlayer, &gPlayers[0]);
        EXPECT_EQ(gSoundOn, c.soundAfter);
        EXPECT_EQ(gGameChoice, c.gameAfter);
        const std::vector<std::string> expected =
            c.greetedAndDealt ? std::vector<std::string>{"hello", "start " + std::to_string(c.gameAfter)}
                              : std::vector<std::string>{};
        EXPECT_EQ(calls, expected);
        // The sound option is the 16-bit number at offset 1448 of the 'plyr' record.
        EXPECT_EQ(GetBE16(&StoredRecord(PrefsFile(), kPlyr, gPlayer->fPlayerKey)[1448]), c.save == 1 ? 0 : 1)
            << "the stored sound option";
    }
}

} // namespace
