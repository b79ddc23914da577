// The background catalogue: built-in files sorted by shape, gradients from
// their texts, opening by type and name with its fall-backs, the random
// choices, the stored entry records, scanned files, and the chooser's
// swatches.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CBackgroundManager.h"
#include "KPLKeyFile.h"
#include "KPLPixels.h"
#include "TableFixture.h"
#include "TAVBackground.h"
#include "TAVBGInfoRecord.h"

using namespace tabletest;

namespace {

// Longer than the 255 characters an entry's name can hold, so that the cut shows.
const std::string kLongName(300, 'x');

struct CatalogueEntry {
    int16_t fileIndex;
    int16_t resID;
    std::string name;
    int16_t kind;
    bool operator==(const CatalogueEntry &) const = default;
};

// Copies the entries into plain values, so that a whole list can be compared with one expected
// vector. Comparing the unique_ptr lists themselves would compare addresses.
std::vector<CatalogueEntry> Entries(const std::vector<std::unique_ptr<BGInfo>> &list)
{
    std::vector<CatalogueEntry> out;
    for (const auto &info : list)
        out.push_back({info->fFileIndex, info->fResID, info->fBGName, info->fKind});
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CatalogueEntry. A failed comparison then prints readable entries instead of raw bytes.
void PrintTo(const CatalogueEntry &e, std::ostream *os)
{
    *os << "{" << e.fileIndex << ", " << e.resID << ", \"" << e.name << "\", " << e.kind << "}";
}

class BackgroundCatalogue : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share these files. A test that renames or
    // rewrites one must put it back before it ends, or the tests after it see another catalogue.
    static void SetUpTestSuite()
    {
        dir = new PictureDir;
        // Five squares or taller, one wider than tall.
        dir->Solid(6001, 40, 60, 0x112233);
        dir->Solid(6002, 50, 50, 0x223344);
        dir->Solid(6003, 32, 32, 0x334455);
        dir->Solid(6004, 30, 40, 0x445566);
        dir->Solid(6005, 20, 20, 0x556677);
        dir->Solid(6006, 80, 50, 0x667788);
        for (int16_t i = 0; i < 4; ++i)
            dir->Text(static_cast<int16_t>(9780 + i), std::string("Choice ") + char('A' + i));
        // The 5 matches the ids 10001 to 10005. No text is written for 10004, and 10002 has too
        // few numbers, so both kinds of gap lie before a good entry.
        dir->Text(10000, "5");
        dir->Text(10001, "Alpha 0000 0000 0000 ffff 0000 0000");
        dir->Text(10002, "Broken 12");
        dir->Text(10003, kLongName + " 1 2 3 4 5 6");
        dir->Text(10005, "Epsilon 1 2 3 4 5 6");
        dir->Install();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    // The manager is a global that outlives each test, so it is built anew here and the random
    // pick of an earlier test is made invalid. It is handed the addresses of the fixture's two
    // fields and writes through them when it replaces the player's choice.
    void SetUp() override
    {
        gRandomBGIsValid = 0;
        gBGManager.IBGManager();
        gBGManager.SetPlayerBackground(&playerType, playerName);
    }
    void TearDown() override
    {
        // The fixture object goes away after each test, so the global manager must let go of the
        // pointers to its fields first.
        gBGManager.SetPlayerBackground(nullptr, nullptr);
        gBGManager.FREE();
        gRandomBGIsValid = 0;
    }
    // Sets the player's choice as if it had been made earlier. The buffer is zeroed and at most
    // 255 characters are copied, so the name stays terminated at any length.
    void Player(int16_t type, const char *name)
    {
        playerType = type;
        std::memset(playerName, 0, sizeof playerName);
        std::strncpy(playerName, name, sizeof playerName - 1);
    }
    static std::string File(int16_t id) { return dir->Path() + "/pixmaps/p" + std::to_string(id) + ".xpm"; }

    // The player's stored choice, shared with the manager: tests read it back to see whether an
    // open kept the choice or replaced it with the default.
    int16_t playerType = 0;
    char playerName[256] = {};
    static PictureDir *dir;
};

PictureDir *BackgroundCatalogue::dir = nullptr;

TEST_F(BackgroundCatalogue, BuiltInFilesAreSortedByShapeWithConsecutiveFileIndexes)
{
    // File indexes run on from the patterns into the pictures, so the one picture gets 5. Both
    // lists carry kind 3, which is therefore not the type used for opening, where a pattern is 1.
    const std::vector<CatalogueEntry> allPatterns = {{0, 6001, "Pell #37", 3},
                                            {1, 6002, "Clubs & Spades", 3},
                                            {2, 6003, "Granite de Pell", 3},
                                            {3, 6004, "Hearts & Diamonds", 3},
                                            {4, 6005, "Dedez Aziredorur", 3}};
    EXPECT_EQ(Entries(gBGManager.fPPats), allPatterns);
    EXPECT_EQ(Entries(gBGManager.fPicts), (std::vector<CatalogueEntry>{{5, 6006, "Clouds", 3}}));
    ASSERT_EQ(gBGManager.fFilePaths.size(), 6u);
    EXPECT_EQ(gBGManager.fFilePaths[5], File(6006));

    // The second file missing, or not a picture at all, is left out; the
    // others keep consecutive file indexes. A picture wider than tall that
    // is not the clouds is named by its number.
    const std::string second = File(6002);
    const std::string kept = second + ".kept";
    std::filesystem::rename(second, kept);
    // Three ways to be unreadable: null leaves the file missing, the second text is no XPM at all,
    // and the third has an XPM header with a width and height of 0.
    for (const char *content : {static_cast<const char *>(nullptr), "not a picture", "/* XPM */ \"0 0 1 1\""}) {
        if (content)
            std::ofstream(second) << content;
        // At 90 by 10 the file is wider than tall, so 6003 moves from the patterns to the pictures
        // and loses its pattern name.
        WriteXpm(File(6003), 90, 10, [](int, int) { return 0u; });
        gBGManager.IBGManager();
        EXPECT_EQ(gBGManager.fFilePaths.size(), 5u);
        // Names follow the resource id and not the file index: 6004 moves up to index 2 but is
        // still "Hearts & Diamonds".
        EXPECT_EQ(Entries(gBGManager.fPPats), (std::vector<CatalogueEntry>{{0, 6001, "Pell #37", 3},
                                                                 {2, 6004, "Hearts & Diamonds", 3},
                                                                 {3, 6005, "Dedez Aziredorur", 3}}));
        EXPECT_EQ(Entries(gBGManager.fPicts),
                  (std::vector<CatalogueEntry>{{1, 6003, "Built-in Pattern 3", 3}, {4, 6006, "Clouds", 3}}));
        // In the first round there is no file to remove, which std::filesystem::remove reports as
        // false without throwing.
        std::filesystem::remove(second);
    }
    // The directory is shared by the suite, so both files go back to what SetUpTestSuite wrote.
    std::filesystem::rename(kept, second);
    WriteXpm(File(6003), 32, 32, [](int, int) { return 0x334455u; });
}

TEST_F(BackgroundCatalogue, GradientsComeFromTheirTextsInOrderLeavingOutBrokenOnes)
{
    // 10002 has no colours and 10004 is missing; the long name is cut.
    EXPECT_EQ(Entries(gBGManager.fGradients), (std::vector<CatalogueEntry>{{0, 10001, "Alpha", 2},
                                                                 {0, 10003, kLongName.substr(0, 255), 2},
                                                                 {0, 10005, "Epsilon", 2}}));
    EXPECT_EQ(gBGManager.GetNumberOfBackgrounds(kBGGradient), 3);
    EXPECT_EQ(gBGManager.GetNumberOfBackgrounds(kBGPicture), 1);
    EXPECT_EQ(gBGManager.GetNumberOfBackgrounds(7), -1);
    gBGManager.fGradients.clear();
    // An emptied list answers -1, just as an unknown type does, and not 0.
    EXPECT_EQ(gBGManager.GetNumberOfBackgrounds(kBGGradient), -1);

    char name[256] = "unchanged";
    gBGManager.GetBGName(kBGRandom, 3, name);
    EXPECT_STREQ(name, "Choice D");
    gBGManager.GetBGName(kBGPattern, 2, name);
    EXPECT_STREQ(name, "Granite de Pell");
    // Index 99 is past the end and type 9 does not exist. Neither call may touch the buffer, so it
    // still holds the name from the call before.
    gBGManager.GetBGName(kBGPattern, 99, name);
    gBGManager.GetBGName(9, 0, name);
    EXPECT_STREQ(name, "Granite de Pell") << "nothing is copied for an entry that does not exist";
}

TEST_F(BackgroundCatalogue, OpeningByNameFallsBackToTheDefaultPattern)
{
    // A second entry with the name of entry 1 goes to the end at index 5, to show which of two
    // equal names an open picks.
    auto twin = std::make_unique<BGInfo>(*gBGManager.fPPats[1]);
    gBGManager.fPPats.push_back(std::move(twin));
    struct Case {
        int16_t type;
        const char *name;
        int16_t openType, openIndex;
        int16_t playerTypeAfter;
        const char *playerNameAfter;
    } cases[] = {
        {kBGPattern, "Granite de Pell", 1, 2, 1, "Granite de Pell"},
        {kBGPattern, "Clubs & Spades", 1, 5, 1, "Clubs & Spades"}, // the later of two
        {kBGGradient, "Epsilon", 2, 2, 2, "Epsilon"},
        {kBGPicture, "Clouds", 3, 0, 3, "Clouds"},
        // A name that exists nowhere, or a type that does not, becomes the default.
        {kBGPicture, "No Such Picture", 1, 0, 1, "Pell #37"},
        {kBGGradient, "", 1, 0, 1, "Pell #37"},
        {9, "Clouds", 1, 0, 1, "Pell #37"},
        // A built-in name of another type: its file was read, as that type.
        {kBGPicture, "Clubs & Spades", 1, 0, 1, "Pell #37"},
        {kBGPicture, "Built-in Pattern 2", 1, 0, 1, "Pell #37"},
        {kBGPattern, "Clouds", 1, 0, 1, "Pell #37"},
    };
    // The player's choice is first set to the very one being opened, so any difference afterwards
    // was written by the manager. The return value is 0 even when the default is opened in place
    // of the name.
    const auto check = [this](const Case &c) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.name);
        Player(c.type, c.name);
        EXPECT_EQ(gBGManager.OpenNamedBackground(c.type, c.name), 0);
        EXPECT_EQ(gBGManager.fOpenType, c.openType);
        EXPECT_EQ(gBGManager.fOpenIndex, c.openIndex);
        EXPECT_EQ(playerType, c.playerTypeAfter);
        EXPECT_STREQ(playerName, c.playerNameAfter);
    };
    for (const Case &c : cases)
        check(c);

