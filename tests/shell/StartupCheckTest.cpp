// The start-up check for the data directory and the CD-ROM.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace programtest {
namespace {

// Messages in the order they were asked since the last clear. The size doubles as the number of
// the question being answered, counted from 1.
std::vector<std::string> sAsked;
uint8_t sAnswer = 1;
std::string sDisc;         // the mount point of the one drive
std::size_t sInsertAt = 0; // the question during which the CD goes in; 0: never

void InsertTheCD()
{
    std::filesystem::create_directories(sDisc);
    std::ofstream(sDisc + "/TAV.txt") << "1\tText\n";
}

// The message is stored before the count is compared, so the first question is number 1. The disc
// appears before the answer is returned, so a search made after that answer can already find it.
uint8_t RecordingQuestion(int, const char *, const char *message)
{
    sAsked.emplace_back(message ? message : "");
    if (sAsked.size() == sInsertAt)
        InsertTheCD();
    return sAnswer;
}

class StartupCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/tav-data-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        data_ = dir;
        // The variable has to be set before vexa_initpaths runs. The assertion on the data path
        // guards what follows: a fatal failure in SetUp skips the test body, so no test creates or
        // deletes folders somewhere else.
        setenv("TAV_DATA", data_.c_str(), 1);
        vexa_setgamename("TAV");
        vexa_initpaths("tav");
        ASSERT_EQ(std::string(vexa_getdatapath()), data_);
        ASSERT_TRUE(InitializeDB(TAV_FIXTURE_DIR "/shell/TAV.txt"));
        sAsked.clear();
        SetStartupQuestion(RecordingQuestion);
        // One drive, mounted on a folder that holds nothing until the CD goes in.
        sDisc = data_ + "-cd/disc";
        std::filesystem::create_directories(data_ + "-cd");
        const std::string table = data_ + "-cd/mtab";
        // One line in the form of a mount table: device, mount point, type, options. The device
        // has the same name as the drive passed below, which ties that drive to sDisc.
        std::ofstream(table) << "/dev/null " << sDisc << " iso9660 ro 0 0\n";
        SetStartupDrives({"/dev/null"}, table);
    }

    // The question, the drives, the setting and the CD path outlive the fixture object and would
    // carry over into the next test of the same process.
    void TearDown() override
    {
        SetStartupQuestion(nullptr);
        SetStartupDrives({}, "");
        vexa_insertconfig("nocdrom", "0");
        vexa_setcdrompath("");
        unsetenv("TAV_DATA");
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
        std::filesystem::remove_all(data_ + "-cd", ec);
    }

    void MakeDataComplete()
    {
        std::filesystem::create_directories(data_ + "/sounds");
        std::filesystem::create_directories(data_ + "/pixmaps");
    }

    std::string data_;
};

TEST_F(StartupCheckTest, DataIsMissingUnlessBothDirectoriesExist)
{
    EXPECT_TRUE(IsDataMissing());
    std::filesystem::create_directories(data_ + "/sounds");
    EXPECT_TRUE(IsDataMissing());
    std::filesystem::remove_all(data_ + "/sounds");
    std::filesystem::create_directories(data_ + "/pixmaps");
    EXPECT_TRUE(IsDataMissing());
    std::filesystem::create_directories(data_ + "/sounds");
    EXPECT_FALSE(IsDataMissing());
}

TEST_F(StartupCheckTest, TheDrivesAreSearchedUnlessSwitchedOffAndAskedForUntilTheDataIsFound)
{
    // No case asks a hundred questions, so RecordingQuestion does not reach this number and
    // InsertTheCD runs once, before the check.
    constexpr std::size_t kBefore = 100; // the CD is in from the start
    const std::string insert = "Insert the CD-ROM.";
    struct Case {
        const char *nocdrom;
        bool complete;
        std::size_t insertAt;
        std::vector<std::string> asked;
        bool cdUsed;
    };
    // In the last case questions 1 and 2 are answered with OK while the mount point is still
    // absent. The disc goes in during question 3, so three prompts are recorded and the path found
    // is sDisc.
    const Case cases[] = {
        {"1", true, 0, {}, false},
        {"1", true, kBefore, {}, false}, // no drive is searched
        {"1", false, 0, {"Start without the pictures?"}, false},
        {"0", true, 0, {}, false},
        {"0", true, kBefore, {}, true}, // a CD with the data is used though the folder is whole
        {"0", false, kBefore, {}, true},
        {"0", false, 1, {insert}, true},
        {"0", false, 3, {insert, insert, insert}, true}, // asked again after each OK
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "nocdrom " << c.nocdrom << (c.complete ? ", complete" : ", missing")
                                        << ", CD in at question " << c.insertAt);
        // The data folders, the disc and the remembered CD path of the previous case would
        // otherwise decide the outcome of this one.
        std::filesystem::remove_all(data_ + "/sounds");
        std::filesystem::remove_all(data_ + "/pixmaps");
        std::filesystem::remove_all(sDisc);
        vexa_setcdrompath("");
        if (c.complete)
            MakeDataComplete();
        sInsertAt = c.insertAt;
        if (c.insertAt == kBefore)
            InsertTheCD();
        vexa_insertconfig("nocdrom", c.nocdrom);
        sAsked.clear();
        sAnswer = 1;
        CheckForCDROM();
        EXPECT_EQ(sAsked, c.asked);
        EXPECT_EQ(vexa_hascdrompath() != 0, c.cdUsed);
        if (c.cdUsed) {
            EXPECT_EQ(std::string(vexa_getcdrompath()), sDisc);
        }
    }
    sInsertAt = 0;
}

TEST_F(StartupCheckTest, ADiscWhoseTextsAreNoRegularFileIsNotUsed)
{
    // Opening a FIFO for reading would wait for a writer before any window shows.
    MakeDataComplete();
    std::filesystem::create_directories(sDisc);
    ASSERT_EQ(mkfifo((sDisc + "/TAV.txt").c_str(), 0600), 0);
    vexa_insertconfig("nocdrom", "0");
    CheckForCDROM();
    EXPECT_TRUE(sAsked.empty());
    EXPECT_EQ(vexa_hascdrompath(), 0);
}

TEST_F(StartupCheckTest, CancelEndsTheProgramWithStatusZero)
{
    // The threadsafe style runs the statement in a freshly started child process, so the exit ends
    // the child and the loop goes on. The data folders are not created here, so a question comes
    // up with either setting, and the answer 0 cancels it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char *nocdrom : {"1", "0"}) {
        SCOPED_TRACE(nocdrom);
        vexa_insertconfig("nocdrom", nocdrom);
        sAnswer = 0;
        EXPECT_EXIT(CheckForCDROM(), testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace programtest
