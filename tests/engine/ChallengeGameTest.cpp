// Challenge games: the stored record, the best-13 table, the default file
// name, and the challenge file written and read through the record store.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "CChallengeGame.h"
#include "CSavedGame.h"
#include "CTimer.h"
#include "FakeDeal.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "KPLResourceDB.h"
#include "RecordFixture.h"
#include "TAVRecordLink.h"
#include "TAVSecondsClock.h"
#include "TAVSharedState.h"
#include "TAVShellHooks.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
// Stored and PutRecord look the record up by this type together with id 123.
const int32_t kChal = static_cast<int32_t>(KPLTypeCode("chal"));
// The clock stands still at this second, so play times can be checked exactly: a start at kNow -
// 100 is 100 seconds of play.
constexpr uint32_t kNow = 2'000'000;

// Tests compare whole games through these bytes, so a difference in a stored field that no test
// names still shows.
Bytes Encoded(const CChallengeGame &game)
{
    Bytes out(CChallengeGame::kRecordSize);
    game.Encode(std::span<uint8_t, CChallengeGame::kRecordSize>(out.data(), out.size()));
    return out;
}

void PutFile(const std::string &path, const std::string &text)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

// The score is signed here although the table's entry holds it unsigned, so that a result such as
// -3 can be written and compared as it is.
struct Result {
    std::string name;
    uint32_t seconds;
    int32_t score;
    bool operator==(const Result &) const = default;
};

// Only the first fNumEntries rows are in use; the rest of the table is left out.
std::vector<Result> ResultsOf(const CChallengeGame &game)
{
    std::vector<Result> out;
    for (size_t i = 0; i < game.fNumEntries; ++i) {
        const CChallengeGame::Entry &e = game.fEntries[i];
        out.push_back({e.name.data(), e.seconds, static_cast<int32_t>(e.score)});
    }
    return out;
}

// Rows are taken in the order given, without sorting, so callers list them best first for the rule
// they test. At most 13 results fit, as nothing here checks the count before fEntries is indexed.
CChallengeGame TableOf(const std::vector<Result> &results)
{
    CChallengeGame game;
    std::strcpy(game.fGameName.data(), "Klondike");
    game.fSeed = 99;
    game.fTargetScore = 52;
    for (const Result &r : results) {
        CChallengeGame::Entry &e = game.fEntries[game.fNumEntries++];
        std::strncpy(e.name.data(), r.name.c_str(), e.name.size() - 1);
        e.seconds = r.seconds;
        e.score = static_cast<uint32_t>(r.score);
    }
    return game;
}

TEST(ChallengeRecord, RoundTripsTheFixtureByteForByte)
{
    // The third result has a two-byte character in its name and a negative score, so the trip
    // through Decode and Encode covers both.
    const Bytes fixture = LoadRecordFixture("chal.hex");
    CChallengeGame game;
    ASSERT_EQ(game.Decode(fixture), ChallengeFault::None);
    EXPECT_EQ(game.fVersion, 1);
    EXPECT_EQ(game.fSeed, 0x0BADF00Du);
    EXPECT_EQ(game.fTargetScore, 52);
    EXPECT_STREQ(game.fGameName.data(), "Klondike");
    EXPECT_EQ(ResultsOf(game), (std::vector<Result>{{"Ann", 65, 52}, {"Bob", 3605, 40}, {"Zoë", 300, -3}}));
    EXPECT_EQ(Encoded(game), fixture);
}