    // A built-in background whose file this run could not read is drawn as
    // the default but stays chosen, under either of its names.
    const std::string second = File(6002), kept = second + ".kept";
    std::filesystem::rename(second, kept);
    gBGManager.IBGManager();
    // With the file unread its shape is unknown, so it could be a pattern under its own name or a
    // picture under its number, and both choices are kept for a later run. A pairing that neither
    // shape could give, such as the pattern's name as a picture, is replaced by the default.
    const Case unread[] = {
        {kBGPattern, "Clubs & Spades", 1, 0, 1, "Clubs & Spades"},
        {kBGPicture, "Built-in Pattern 2", 1, 0, 3, "Built-in Pattern 2"},
        {kBGPicture, "Clubs & Spades", 1, 0, 1, "Pell #37"},
        {kBGGradient, "Clubs & Spades", 1, 0, 1, "Pell #37"},
    };
    for (const Case &c : unread)
        check(c);
    std::filesystem::rename(kept, second);
    // Brings 6002 back into the catalogue, so that the opens by index below run on the full lists.
    gBGManager.IBGManager();

    Player(kBGPattern, "Pell #37");
    EXPECT_EQ(gBGManager.OpenBackgroundByIndex(kBGGradient, 1), 0);
    // The index is a position in the list: 10002 was left out, so position 1 holds 10003.
    EXPECT_EQ(gBGManager.GetOpenInfo()->fResID, 10003);
    EXPECT_EQ(gBGManager.OpenBackgroundByIndex(kBGPicture, 7), 0) << "past the end: the default";
    EXPECT_EQ(gBGManager.fOpenType, kBGPattern);
    // An unknown type is an error when opening by index, while opening by name falls back to the
    // default and returns 0.
    EXPECT_EQ(gBGManager.OpenBackgroundByIndex(6, 0), -3);
}

