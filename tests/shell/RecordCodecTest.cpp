/*
 * Decodes stored preference and player records, checks the fields against known values and encodes
 * them again, expecting the same bytes. Other tests spoil fields or raw bytes first and check what
 * is put in their place: the preferences after a separate call to Check, which needs the screen
 * rectangle, the player record right after Decode. The last two tests copy options between a
 * CPlayer and the shell's globals, which are shared state, so they set both sides before relying
 * on them.
 */
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "CPlayer.h"
#include "KPLByteOrder.h"
#include "RecordFixture.h"
#include "TAVPrefsRecord.h"
#include "TAVSharedState.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The span has a fixed extent, so the buffer must hold exactly kRecordSize bytes; sizing it from
// the same constant guarantees that.
template <typename Record>
Bytes Encoded(const Record &record)
{
    Bytes out(Record::kRecordSize);
    record.Encode(std::span<uint8_t, Record::kRecordSize>(out.data(), out.size()));
    return out;
}

// KPLRect lists top, left, bottom, right: this screen is 1280 wide and 1024 high, and its fitting
// window is 1210 x 740.
const KPLRect kScreen{0, 0, 1024, 1280};

TEST(PrefsRecord, RoundTripsTheFixtureByteForByte)
{
    const Bytes fixture = LoadRecordFixture("pref.hex");
    TAVPrefsRecord record;
    ASSERT_TRUE(record.Decode(fixture));
    EXPECT_EQ(record.fVersion, 1);
    EXPECT_EQ(record.fWindowSize, 4);
    EXPECT_EQ(record.fWindowWidth, 800);
    EXPECT_EQ(record.fWindowHeight, 500);
    EXPECT_EQ(record.fWindowTop, 20);
    EXPECT_EQ(record.fWindowLeft, 30);
    EXPECT_EQ(record.fGameChoice, 5);
    EXPECT_STREQ(record.fPlayerName.data(), "Ada");
    EXPECT_EQ(record.fNumPlayers, 1);
    EXPECT_EQ(record.fSaveCounter, 7);
    EXPECT_EQ(record.fNumBackgroundPaths, 2);
    EXPECT_STREQ(record.fBackgroundPaths[0].data(), "/home/ada/bg.xpm");
    EXPECT_STREQ(record.fBackgroundPaths[1].data(), "x.xpm");
    EXPECT_EQ(record.fNumPictureBackgrounds, 3);
    EXPECT_EQ(record.fNumPatternBackgrounds, 4);
    EXPECT_EQ(record.fNumGradientBackgrounds, 5);

    record.Check(kScreen); // values in range stay as they are
    // Encoding after Check also shows that Check changed nothing in a record whose values were
    // already valid.
    EXPECT_EQ(Encoded(record), fixture);

    Bytes shorter(fixture.begin(), fixture.end() - 1);
    EXPECT_FALSE(TAVPrefsRecord{}.Decode(shorter));
}

TEST(PrefsRecord, BringsStoredValuesIntoRange)
{
    // Each row spoils one field and lists the values expected after Check. A game choice out of
    // range becomes 12, a save counter out of range 0. The three window values stand or fall
    // together: width 0, with size 4 and height 500 still valid, gives size 6, 1210 x 740, the fit
    // for kScreen, not a repaired width alone.
    struct Case {
        const char *what;
        std::function<void(TAVPrefsRecord &)> set;
        int16_t game, size;
        int32_t width, height;
        int16_t counter;
    } cases[] = {
        {"as stored", [](auto &) {}, 5, 4, 800, 500, 7},
        {"game 23", [](auto &r) { r.fGameChoice = 23; }, 12, 4, 800, 500, 7},
        {"game -1", [](auto &r) { r.fGameChoice = -1; }, 12, 4, 800, 500, 7},
        {"size 0", [](auto &r) { r.fWindowSize = 0; }, 5, 6, 1210, 740, 7},
        {"size 8", [](auto &r) { r.fWindowSize = 8; }, 5, 6, 1210, 740, 7},
        {"width 0", [](auto &r) { r.fWindowWidth = 0; }, 5, 6, 1210, 740, 7},
        {"height -3", [](auto &r) { r.fWindowHeight = -3; }, 5, 6, 1210, 740, 7},
        {"counter 10", [](auto &r) { r.fSaveCounter = 10; }, 5, 4, 800, 500, 0},
        {"counter -2", [](auto &r) { r.fSaveCounter = -2; }, 5, 4, 800, 500, 0},
    };
    for (const Case &c : cases) {
        TAVPrefsRecord record;
        ASSERT_TRUE(record.Decode(LoadRecordFixture("pref.hex")));
        c.set(record);
        record.Check(kScreen);
        EXPECT_EQ(record.fGameChoice, c.game) << c.what;
        EXPECT_EQ(record.fWindowSize, c.size) << c.what;
        EXPECT_EQ(record.fWindowWidth, c.width) << c.what;
        EXPECT_EQ(record.fWindowHeight, c.height) << c.what;
        EXPECT_EQ(record.fSaveCounter, c.counter) << c.what;
    }

    // Both texts are filled to the last byte with no terminator: the name in bytes 18 to 39, the
    // first path in bytes 46 to 301. Each must give up one byte for the closing zero, leaving 21
    // and 255 characters. The path count of 900 is cut to 200.
    Bytes raw = LoadRecordFixture("pref.hex");
    std::memset(raw.data() + 18, 'n', 22);
    std::memset(raw.data() + 46, 'p', 256);
    PutBE16(raw.data() + 44, 900);
    TAVPrefsRecord record;
    ASSERT_TRUE(record.Decode(raw));
    record.Check(kScreen);
    EXPECT_EQ(std::strlen(record.fPlayerName.data()), 21u);
    EXPECT_EQ(std::strlen(record.fBackgroundPaths[0].data()), 255u);
    EXPECT_EQ(record.fNumBackgroundPaths, 200);
}