TEST(ChallengeRecord, RefusesRecordsThatDoNotHoldTogether)
{
    // The offsets follow the record's layout: version at 0, entry count at 2, the 50-byte game
    // name at 10, then entries of 32 bytes from 60. Byte 92 (60 + 32) therefore starts the second
    // player's name and byte 444 (60 + 12 * 32) the thirteenth's. The fixture uses three entries,
    // so that last case shows that names of unused rows are checked too.
    const Bytes fixture = LoadRecordFixture("chal.hex");
    struct Case {
        const char *what;
        std::function<void(Bytes &)> damage;
        ChallengeFault fault;
    } cases[] = {
        {"479 bytes", [](Bytes &b) { b.pop_back(); }, ChallengeFault::Size},
        {"481 bytes", [](Bytes &b) { b.push_back(0); }, ChallengeFault::Size},
        {"version 2", [](Bytes &b) { PutBE16(&b[0], 2); }, ChallengeFault::Version},
        {"version 0", [](Bytes &b) { PutBE16(&b[0], 0); }, ChallengeFault::Version},
        {"game name without end", [](Bytes &b) { std::memset(&b[10], 'K', 50); }, ChallengeFault::Name},
        {"14 entries", [](Bytes &b) { PutBE16(&b[2], 14); }, ChallengeFault::EntryCount},
        {"65535 entries", [](Bytes &b) { PutBE16(&b[2], 0xFFFF); }, ChallengeFault::EntryCount},
        {"a player name without end", [](Bytes &b) { std::memset(&b[92], 'B', 24); }, ChallengeFault::EntryName},
        {"an unused name without end", [](Bytes &b) { std::memset(&b[444], 'x', 24); },
         ChallengeFault::EntryName},
    };
    // Decode works on a game that already holds a result, and that result must survive each
    // refusal. The bad thirteenth name is the strictest case: the rows before it are in order, yet
    // none of them may reach the game.
    const CChallengeGame untouched = TableOf({{"Eve", 1, 2}});
    for (const Case &c : cases) {
        Bytes bytes = fixture;
        c.damage(bytes);
        CChallengeGame game = untouched;
        EXPECT_EQ(game.Decode(bytes), c.fault) << c.what;
        EXPECT_EQ(Encoded(game), Encoded(untouched)) << c.what;
    }
}

TEST(ChallengeName, OrdinalSuffixes)
{
    // The second number is a text number: 18 for "th", 19 "st", 20 "nd", 21 "rd". The last digit
    // decides, except that 11 to 13 take "th" in every hundred, so 111 gives 18 while 101 gives
    // 19.
    const std::pair<uint32_t, int16_t> cases[] = {{1, 19},  {2, 20},  {3, 21},  {4, 18},   {11, 18},
                                                  {12, 18}, {13, 18}, {21, 19}, {22, 20},  {23, 21},
                                                  {111, 18}, {112, 18}, {101, 19}, {0, 18}};
    for (auto [n, text] : cases)
        EXPECT_EQ(OrdinalSuffixText(n), text) << n;
}

TEST(ChallengeName, CutsOnACharacterBoundaryWithAnEllipsis)
{
    const std::string e = "\xC3\xA9"; // é
    std::string long_ = "a";
    for (int i = 0; i < 20; ++i)
        long_ += e;
    // The limit is in bytes and the ellipsis takes 3 of the 31, which leaves 28 for text. The long
    // string is "a" and twenty 2-byte characters, 41 bytes; thirteen of them end at byte 27 and a
    // fourteenth would end at 29, so the cut falls at 27 and the result has 30 bytes. The last
    // case is well under the limit but is still cut, at its invalid byte.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"short", "short"},
        {std::string(31, 'x'), std::string(31, 'x')},
        {std::string(32, 'x'), std::string(28, 'x') + "\xE2\x80\xA6"},
        {long_, "a" + [&] { std::string s; for (int i = 0; i < 13; ++i) s += e; return s; }() + "\xE2\x80\xA6"},
        {"bad\xC9", "bad\xE2\x80\xA6"}, // a stray byte is no character
    };
    for (const Case &c : cases) {
        const std::string out = CutWithEllipsis(c.in, 31);
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_LE(out.size(), 31u);
        EXPECT_TRUE(g_utf8_validate(out.data(), static_cast<gssize>(out.size()), nullptr)) << c.in;
    }
}