// The picks of `choice` over many draws, with the flag cleared before each.
std::set<std::pair<int16_t, int16_t>> Draws(const char *choice, int times)
{
    // Holds type and index together, so its size is the number of different backgrounds drawn.
    std::set<std::pair<int16_t, int16_t>> picks;
    for (int i = 0; i < times; ++i) {
        gRandomBGIsValid = 0;
        EXPECT_EQ(gBGManager.OpenNamedBackground(kBGRandom, choice), 0);
        EXPECT_EQ(gRandomBGIsValid, 1);
        picks.insert({gBGManager.fOpenType, gBGManager.fOpenIndex});
        // The generator is seeded from the millisecond clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return picks;
}

std::set<int16_t> TypesOf(const std::set<std::pair<int16_t, int16_t>> &picks)
{
    std::set<int16_t> types;
    for (const auto &[type, index] : picks)
        types.insert(type);
    return types;
}

TEST_F(BackgroundCatalogue, RandomChoicesDrawFromTheirTypeAndKeepThePickWhileValid)
{
    // Start-up keeps the pick before any was drawn: one is drawn then.
    gRandomBGIsValid = 1;
    Player(kBGRandom, "Choice B");
    // The open type is that of the background drawn, while the player's setting keeps the name of
    // the random choice. Writing the pick back would end the random choice after one draw.
    ASSERT_EQ(gBGManager.OpenNamedBackground(kBGRandom, "Choice B"), 0);
    EXPECT_EQ(gBGManager.fOpenType, kBGPattern);
    EXPECT_STREQ(playerName, "Choice B");

    gRandomBGIsValid = 0;
    Player(kBGRandom, "Choice D");
    ASSERT_EQ(gBGManager.OpenNamedBackground(kBGRandom, "Choice D"), 0);
    const std::pair<int16_t, int16_t> first{gBGManager.fOpenType, gBGManager.fOpenIndex};
    // The flag is cleared once, before the first open, which sets it again. The pauses give each
    // repaint another clock value, so a fresh draw would likely land elsewhere, yet the pick has
    // to stay.
    for (int repaint = 0; repaint < 5; ++repaint) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(gBGManager.OpenNamedBackground(kBGRandom, "Choice D"), 0);
        EXPECT_EQ(std::make_pair(gBGManager.fOpenType, gBGManager.fOpenIndex), first);
    }
    EXPECT_EQ(playerType, kBGRandom);
    EXPECT_STREQ(playerName, "Choice D");

    EXPECT_EQ(TypesOf(Draws("Choice A", 20)), std::set<int16_t>{kBGGradient});
    EXPECT_EQ(TypesOf(Draws("Choice B", 20)), std::set<int16_t>{kBGPattern});
    // There is a single picture in the catalogue, so more draws would add nothing.
    EXPECT_EQ(TypesOf(Draws("Choice C", 5)), std::set<int16_t>{kBGPicture});
    // An unknown choice name draws as "Choice A" does, from the gradients.
    EXPECT_EQ(TypesOf(Draws("No such choice", 20)), std::set<int16_t>{kBGGradient});
    const auto any = Draws("Choice D", 60);
    // Nine entries can come up here: five patterns, three gradients and one picture.
    EXPECT_GT(any.size(), 3u) << "a new pick for every deal";
    EXPECT_EQ(TypesOf(any), (std::set<int16_t>{kBGPattern, kBGGradient, kBGPicture}));
}

