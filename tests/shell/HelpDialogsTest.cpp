// The help and choose-game dialogs without a display: how many topics the
// help list shows and which pictures each row asks for.
#include <optional>

#include <gtest/gtest.h>

#include "TableFixture.h"
#include "TAVHelpDialogs.h"

using tabletest::PictureDir;

// Topic counts and picture numbers are worked out by plain functions from a text, a row or a game
// index, so tables of cases can check them without opening a dialog. PictureDir stands in for the
// installed texts where HelpTopicCount looks for them itself. GetGameChoice is the one dialog
// entry called, and with no display it returns 0.
TEST(HelpTopics, TheCountIsReadAsANumberButListsOnlyTopicsThatExist)
{
    // A leading number is taken and capped at the topics present, so "12" with 7 gives 7. Text
    // without a usable number, a negative one or one too large lists all that are present.
    struct Case {
        const char *text;
        int16_t present, listed;
    } cases[] = {
        {"7", 7, 7},  {"3", 7, 3},      {"0", 7, 0},   {" 4 topics", 7, 4},      {"12", 7, 7},
        {"-2", 7, 7}, {"seven", 7, 7},  {"", 5, 5},    {"99999999999999999", 7, 7}, {"2", 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelpTopicCount(c.text, c.present), c.listed) << '"' << c.text << "\" with " << c.present;
}

TEST(HelpTopics, TheTopicsThatExistAreTheTextsInARowFromTheFirst)
{
    PictureDir dir;
    dir.Text(9500, "9");
    dir.Text(9501, "Playing");
    // Counting starts at 9501 and stops at the missing 9504, so 9505 is not reached and the 9 in
    // text 9500 is cut to 3.
    dir.Text(9502, "Keys");
    dir.Text(9503, "Score");
    dir.Text(9505, "After a gap");
    dir.Install();
    EXPECT_EQ(HelpTopicCount(), 3);
}

TEST(HelpTopics, ARowAsksForItsHeaderAndScreenAndOnlyRowZeroForTheGame)
{
    // Headers are 9601 plus the row. Row 0 takes its screen from the game, 9001 + 12 = 9013; later
    // rows use 9500 plus the row.
    struct Case {
        int row;
        int16_t game;
        TAVHelpPictures shown;
    } cases[] = {
        {0, 12, {9601, 9013, true}},
        {3, 12, {9604, 9503, false}},
        {1, 10, {9602, 9501, false}},
        {0, 10, {9601, 9011, true}},
    };
    for (const Case &c : cases) {
        const TAVHelpPictures p = HelpPicturesOfRow(c.row, c.game);
        EXPECT_EQ(p.header, c.shown.header) << "row " << c.row;
        EXPECT_EQ(p.screen, c.shown.screen) << "row " << c.row;
        EXPECT_EQ(p.titleShown, c.shown.titleShown) << "row " << c.row;
    }
}

TEST(ChooseGame, AGameRowAsksForItsScreenAndTitleAndNoRowForNothing)
{
    struct Case {
        int row;
        // Rows 0 to 22 give 9001 and 12000 plus the row; outside them both stay empty.
        std::optional<int16_t> screen, title;
    } cases[] = {{0, 9001, 12000}, {12, 9013, 12012}, {22, 9023, 12022}, {-1, {}, {}}, {23, {}, {}}};
    for (const Case &c : cases) {
        const std::optional<TAVGamePictures> p = GamePicturesOfRow(c.row);
        ASSERT_EQ(p.has_value(), c.screen.has_value()) << "row " << c.row;
        if (p) {
            EXPECT_EQ(p->screen, *c.screen) << "row " << c.row;
            EXPECT_EQ(p->title, *c.title) << "row " << c.row;
        }
    }
}

TEST(ChooseGame, WithoutADisplayNothingIsChosen)
{
    EXPECT_EQ(GetGameChoice(), 0);
}
