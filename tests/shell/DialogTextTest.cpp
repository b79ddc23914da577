// Texts by id, the confirmation table and the voices of the message
// dialogs; no display, so every dialog that would open answers no.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "CaptureLog.h"
#include "DialogTestData.h"
#include "KPLUtilities.h"
#include "TAVDialogs.h"
#include "TAVStrings.h"

namespace {

// The data member is built anew for each test, so the texts are in place before the body runs.
class DialogText : public ::testing::Test {
protected:
    DialogTestData data;
};

// Each family adds its own base to the number, so error 4 is text 1004 and blurb 0 is text 2001. A
// text in the resource wins, then the program's built-in one, and if neither exists the result is
// an empty string.
TEST_F(DialogText, FamilyGettersCopyTextsByOffset)
{
    struct Case {
        const char *getter;
        std::function<std::string(int16_t)> get;
        int16_t n;
        const char *text;
    };
    const Case cases[] = {
        {"stats", GetStatsStr, 0, "stats zero"},
        {"stats", GetStatsStr, 16, "Total time:"},
        {"useful", GetUsefulString, 29, "A winnable deal: good luck."},
        {"error", GetErrorString, 4, "Not enough free spaces."},
        {"blurb", GetBlurbString, 0, "First blurb."},  // 2001, not 2000
        {"blurb", GetBlurbString, 2, "Third blurb."},
        {"any", GetMyString, 2000, "3"},
        {"any", GetMyString, 101, "Dismiss"},          // the resource text wins over the built-in
        {"any", GetMyString, 100, "OK"},               // missing: the program's own label
        {"useful", GetUsefulString, 14, "TAV.prefs"},  // missing: the preferences file keeps its name
        {"error", GetErrorString, 99, ""},             // missing with no built-in: empty, not null
        {"blurb", GetBlurbString, 3, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.get(c.n), c.text) << c.getter << " " << c.n;
}

// Unlike the plain getters, these fall back to something that can be shown: a missing title
// becomes text 102, and a missing message becomes a sentence that names its id.
TEST_F(DialogText, DialogTextsAreNeverEmpty)
{
    struct Case {
        std::function<std::string(int16_t)> get;
        int16_t id;
        std::string text;
    };
    const Case cases[] = {
        {GetTitleText, 9710, "Give Up?"},
        {GetTitleText, 9799, "Patience Test"}, // text 102
        {GetTitleText, 100, "OK"},
        {GetMessageText, 1004, "Not enough free spaces."},
        {GetMessageText, 1099, "Message 1099 is missing from the game's texts (TAV.txt)."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.get(c.id), c.text) << c.id;
    // HasMyString looks at the resource only: id 100 gives false although GetTitleText finds the
    // built-in "OK" for it.
    EXPECT_TRUE(HasMyString(9710));
    EXPECT_FALSE(HasMyString(100));
}

// Several ids share one row's contents; 11108, 11116 and 11122, for example, all use title 11103
// and message 11104. Ids in the gaps, such as 11001, and just past the end, 11123, must give no
// row instead of a neighbour's.
TEST_F(DialogText, TheConfirmationTable)
{
    struct Case {
        int16_t id;
        std::optional<TAVConfirmation> row;
    };
    const Case cases[] = {
        {11000, TAVConfirmation{24002, 9710, 9711, false}},
        {11004, TAVConfirmation{24002, 9712, 9713, false}},
        {11005, TAVConfirmation{24002, 9714, 9715, false}},
        {11100, TAVConfirmation{24005, 11100, 11101, true}},
        {11114, TAVConfirmation{24005, 11100, 11102, true}},
        {11101, TAVConfirmation{24005, 11103, 11104, false}},
        {11104, TAVConfirmation{24005, 11103, 11104, false}},
        {11105, TAVConfirmation{24005, 11103, 11108, false}},
        {11106, TAVConfirmation{24005, 11103, 11105, false}},
        {11115, TAVConfirmation{24005, 11103, 11105, false}},
        {11107, TAVConfirmation{24005, 11103, 11106, false}},
        {11111, TAVConfirmation{24005, 11103, 11106, false}},
        {11112, TAVConfirmation{24005, 11103, 11106, false}},
        {11113, TAVConfirmation{24005, 11103, 11109, false}},
        {11118, TAVConfirmation{24005, 11103, 11110, false}},
        {11108, TAVConfirmation{24005, 11103, 11104, false}},
        {11116, TAVConfirmation{24005, 11103, 11104, false}},
        {11122, TAVConfirmation{24005, 11103, 11104, false}},
        {11001, std::nullopt},
        {11099, std::nullopt},
        {11123, std::nullopt},
        {0, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<TAVConfirmation> row = FindConfirmation(c.id);
        // Compared with ASSERT because the fields are read below; once both sides agree, an empty
        // row means there is nothing more to compare.
        ASSERT_EQ(row.has_value(), c.row.has_value()) << c.id;
        if (!row)
            continue;
        EXPECT_EQ(row->picture, c.row->picture) << c.id;
        EXPECT_EQ(row->titleId, c.row->titleId) << c.id;
        EXPECT_EQ(row->messageId, c.row->messageId) << c.id;
        EXPECT_EQ(row->alwaysNo, c.row->alwaysNo) << c.id;
    }
}

// Voices play only with the voice option exactly 1 (and, for questions,
// when the caller asks for one); then the dialog would open.
TEST_F(DialogText, VoicesFollowTheVoiceOption)
{
    // The voice is picked from a group, so a case lists every id that may be heard, and any one of
    // them passes.
    struct Case {
        const char *what;
        uint8_t voiceOption;
        std::function<void()> call;
        std::vector<int16_t> allowed; // empty: no voice at all
    };
    // Id 0 asks nothing and answers yes, while an id outside the table answers no. The other
    // questions answer no because no display can show them.
    const Case cases[] = {
        {"question with voice", 1, [] { EXPECT_EQ(AreYouSure(11000, 1), 0); }, {10000, 10001}},
        {"question, voice option 0", 0, [] { AreYouSure(11000, 1); }, {}},
        {"question, voice option 2", 2, [] { AreYouSure(11000, 1); }, {}},
        {"question without voice", 1, [] { AreYouSure(11004, 0); }, {}},
        {"id 0: no dialog at all", 1, [] { EXPECT_EQ(AreYouSure(0, 1), 1); }, {}},
        {"id outside the table", 1, [] { EXPECT_EQ(AreYouSure(12345, 1), 0); }, {}},
        {"error", 1, [] { DoMyError(4); }, {14500}},
        {"error, voice off", 0, [] { DoMyError(4); }, {}},
        {"no cheat", 1, [] { DisplayNoCheatDialog(); }, {14003, 14500}},
        {"delete player", 1, [] { EXPECT_EQ(AreYouSureDeletePlayer(3), 0); }, {10000, 10001}},
        {"clear statistics", 1, [] { EXPECT_EQ(AreYouSureClearStatistics(11003), 0); }, {10000, 10001}},
        {"clear statistics, voice off", 0, [] { AreYouSureClearStatistics(11003); }, {}},
        {"goody of kind 2", 1, [] { DisplayGoody(24004, 2, 0); }, {}},
        {"goody of kind 1", 1, [] { DisplayGoody(24004, 1, 0); }, {13700, 13701, 13702, 14002, 14003, 14004}},
    };
    for (const Case &c : cases) {
        // Made before the call and anew for each case, so it sets the voice option in time and
        // holds no sounds from an earlier case.
        RecordedSounds recorded(c.voiceOption);
        c.call();
        if (c.allowed.empty()) {
            EXPECT_TRUE(recorded.sounds.empty()) << c.what;
        } else {
            // Exactly one voice must play. The ASSERT also guards the access to sounds[0] below.
            ASSERT_EQ(recorded.sounds.size(), 1u) << c.what;
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), recorded.sounds[0]), c.allowed.end())
                << c.what << ": " << recorded.sounds[0];
        }
    }
}

// With no display to show it on, a message still reaches the log.
TEST_F(DialogText, WithoutADisplayTheMessageIsLogged)
{
    CaptureLog log;
    DoMyError(4);
    EXPECT_TRUE(log.Has("Something Went Wrong: Not enough free spaces.")) << testing::PrintToString(log.Lines());
    // Error 98 has no text, so the log shows the substitute message with the full id, 1000 + 98 =
    // 1098.
    DoMyError(98);
    EXPECT_TRUE(log.Has("Something Went Wrong: Message 1098 is missing"));
    EXPECT_EQ(AreYouSureDialog(0, "Quit?", "Quit now?"), 0);
    EXPECT_TRUE(log.Has("Quit?: Quit now?"));
    // Supplies the player name that the next two questions put into their texts, with voices off.
    RecordedSounds player(0, "Bea");
    AreYouSureClearStatistics(11003);
    EXPECT_TRUE(log.Has("Clear Statistics?: Clear every result of Bea? All results go."));
    AreYouSureDeletePlayer(0);
    EXPECT_TRUE(log.Has("Delete Player?: Delete the player Bea?"));
}

// Each array ends with the draw just past the last voice, which must give 0, no voice: draw 6 for
// kind 1 and draw 8 for kind 0. In kind 0, 12200 fills draws 3 and 4 and so covers two draws. Kind
// 2 has no voice.
TEST_F(DialogText, GoodyVoicesByKindAndDraw)
{
    const int16_t kind1[] = {13700, 13701, 13702, 14002, 14003, 14004, 0};
    const int16_t kind0[] = {14500, 13700, 13701, 12200, 12200, 14002, 14003, 14004, 0};
    for (uint16_t draw = 0; draw < std::size(kind1); ++draw)
        EXPECT_EQ(GoodyVoice(1, draw), kind1[draw]) << "kind 1, draw " << draw;
    for (uint16_t draw = 0; draw < std::size(kind0); ++draw)
        EXPECT_EQ(GoodyVoice(0, draw), kind0[draw]) << "kind 0, draw " << draw;
    EXPECT_EQ(GoodyVoice(2, 0), 0);
}

TEST_F(DialogText, APendingErrorIsReportedOnce)
{
    // The code is a global, so it is cleared first in case something earlier left an error
    // pending. The first check then shows that having nothing to report changes nothing.
    gErrorCode = 0;
    MyCheckError();
    EXPECT_EQ(gErrorCode, 0);
    SetErrorCode(-108);
    ASSERT_EQ(gErrorCode, -108);
    // Reporting clears the code, so a second check would find nothing pending and the same error
    // is not shown twice.
    MyCheckError();
    EXPECT_EQ(gErrorCode, 0);
    SetErrorCode(-38); // a later error is recorded afresh
    EXPECT_EQ(gErrorCode, -38);
    MyCheckError();
    EXPECT_EQ(gErrorCode, 0);
}

} // namespace