TEST_F(BackgroundCatalogue, EmptyTypesNeitherLoopNorReadOutOfRange)
{
    // A random choice of a type with no entries draws the default this run.
    gBGManager.fPicts.clear();
    gBGManager.fGradients.clear();
    Player(kBGRandom, "Choice C");
    EXPECT_EQ(gBGManager.OpenNamedBackground(kBGRandom, "Choice C"), 0);
    EXPECT_EQ(gBGManager.fOpenType, kBGPattern);
    EXPECT_EQ(gBGManager.fOpenIndex, 0);
    // The default stands in for this run only, so the player's choice of a random picture is left
    // as it was.
    EXPECT_EQ(playerType, kBGRandom);
    EXPECT_STREQ(playerName, "Choice C");
    // With pictures and gradients gone, a draw over all types can only end among the patterns.
    EXPECT_EQ(TypesOf(Draws("Choice D", 10)), std::set<int16_t>{kBGPattern});

    // No pattern at all: every open fails at once.
    gBGManager.fPPats.clear();
    // The default itself is a pattern, so without patterns there is nothing left to fall back to.
    // The braces on the last value keep the list to one element type.
    for (int16_t type : {kBGPattern, kBGGradient, kBGPicture, kBGRandom, int16_t{0}}) {
        gRandomBGIsValid = 0;
        EXPECT_EQ(gBGManager.OpenNamedBackground(type, "Choice D"), -1) << type;
        EXPECT_EQ(gBGManager.GetOpenInfo(), nullptr);
    }
    // A failed open must not overwrite the player's choice either.
    EXPECT_EQ(playerType, kBGRandom);
}

