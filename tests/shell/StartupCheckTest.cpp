// The start-up check for the data directory and the CD-ROM.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "vexa_config.h"
#include "vexa_paths.h"

namespace programtest {
namespace {

std::vector<std::string> sAsked;
uint8_t sAnswer = 1;

uint8_t RecordingQuestion(int, const char *, const char *message)
{
    sAsked.emplace_back(message ? message : "");
    return sAnswer;
}

class StartupCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/tav-data-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        data_ = dir;
        setenv("TAV_DATA", data_.c_str(), 1);
        vexa_setgamename("TAV");
        vexa_initpaths("tav");
        ASSERT_EQ(std::string(vexa_getdatapath()), data_);
        ASSERT_TRUE(InitializeDB(TAV_FIXTURE_DIR "/shell/TAV.txt"));
        sAsked.clear();
        SetStartupQuestion(RecordingQuestion);
    }

    void TearDown() override
    {
        SetStartupQuestion(nullptr);
        vexa_insertconfig("nocdrom", "0");
        vexa_setcdrompath("");
        unsetenv("TAV_DATA");
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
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

TEST_F(StartupCheckTest, AQuestionIsAskedOnlyWhenDataIsMissingAndAtMostOnce)
{
    struct Case {
        const char *nocdrom;
        bool complete;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"1", true, {}},
        {"1", false, {"Start without the pictures?"}},
        {"0", true, {}},
        {"0", false, {"Insert the CD-ROM."}}, // no drive holds the data: asked once, OK starts without it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "nocdrom " << c.nocdrom << (c.complete ? ", complete" : ", missing"));
        std::filesystem::remove_all(data_ + "/sounds");
        std::filesystem::remove_all(data_ + "/pixmaps");
        if (c.complete)
            MakeDataComplete();
        vexa_insertconfig("nocdrom", c.nocdrom);
        sAsked.clear();
        sAnswer = 1;
        CheckForCDROM();
        EXPECT_EQ(sAsked, c.asked);
    }
}

TEST_F(StartupCheckTest, CancelEndsTheProgramWithStatusZero)
{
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