// One player, one deal, the real resource text and a folder of its own.
class Challenge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        dir_ = fs::temp_directory_path() / ("tav-chal-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ASSERT_TRUE(InitializeDB(TAV_SOURCE_DIR "/data/TAV.txt"));
        TAVRecordLink link;
        // The hooks read the fixture's members at the time of the call, so a test changes the
        // player, the counts or the banked seconds simply by assigning to them.
        link.playerName = [this] { return player_.c_str(); };
        // Any game but 12 reports no games played, so a lookup with the wrong index shows up as
        // "1st" in the default name.
        link.gamesPlayed = [this](int16_t game, bool winnable) {
            return game == 12 ? played_[winnable ? 1 : 0] : 0u;
        };
        link.bankedSeconds = [this] { return &banked_; };
        SetRecordLink(link);
        TAVShellHooks hooks;
        hooks.showError = [this](int16_t n) { errors_.push_back(n); };
        SetShellHooks(hooks);
        SetSecondsClock([] { return kNow; });
        deal_.name = "Klondike";
        deal_.seed = 4242;
        SetCurrentDeal(&deal_);
        // With the timer off a result takes the banked seconds alone, which lets the table tests
        // set its time directly.
        gTimer.fTimerOn = 0;
        gGameChoice = 12;
        // UpdateChallengeStats does nothing until a card has been moved, so the fixture starts as
        // if one had been.
        gMovedACard = 1;
        gGameWon = 0;
        gWinnableGamesOn = 0;
        gCurrentChalPlayerIndex = -1;
        saved_ = gChallengeFileSpec;
        // Only the path is set; the file does not exist until a test writes it.
        gChallengeFileSpec.SetFileName(Path("deal"));
        gChallengeFileSpec.SetFileType(0);
    }
    void TearDown() override
    {
        // The global store is closed before its folder is deleted below.
        gChallengeFile.Close();
        gChallengeFileSpec = saved_;
        gChallengeGame = CChallengeGame{};
        gCurrentChalPlayerIndex = -1;
        gMovedACard = 0;
        gTimer.fTimerOn = 0;
        SetCurrentDeal(nullptr);
        // The record link and the shell hooks capture this fixture, so they must be replaced
        // before it is destroyed, or a later call would reach a dead object.
        SetSecondsClock({});
        SetShellHooks({});
        SetRecordLink({});
        CloseDB();
        // Deleting a file needs write and search rights on its folder, not on the file, so the
        // 0444 mode one test leaves behind does not matter here.
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }

    std::string Path(const std::string &name) const { return (dir_ / name).string(); }

    // The record stored in the challenge file, empty when there is none.
    Bytes Stored(const std::string &path)
    {
        // A store object of its own reads the file, so the bytes are those that reached the disk
        // and not what gChallengeGame holds in memory.
        KPLKeyFile store;
        Bytes bytes;
        if (store.Open(path.c_str(), KPLKeyFile::kOpenNoCreate, 130, 0) == 0)
            store.ReadAlloc(kChal, 123, bytes);
        return bytes;
    }

    // The bytes go in unchecked, whatever their length or content, which is how damaged records
    // get into a well-formed store for Load to refuse.
    void PutRecord(const std::string &path, const Bytes &bytes)
    {
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), KPLKeyFile::kOpenWritable, 130, 0), 0);
        ASSERT_EQ(store.Write(kChal, 123, static_cast<int32_t>(bytes.size()), bytes.data()), 0);
    }

    fs::path dir_;
    KPLFileSpec saved_;
    std::string player_ = "Dee";
    std::array<uint32_t, 2> played_{}; // normal, winnable deals
    uint32_t banked_ = 0;
    std::vector<int16_t> errors_;
    FakeDeal deal_;
};

TEST_F(Challenge, AFreshRecordTakesTheDealSeedAndTarget)
{
    deal_.winScore = 416;
    // The game starts with an old result in it, so the comparison with a fresh record also proves
    // that IChallengeGame clears the table.
    CChallengeGame game = TableOf({{"Eve", 1, 2}});
    game.IChallengeGame();
    CChallengeGame expected;
    expected.fSeed = 4242;
    expected.fTargetScore = 416;
    EXPECT_EQ(Encoded(game), Encoded(expected));
    EXPECT_EQ(game.fVersion, 1);

    // With no current deal the seed falls back to 0 and the target to -1.
    SetCurrentDeal(nullptr);
    game.IChallengeGame();
    EXPECT_EQ(game.fSeed, 0u);
    EXPECT_EQ(game.fTargetScore, -1);
}