TEST_F(BackgroundCatalogue, RecordsHoldTheEntriesByteForByteAndReadBack)
{
    char path[] = "/tmp/tav-bgstore-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // mkstemp is used only to get a unique name; the file goes away again so that the store
    // creates its own.
    std::filesystem::remove(path);
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path, KPLKeyFile::kOpenWritable, 0, 16), 0);

    std::array<std::array<char, 256>, 200> paths{};
    // Starting at -1 shows that saving writes every count. The fields refer to these variables,
    // and ReadFromPrefs later takes its counts and paths from the same ones.
    int16_t numFiles = -1, numPicts = -1, numPPats = -1, numGradients = -1;
    const BGPrefsFields fields{&numFiles, paths, &numPicts, &numPPats, &numGradients};
    ASSERT_EQ(gBGManager.SaveBGInfoToPrefs(store, fields), 0);
    EXPECT_EQ(numFiles, 6);
    EXPECT_EQ(std::string(paths[5].data()), File(6006));
    EXPECT_EQ(paths[6][0], 0);
    EXPECT_EQ((std::vector<int16_t>{numPicts, numPPats, numGradients}), (std::vector<int16_t>{1, 5, 3}));

    std::vector<uint8_t> picts, ppats, grads;
    ASSERT_EQ(store.ReadAlloc(kBGPictType, 0, picts), 0);
    ASSERT_EQ(store.ReadAlloc(kBGPPatType, 0, ppats), 0);
    ASSERT_EQ(store.ReadAlloc(kBGGradType, 0, grads), 0);
    // The types are fixed as numbers because records saved under one value could not be found
    // under another.
    EXPECT_EQ(kBGPictType, 0x62675074);
    EXPECT_EQ(kBGPPatType, 0x62675050);
    EXPECT_EQ(kBGGradType, 0x62674772);
    // A record takes 262 bytes: 2 for the file index, 2 for the resource id, 256 for the name and
    // 2 for the kind.
    EXPECT_EQ(ppats.size(), 5 * 262u);
    EXPECT_EQ(grads.size(), 3 * 262u);
    // Numbers are stored high byte first whatever the machine: 6006 is 0x1776, so 0x17 comes
    // before 0x76. The bytes after the name have to be 0.
    std::vector<uint8_t> clouds(262, 0);
    clouds[1] = 5;                   // file index 5
    clouds[2] = 0x17, clouds[3] = 0x76; // resource 6006
    std::memcpy(&clouds[4], "Clouds", 6);
    clouds[261] = 3; // kind
    EXPECT_EQ(picts, clouds);
    // The long name is in the second record, so 262 skips the first one and 4 the two numbers
    // before the name.
    EXPECT_EQ(grads[262 + 4 + 254], 'x');
    EXPECT_EQ(grads[262 + 4 + 255], 0) << "a name of 255 bytes and its terminator";

    // Read back into an empty catalogue, the same entries and paths.
    CBackgroundManager copy;
    ASSERT_EQ(copy.ReadFromPrefs(store, fields), 0);
    EXPECT_EQ(copy.fFilePaths, gBGManager.fFilePaths);
    EXPECT_EQ(Entries(copy.fPicts), Entries(gBGManager.fPicts));
    EXPECT_EQ(Entries(copy.fPPats), Entries(gBGManager.fPPats));
    EXPECT_EQ(Entries(copy.fGradients), Entries(gBGManager.fGradients));
    // Counts beyond what the records hold read only the whole entries there are.
    numPPats = 9;
    CBackgroundManager more;
    ASSERT_EQ(more.ReadFromPrefs(store, fields), 0);
    EXPECT_EQ(more.fPPats.size(), 5u);
    store.Close();
    std::filesystem::remove(path);
}