TEST(PrefsRecord, DefaultsFitAndCentreTheWindowOnTheScreen)
{
    // The window is centred by halving the space left over on each axis. On 1024 x 768 it is 1000
    // x 625, so left is 24 / 2 = 12 and top is 143 / 2 = 71, the half dropped. A window exactly as
    // wide as the screen still fits, as 800 on 800 shows; one larger than the screen gets negative
    // coordinates.
    struct Case {
        int16_t width, height;
        TAVWindowFit fit;
        int16_t top, left;
    } cases[] = {
        {1280, 1024, {6, 1210, 740}, 142, 35},
        {1024, 768, {5, 1000, 625}, 71, 12},
        {800, 600, {4, 800, 500}, 50, 0},
        {640, 480, {3, 636, 400}, 40, 2},
        {320, 200, {1, 508, 302}, -51, -94}, // nothing fits: the smallest, halves toward zero
        {1460, 850, {7, 1460, 850}, 0, 0},
    };
    for (const Case &c : cases) {
        const KPLRect screen{0, 0, c.height, c.width};
        TAVPrefsRecord record;
        // A nonzero start value makes the zero expected below prove that SetDefaults resets the
        // counter.
        record.fSaveCounter = 5;
        record.SetDefaults(screen);
        EXPECT_EQ(record.fWindowSize, c.fit.index) << c.width;
        EXPECT_EQ(record.fWindowWidth, c.fit.width) << c.width;
        EXPECT_EQ(record.fWindowHeight, c.fit.height) << c.width;
        EXPECT_EQ(record.fWindowTop, c.top) << c.width;
        EXPECT_EQ(record.fWindowLeft, c.left) << c.width;
        EXPECT_EQ(record.fGameChoice, 12);
        EXPECT_EQ(record.fVersion, 1);
        EXPECT_EQ(record.fSaveCounter, 0);
    }
}