TEST_F(Challenge, DefaultFileNames)
{
    // A deal still in play is not yet in the count, so 11 played gives the 12th game, or the 11th
    // once finished. Names are kept to 31 bytes: "Beleaguered Castle - Dee's 1st Game" has 35, so
    // the player is dropped, which leaves 29. When that is still too long the name is cut to 28
    // bytes plus the 3-byte ellipsis. A slash becomes a hyphen, since it would otherwise separate
    // folders.
    struct Case {
        const char *what;
        std::string game, player;
        uint32_t played;
        uint8_t winnable, finished;
        std::string name;
    } cases[] = {
        {"11 played, not finished", "Klondike", "Dee", 11, 0, 0, "Klondike - Dee's 12th Game"},
        {"11 played, finished", "Klondike", "Dee", 11, 0, 1, "Klondike - Dee's 11th Game"},
        {"13th", "Klondike", "Dee", 12, 0, 0, "Klondike - Dee's 13th Game"},
        {"21st", "Klondike", "Dee", 21, 0, 1, "Klondike - Dee's 21st Game"},
        {"22nd", "Klondike", "Dee", 22, 0, 1, "Klondike - Dee's 22nd Game"},
        {"23rd", "Klondike", "Dee", 23, 0, 1, "Klondike - Dee's 23rd Game"},
        {"111th", "Klondike", "Dee", 111, 0, 1, "Klondike - Dee's 111th Game"},
        {"winnable", "Klondike", "Dee", 1, 1, 0, "Klondike - Dee's 2nd AW Game"},
        {"too long with the player", "Beleaguered Castle", "Dee", 0, 0, 0, "Beleaguered Castle - 1st Game"},
        {"too long without the player", "Three Shuffles and a Draw", "Dee", 2, 1, 0,
         "Three Shuffles and a Draw - \xE2\x80\xA6"},
        {"a slash in the player's name", "Klondike", "A/B", 0, 0, 0, "Klondike - A-B's 1st Game"},
    };
    for (const Case &c : cases) {
        deal_.name = c.game;
        player_ = c.player;
        // Only the count for the kind of deal in play is filled in; reading the other one would
        // give "1st".
        played_ = {c.winnable ? 0 : c.played, c.winnable ? c.played : 0};
        gWinnableGamesOn = c.winnable;
        const std::string name = gChallengeGame.MakeFilestring(c.finished);
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_LE(name.size(), CChallengeGame::kMaxFileName) << c.what;
    }
}

// A full table whose last five results have 40 points.
CChallengeGame FullTable()
{
    return TableOf({{"p1", 500, 52}, {"p2", 10, 51}, {"p3", 10, 50}, {"p4", 10, 49}, {"p5", 10, 48},
                    {"p6", 10, 45}, {"p7", 10, 41}, {"p8", 10, 40}, {"p9", 200, 40}, {"p10", 260, 40},
                    {"p11", 280, 40}, {"p12", 290, 40}, {"p13", 300, 40}});
}