TEST(BGInfoRecord, EntriesAreTerminatedAndZeroPaddedBothWays)
{
    BGInfo info;
    info.fFileIndex = -1;
    info.fResID = 10001;
    std::memset(info.fBGName, 'n', sizeof info.fBGName); // no terminator at all
    // The name now reads "nnn", with 252 more bytes of 'n' behind its terminator. Encoding must
    // write zeros for those, or equal entries could give different records.
    info.fBGName[3] = 0;                                 // a short name with stale bytes after it
    info.fKind = 2;
    std::array<uint8_t, kBGInfoSize> bytes;
    EncodeBGInfo(info, bytes);
    // -1 is stored as FF FF and 10001 as 27 11.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)),
              (std::vector<uint8_t>{0xFF, 0xFF, 0x27, 0x11, 'n', 'n', 'n', 0}));
    for (size_t i = 7; i < 260; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    std::array<uint8_t, kBGInfoSize> full;
    full.fill('z');
    const BGInfo back = DecodeBGInfo(full);
    // All 256 name bytes are filled, so the last one has to give way to the terminator.
    EXPECT_EQ(std::strlen(back.fBGName), 255u);
    EXPECT_EQ(back.fKind, 0x7A7A);
    // Five entries are asked for from 523 bytes, one short of two records, so only the first is
    // whole.
    EXPECT_EQ(DecodeBGInfoList(std::vector<uint8_t>(2 * kBGInfoSize - 1, 0), 5).size(), 1u);
    EXPECT_TRUE(DecodeBGInfoList({}, 3).empty());
}

TEST_F(BackgroundCatalogue, ScannedFilesAreNamedByTheirFileAndOddOnesSkipped)
{
    const std::string scan = dir->Path() + "/scan/";
    std::filesystem::create_directories(scan);
    WriteXpm(scan + "Wide Sky.xpm", 90, 30, [](int, int) { return 1u; });
    WriteXpm(scan + "tiles.v2.xpm", 16, 16, [](int, int) { return 2u; });
    // A readable picture, yet it is missing from the result because its name has no extension.
    WriteXpm(scan + "noextension", 16, 16, [](int, int) { return 3u; });
    std::ofstream(scan + "junk.xpm") << "no quote here";
    // No regular file: its open would wait for a writer, or it has no end.
    ASSERT_EQ(mkfifo((scan + "fifo.xpm").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", scan + "zero.xpm");
    gBGManager.AddFileType(scan.c_str(), "");
    gBGManager.AddFileType((scan + "missing/").c_str(), "");
    // Adding a directory only lists paths: the six built-in ones plus six from the scan, odd files
    // included. The missing directory adds none. Files are sorted out in BuildBGInfoStructures.
    EXPECT_EQ(gBGManager.fFilePaths.size(), 12u);
    // The time limit catches a long read from the endless file; a blocked open of the fifo would
    // hang the test here.
    const auto start = std::chrono::steady_clock::now();
    gBGManager.BuildBGInfoStructures();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // Scanned entries have resource id 0, which tells them from the built-in ones. Sets are used
    // because a directory gives its files in no fixed order, and joining name and path also checks
    // the file index of each entry.
    std::set<std::string> picts, ppats;
    for (const auto &info : gBGManager.fPicts)
        if (info->fResID == 0)
            picts.insert(info->fBGName + std::string("|") + gBGManager.GetFilePath(info->fFileIndex));
    for (const auto &info : gBGManager.fPPats)
        if (info->fResID == 0)
            ppats.insert(info->fBGName + std::string("|") + gBGManager.GetFilePath(info->fFileIndex));
    EXPECT_EQ(picts, std::set<std::string>{"Wide Sky|" + scan + "Wide Sky.xpm"});
    // Only the last extension is taken off, so "tiles.v2.xpm" keeps its ".v2".
    EXPECT_EQ(ppats, std::set<std::string>{"tiles.v2|" + scan + "tiles.v2.xpm"});
}

} // namespace