TEST(PlayerRecord, RoundTripsTheFixtureByteForByte)
{
    const Bytes fixture = LoadRecordFixture("plyr.hex");
    CPlayer p;
    ASSERT_TRUE(p.Decode(fixture));
    EXPECT_EQ(p.fPlayerKey, 42);
    EXPECT_EQ(p.fSavedGameKey, 263);
    EXPECT_EQ(p.fUndoKey, 32766);
    EXPECT_STREQ(p.fPlayerName.data(), "Ada");
    // Four different bytes: reading them in the wrong order would give another number.
    EXPECT_EQ(p.fWins[22], 0x01020304u);
    EXPECT_EQ(p.fGamesPlayed[12], 7u);
    EXPECT_EQ(p.fGamesEnded[12], 9u);
    EXPECT_EQ(p.fTotalScore[12], -5);
    EXPECT_EQ(p.fTotalSeconds[12], 3600u);
    EXPECT_EQ(p.fCurrentStreak[12], -3);
    EXPECT_EQ(p.fBestWinStreak[12], 2u);
    EXPECT_EQ(p.fWorstLossStreak[12], 4u);
    EXPECT_EQ(p.fStreakRecordNoted[12], 1);
    EXPECT_EQ(p.fQuickestWin[12], 90u);
    EXPECT_EQ(p.fWinnablePlayed[3], 3u);
    EXPECT_EQ(p.fWinnableWins[3], 2u);
    EXPECT_EQ(p.fTotalUndos[12], 11u);
    EXPECT_EQ(p.fCheatWins[12], 1u);
    EXPECT_EQ(p.fTotalCheats[12], 6u);
    EXPECT_EQ(p.fBankedSeconds, 123456u);
    EXPECT_EQ(p.fUndosThisGame, 5u);
    EXPECT_EQ(p.fSoundOn, 1);
    EXPECT_EQ(p.fMusicOn, 0);
    EXPECT_EQ(p.fLeftHanded, 1);
    EXPECT_EQ(p.fFlyingCardsOn, 1);
    EXPECT_EQ(p.fBackgroundType, 2);
    EXPECT_STREQ(p.fBackgroundName.data(), "Blue");
    EXPECT_EQ(p.fShowStatsAfterGame, 0);
    EXPECT_EQ(p.fPlayRandomGames, 1);
    EXPECT_EQ(p.fUseVoice, 0);
    EXPECT_EQ(p.fCardFaceOption, 2);
    EXPECT_EQ(p.fMovieVolume, 180);
    EXPECT_EQ(p.fFrozenScore, -7);
    EXPECT_STREQ(p.fComparisonPlayer.data(), "Bo");
    EXPECT_EQ(p.fNumSongs, 2);
    EXPECT_STREQ(p.fSongNames[1].data(), "b.mod");
    EXPECT_EQ(p.fSongOnCD[1], 1);
    EXPECT_EQ(p.fPlaylistLength, 2);
    EXPECT_EQ(p.fPlaylist[0], 1);
    EXPECT_EQ(p.fPlaylist[2], -1);
    EXPECT_EQ(p.fMusicFollowsFocus, 0);
    EXPECT_EQ(p.fUseExtMIDIPlayer, 1);
    EXPECT_STREQ(p.fMidiCmdLine.data(), "timidity %s");

    EXPECT_EQ(Encoded(p), fixture);
    EXPECT_FALSE(CPlayer{}.Decode(Bytes(fixture.begin(), fixture.end() - 1)));
}

TEST(PlayerRecord, KeepsTextsAndThePlaylistInsideTheirFields)
{
    // Each row patches one big-endian value: the song count at 1760, the playlist length at 27462
    // or an entry from 27464 on, two bytes each. The count is limited to 0 to 100, and entries
    // that name no song are dropped. With 2 songs, a list of 7, 0 loses the 7: the 0 moves up, the
    // freed slot holds -1 and the length falls to 1. A negative length becomes 0, yet the entries
    // stay as stored.
    struct Case {
        const char *what;
        std::function<void(Bytes &)> set;
        int16_t songs, length;
        std::vector<int16_t> playlist; // the first entries afterwards
    } cases[] = {
        {"as stored", [](Bytes &) {}, 2, 2, {1, 0, -1}},
        {"300 songs", [](Bytes &b) { PutBE16(&b[1760], 300); }, 100, 2, {1, 0, -1}},
        {"-1 songs", [](Bytes &b) { PutBE16(&b[1760], 0xFFFF); }, 0, 0, {-1, -1}},
        {"length 500", [](Bytes &b) { PutBE16(&b[27462], 500); }, 2, 2, {1, 0, -1}},
        {"length -5", [](Bytes &b) { PutBE16(&b[27462], 0xFFFB); }, 2, 0, {1, 0}},
        {"an entry past the songs", [](Bytes &b) { PutBE16(&b[27464], 7); }, 2, 1, {0, -1}},
        {"a negative entry", [](Bytes &b) { PutBE16(&b[27466], 0x8000); }, 2, 1, {1, -1}},
    };
    for (const Case &c : cases) {
        Bytes bytes = LoadRecordFixture("plyr.hex");
        c.set(bytes);
        CPlayer p;
        ASSERT_TRUE(p.Decode(bytes)) << c.what;
        EXPECT_EQ(p.fNumSongs, c.songs) << c.what;
        EXPECT_EQ(p.fPlaylistLength, c.length) << c.what;
        for (size_t i = 0; i < c.playlist.size(); ++i)
            EXPECT_EQ(p.fPlaylist[i], c.playlist[i]) << c.what << " entry " << i;
    }

    Bytes bytes = LoadRecordFixture("plyr.hex");
    // The texts are overwritten to their last byte, so Decode has to end them itself. Offsets 6
    // and 1738 are 22-byte names, the others 256-byte texts. Offset 27106 is 1762 + 99 * 256, the
    // last of the 100 song names.
    for (size_t at : {6, 1462, 1738, 1762, 27106, 27668})
        std::memset(&bytes[at], 'x', at == 6 || at == 1738 ? 22 : 256);
    CPlayer p;
    ASSERT_TRUE(p.Decode(bytes));
    EXPECT_EQ(std::strlen(p.fPlayerName.data()), 21u);
    EXPECT_EQ(std::strlen(p.fBackgroundName.data()), 255u);
    EXPECT_EQ(std::strlen(p.fComparisonPlayer.data()), 21u);
    EXPECT_EQ(std::strlen(p.fSongNames[0].data()), 255u);
    EXPECT_EQ(std::strlen(p.fSongNames[99].data()), 255u);
    EXPECT_EQ(std::strlen(p.fMidiCmdLine.data()), 255u);
}