TEST_F(Challenge, ResultsEnterTheTableInOrder)
{
    // Score decides first, then fewer seconds. In the full table a 40 in 250 seconds goes between
    // p9 (200) and p10 (260), which is row 9, and p13 drops off the end. A 40 in 300 seconds only
    // equals p13 and does not displace it.
    struct Case {
        const char *what;
        CChallengeGame table;
        int16_t score;
        uint32_t seconds;
        bool lowerIsBetter;
        int16_t row; // -1: not entered, nothing written
        size_t count;
    } cases[] = {
        {"full, equal score, fewer seconds", FullTable(), 40, 250, false, 9, 13},
        {"full, equal score and seconds", FullTable(), 40, 300, false, -1, 13},
        {"full, lower score", FullTable(), 39, 1, false, -1, 13},
        {"full, new best", FullTable(), 60, 900, false, 0, 13},
        {"three, new best", TableOf({{"a", 5, 30}, {"b", 5, 20}, {"c", 5, 10}}), 31, 999, false, 0, 4},
        {"three, last", TableOf({{"a", 5, 30}, {"b", 5, 20}, {"c", 5, 10}}), 9, 1, false, 3, 4},
        {"empty", TableOf({}), -5, 7, false, 0, 1},
        {"the game's own judgement: lower is better", TableOf({{"a", 5, 10}, {"b", 5, 30}}), 20, 1, true, 1, 3},
    };
    for (const Case &c : cases) {
        fs::remove(Path("deal"));
        gChallengeGame = c.table;
        // The table is written first, because UpdateChallengeStats updates an existing file, and
        // so that a result that does not enter can be shown to leave the file's bytes alone.
        gChallengeGame.WriteFile(&gChallengeFileSpec, 1);
        const Bytes before = Stored(Path("deal"));
        deal_.score = c.score;
        deal_.lowerScoreIsBetter = c.lowerIsBetter;
        banked_ = c.seconds;
        // Reset for each case, or the row of the case before could pass for this one's.
        gCurrentChalPlayerIndex = -1;

        gChallengeGame.UpdateChallengeStats();

        EXPECT_EQ(gCurrentChalPlayerIndex, c.row) << c.what;
        EXPECT_EQ(gChallengeGame.fNumEntries, c.count) << c.what;
        if (c.row < 0) {
            EXPECT_EQ(Encoded(gChallengeGame), Encoded(c.table)) << c.what;
            EXPECT_EQ(Stored(Path("deal")), before) << c.what;
            continue;
        }
        const CChallengeGame::Entry &e = gChallengeGame.fEntries[static_cast<size_t>(c.row)];
        EXPECT_STREQ(e.name.data(), "Dee") << c.what;
        EXPECT_EQ(e.seconds, c.seconds) << c.what;
        EXPECT_EQ(static_cast<int32_t>(e.score), c.score) << c.what;
        const std::vector<Result> results = ResultsOf(gChallengeGame);
        // Each row is held against the one above it: it may neither have a better score nor the
        // same score in less time.
        for (size_t i = 1; i < results.size(); ++i) {
            const bool better = c.lowerIsBetter ? results[i].score < results[i - 1].score
                                                : results[i].score > results[i - 1].score;
            EXPECT_FALSE(better || (results[i].score == results[i - 1].score &&
                                    results[i].seconds < results[i - 1].seconds))
                << c.what << ": row " << i;
        }
        // Nothing here calls WriteFile after the update, so equal bytes show that
        // UpdateChallengeStats saved the table itself.
        EXPECT_EQ(Stored(Path("deal")), Encoded(gChallengeGame)) << c.what;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(Challenge, TheResultTakesThePlayTime)
{
    // With the clock on, the 100 seconds since the start are added to the 30 banked, giving 130;
    // with it off the start time is ignored.
    deal_.startTime = kNow - 100;
    struct Case {
        const char *what;
        uint8_t clockOn;
        uint32_t banked;
        uint32_t seconds;
    } cases[] = {
        {"clock on", 1, 30, 130},
        {"clock off: the banked seconds", 0, 30, 30},
    };
    for (const Case &c : cases) {
        gChallengeGame = TableOf({});
        gTimer.fTimerOn = c.clockOn;
        banked_ = c.banked;
        gChallengeGame.UpdateChallengeStats();
        EXPECT_EQ(gChallengeGame.fEntries[0].seconds, c.seconds) << c.what;
    }
    // The start now lies 1000 seconds ahead of the clock. A plain unsigned difference would wrap
    // round to over four billion, so the expected time is 0.
    deal_.startTime = kNow + 1000; // a clock set back
    gTimer.fTimerOn = 1;
    banked_ = 0;
    gChallengeGame = TableOf({});
    gChallengeGame.UpdateChallengeStats();
    EXPECT_EQ(gChallengeGame.fEntries[0].seconds, 0u);

    // A poker-square deal at its target counts as won.
    gGameChoice = gPokerSquareIndex;
    gWonPokerSquare = 1;
    gChallengeGame.UpdateChallengeStats();
    EXPECT_EQ(gGameWon, 1);
    // SetUp does not clear gWonPokerSquare, so it is put back here to keep it from reaching later
    // tests.
    gWonPokerSquare = 0;
    gGameWon = 0;
    gGameChoice = 12;

    // No card moved: nothing at all.
    gMovedACard = 0;
    gChallengeGame = TableOf({});
    gChallengeGame.UpdateChallengeStats();
    EXPECT_EQ(gChallengeGame.fNumEntries, 0);
    // This covers the updates above as well: none of them created the file that was missing from
    // the start.
    EXPECT_FALSE(fs::exists(Path("deal")));
}

TEST_F(Challenge, ANewFileHoldsTheStoreAndTheRecordAndLoadsBack)
{
    gChallengeGame = TableOf({{"Ann", 65, 52}, {"Bob", 3605, 40}});
    gChallengeGame.fSeed = 777;
    ASSERT_EQ(gChallengeGame.WriteFile(&gChallengeFileSpec, 1), 0);
    // 480 bytes are the record itself; the other 140 belong to the store around it.
    EXPECT_EQ(fs::file_size(Path("deal")), 620u);
    const Bytes written = Encoded(gChallengeGame);

    // Each global that Load should set is first given another value, so the checks below cannot
    // pass on what was left over.
    gGameChoice = 3;
    gCurrentChalPlayerIndex = 1;
    gChallengeGame = CChallengeGame{};
    EXPECT_EQ(gChallengeGame.Load(0), 0);
    EXPECT_EQ(Encoded(gChallengeGame), written);
    EXPECT_EQ(gGameChoice, 12) << "the Game menu index of Klondike";
    EXPECT_EQ(gCurrentChalPlayerIndex, -1);
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(gChallengeFile.IsOpen());

    // Without create, a missing file is not made.
    KPLFileSpec missing{Path("missing")};
    EXPECT_NE(gChallengeGame.WriteFile(&missing, 0), 0);
    EXPECT_FALSE(fs::exists(Path("missing")));
    EXPECT_EQ(errors_, std::vector<int16_t>{19});
}

TEST_F(Challenge, FilesThatCannotBeLoaded)
{
    const Bytes fixture = LoadRecordFixture("chal.hex");
    // The saved game's seed differs from the deal's 4242 and from the fixture record's, so the
    // seed left after a failure tells where it came from.
    gSavedGame.fSeed = 31337;
    struct Case {
        const char *what;
        std::function<void(const std::string &)> make;
        int16_t error;
        bool seedFromSavedGame;
        // Every failure empties the table and keeps the game choice, but the seed depends on how
        // far Load got. A record that was found and refused leaves the deal's seed; with no record
        // to read, the seed comes from gSavedGame. Only an unsupported version has its own error,
        // 5, and an exact result, -37.
        int32_t result; // 0: any failure
    } cases[] = {
        {"a 479-byte record", [&](const std::string &p) { PutRecord(p, Bytes(fixture.begin(), fixture.end() - 1)); },
         18, false, 0},
        {"version 2", [&](const std::string &p) {
             Bytes b = fixture;
             PutBE16(&b[0], 2);
             PutRecord(p, b);
         }, 5, false, -37},
        {"a game that is not on the Game menu", [&](const std::string &p) {
             Bytes b = fixture;
             std::strcpy(reinterpret_cast<char *>(&b[10]), "Solitaire");
             PutRecord(p, b);
         }, 18, false, 0},
        {"14 entries", [&](const std::string &p) {
             Bytes b = fixture;
             PutBE16(&b[2], 14);
             PutRecord(p, b);
         }, 18, false, 0},
        {"a store without the record", [&](const std::string &p) {
             // Opening for writing is enough to make the file, so this leaves a valid store with
             // nothing in it.
             KPLKeyFile store;
             store.Open(p.c_str(), KPLKeyFile::kOpenWritable, 130, 0);
         }, 18, true, 0},
        {"no file", [](const std::string &) {}, 18, true, 0},
        {"not a record store", [](const std::string &p) { PutFile(p, "just some text\n"); }, 18, true, 0},
    };
    for (const Case &c : cases) {
        fs::remove(Path("deal"));
        c.make(Path("deal"));
        errors_.clear();
        gGameChoice = 3;
        // Eve's result must be gone after the failed load, which shows that the old table is not
        // kept.
        gChallengeGame = TableOf({{"Eve", 1, 2}});
        const int32_t result = gChallengeGame.Load(0);
        if (c.result != 0)
            EXPECT_EQ(result, c.result) << c.what;
        else
            EXPECT_LT(result, 0) << c.what;
        EXPECT_EQ(errors_, std::vector<int16_t>{c.error}) << c.what;
        EXPECT_EQ(gGameChoice, 3) << c.what;
        EXPECT_EQ(gChallengeGame.fNumEntries, 0) << c.what;
        EXPECT_EQ(gChallengeGame.fSeed, c.seedFromSavedGame ? 31337u : 4242u) << c.what;
        EXPECT_FALSE(gChallengeFile.IsOpen()) << c.what;
    }
    // TearDown does not reset gSavedGame, so the test does it.
    gSavedGame = CSavedGame{};
}

// A file the player may only read still loads; only writing it says so.
TEST_F(Challenge, AReadOnlyFileLoadsAndRefusesWrites)
{
    PutRecord(Path("deal"), LoadRecordFixture("chal.hex"));
    ::chmod(Path("deal").c_str(), 0444);
    EXPECT_EQ(gChallengeGame.Load(0), 0);
    EXPECT_EQ(gChallengeGame.fNumEntries, 3);
    EXPECT_TRUE(errors_.empty());

    // The file held by another program is read-only to this one.
    ::chmod(Path("deal").c_str(), 0644);
    KPLKeyFile holder;
    // While this object has the file open for writing, WriteFile gets the store only for reading
    // and reports error 6. The mode was set back to 0644 just above so that the holder itself can
    // open it.
    ASSERT_EQ(holder.Open(Path("deal").c_str(), KPLKeyFile::kOpenWritable, 130, 0), 0);
    EXPECT_EQ(gChallengeGame.WriteFile(&gChallengeFileSpec, 0), KPLKeyFile::kReadOnly);
    EXPECT_EQ(errors_, std::vector<int16_t>{6});
    if (::geteuid() != 0) { // the superuser writes any file
        // The holder lets go first, so that the second refusal can come only from the file's mode.
        holder.Close();
        errors_.clear();
        ::chmod(Path("deal").c_str(), 0444);
        EXPECT_EQ(gChallengeGame.WriteFile(&gChallengeFileSpec, 0), KPLKeyFile::kReadOnly);
        EXPECT_EQ(errors_, std::vector<int16_t>{6});
    }
}

// Without a display both file dialogs answer Cancel.
TEST_F(Challenge, CancelledDialogsChangeNothing)
{
    gChallengeGame = TableOf({{"Eve", 1, 2}});
    // The argument 1 asks for the file dialog, where 0 loads from gChallengeFileSpec directly.
    // Cancel returns -37, and the table is empty afterwards even though no file was chosen.
    EXPECT_EQ(gChallengeGame.Load(1), -37);
    // SetUp left the type at 0, so Load sets it even when the dialog is cancelled.
    EXPECT_EQ(gChallengeFileSpec.GetFileType(), 0x5157428Du);
    EXPECT_EQ(gChallengeGame.fNumEntries, 0);

    gChallengeGame.SaveGameAsChallengeGame(1);
    // The path is still the one from SetUp and the folder is still empty, so a cancelled save
    // neither changes the target nor leaves a file behind.
    EXPECT_STREQ(gChallengeFileSpec.GetPath(), Path("deal").c_str());
    EXPECT_EQ(gChallengeGame.fNumEntries, 0);
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_TRUE(errors_.empty());
}

} // namespace