TEST(PlayerRecord, OptionsAreOnOnlyForExactlyOne)
{
    // In this direction values other than 1, here 2 and -1, count as off, so no odd number reaches
    // a global.
    CPlayer p;
    p.fSoundOn = 2;
    p.fMusicOn = 1;
    p.fShowQuickHelp = -1;
    p.fUseVoice = 1;
    p.fPlayRandomGames = 0;
    p.OptionsToGlobals();
    EXPECT_EQ(gSoundOn, 0);
    EXPECT_EQ(gMusicOn, 1);
    EXPECT_EQ(gShowQuickHelp, 0);
    EXPECT_EQ(gUseViveraVoice, 1);
    EXPECT_EQ(gPlayRandomGames, 0);

    // The way back is looser: the nonzero globals 7 and 255 are both stored as 1, which
    // OptionsToGlobals later accepts as on.
    gSoundOn = 7;
    gLeftHanded = 0;
    gAskIfTheyWantToGiveUp = 255;
    p.OptionsFromGlobals();
    EXPECT_EQ(p.fSoundOn, 1);
    EXPECT_EQ(p.fLeftHanded, 0);
    EXPECT_EQ(p.fAskIfTheyWantToGiveUp, 1);
}

TEST(PlayerRecord, EachOptionFieldPairsWithItsOwnGlobalBothWays)
{
    struct Case {
        const char *name;
        int16_t CPlayer::*field;
        uint8_t *global;
    };
    const Case cases[] = {
        {"sound", &CPlayer::fSoundOn, &gSoundOn},
        {"music", &CPlayer::fMusicOn, &gMusicOn},
        {"quick help", &CPlayer::fShowQuickHelp, &gShowQuickHelp},
        {"left-handed", &CPlayer::fLeftHanded, &gLeftHanded},
        {"winnable", &CPlayer::fWinnableGamesOn, &gWinnableGamesOn},
        {"flying cards", &CPlayer::fFlyingCardsOn, &gFlyingCardsOn},
        {"autoplay", &CPlayer::fAutoPlayUpOn, &gAutoPlayUpOn},
        {"statistics after a game", &CPlayer::fShowStatsAfterGame, &gShowStatsAfterGame},
        {"score", &CPlayer::fShowScore, &gShowScore},
        {"playable cards", &CPlayer::fShowPlayableCards, &gShowPlayableCards},
        {"ask before giving up", &CPlayer::fAskIfTheyWantToGiveUp, &gAskIfTheyWantToGiveUp},
        {"random games", &CPlayer::fPlayRandomGames, &gPlayRandomGames},
        {"voice", &CPlayer::fUseVoice, &gUseViveraVoice},
    };
    // One option at a time differs from the rest, picked by comparing row addresses. Crossed pairs
    // would go unnoticed if all options held the same value; this way the wrong global turns on.
    for (const Case &on : cases) {
        SCOPED_TRACE(on.name);
        CPlayer p;
        for (const Case &c : cases)
            p.*c.field = &c == &on ? 1 : 0;
        p.OptionsToGlobals();
        for (const Case &c : cases)
            EXPECT_EQ(*c.global, &c == &on ? 1 : 0) << c.name;

        // The globals still hold the pattern from above. The fields are first set to its opposite,
        // so one that OptionsFromGlobals fails to write keeps a wrong value and is caught.
        for (const Case &c : cases)
            p.*c.field = &c == &on ? 0 : 1;
        p.OptionsFromGlobals();
        for (const Case &c : cases)
            EXPECT_EQ(p.*c.field, &c == &on ? 1 : 0) << c.name;
    }
}

} // namespace
