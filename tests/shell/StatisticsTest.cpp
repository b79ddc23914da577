/*
 * Checks how the end of a game changes a player's stored statistics, and how those statistics are
 * shown and cleared. The main test is driven by a table: each case writes a starting record into
 * the player, sets up a fake deal and the game globals, calls UpdateStats, and compares the
 * record, the flags, the result picture and the times with the expected values. The other tests
 * replace hooks with lambdas that count or log the calls. Player, timer and game state are globals
 * shared by all tests here, so GetPreferences and LoadOrCreatePlayers run before gPlayer is used,
 * and several tests put the globals back at the end.
 */
#include <string>
#include <utility>
#include <vector>

#include "FakeDeal.h"
#include "PrefsTestEnv.h"
#include "TAVStatistics.h"

namespace {

using namespace prefs_test;

// The statistics of one game, before and after a game ends.
struct Stats {
    uint32_t played = 0, wins = 0, winnablePlayed = 0, winnableWins = 0, ended = 0;
    int32_t score = 0;
    uint32_t seconds = 0;
    int32_t streak = 0;
    uint32_t best = 0, worst = 0;
    // Set once a record winning streak has been announced. While it is 1, a longer streak still
    // raises best but does not set gBrokeOldWinningStreak again; a loss in an ordinary game sets
    // it back to 0.
    uint8_t noted = 0;
    // For game 14 quickest holds the best score instead of a time: its case ends with 60, the
    // score, although 100 seconds were played.
    uint32_t quickest = 0, cheatWins = 0, cheats = 0, undos = 0;
};

// Writes each field of Stats, including the zeros, so nothing of an earlier case survives in slot
// g. Put with an empty Stats therefore resets the slot.
void Put(CPlayer &p, size_t g, const Stats &s)
{
    p.fGamesPlayed[g] = s.played;
    p.fWins[g] = s.wins;
    p.fWinnablePlayed[g] = s.winnablePlayed;
    p.fWinnableWins[g] = s.winnableWins;
    p.fGamesEnded[g] = s.ended;
    p.fTotalScore[g] = s.score;
    p.fTotalSeconds[g] = s.seconds;
    p.fCurrentStreak[g] = s.streak;
    p.fBestWinStreak[g] = s.best;
    p.fWorstLossStreak[g] = s.worst;
    p.fStreakRecordNoted[g] = s.noted;
    p.fQuickestWin[g] = s.quickest;
    p.fCheatWins[g] = s.cheatWins;
    p.fTotalCheats[g] = s.cheats;
    p.fTotalUndos[g] = s.undos;
}

// An empty result means that the whole record matches. Otherwise all differing fields are listed,
// so one failing case shows its full damage at once.
std::string Diff(const CPlayer &p, size_t g, const Stats &s)
{
    std::string out;
    // Both sides are widened to int64_t, which holds the full range of the signed and the unsigned
    // counters. UINT32_MAX and -1 therefore stay different.
    auto check = [&](const char *name, int64_t got, int64_t want) {
        if (got != want)
            out += std::string(name) + " " + std::to_string(got) + " (want " + std::to_string(want) + ") ";
    };
    check("played", p.fGamesPlayed[g], s.played);
    check("wins", p.fWins[g], s.wins);
    check("winnablePlayed", p.fWinnablePlayed[g], s.winnablePlayed);
    check("winnableWins", p.fWinnableWins[g], s.winnableWins);
    check("ended", p.fGamesEnded[g], s.ended);
    check("score", p.fTotalScore[g], s.score);
    check("seconds", p.fTotalSeconds[g], s.seconds);
    check("streak", p.fCurrentStreak[g], s.streak);
    check("best", p.fBestWinStreak[g], s.best);
    check("worst", p.fWorstLossStreak[g], s.worst);
    check("noted", p.fStreakRecordNoted[g], s.noted);
    check("quickest", p.fQuickestWin[g], s.quickest);
    check("cheatWins", p.fCheatWins[g], s.cheatWins);
    check("cheats", p.fTotalCheats[g], s.cheats);
    check("undos", p.fTotalUndos[g], s.undos);
    return out;
}

// The post-game and highlight flags that are set, by name.
std::string FlagsSet()
{
    // The names are joined in this order, so the expected strings in the cases must list their
    // flags in the same order.
    const std::pair<const char *, uint8_t *> flags[] = {
        {"gBrokeOldLosingStreak", &gBrokeOldLosingStreak},
        {"gBrokeOldWinningStreak", &gBrokeOldWinningStreak},
        {"gEndedLongLosingStreak", &gEndedLongLosingStreak},
        {"gExtendedLosingStreak", &gExtendedLosingStreak},
        {"gExtendedWinningStreak", &gExtendedWinningStreak},
        {"gLongGame", &gLongGame},
        {"gNewFastTime", &gNewFastTime},
        {"gShortGame", &gShortGame},
        {"gTiedOldLosingStreak", &gTiedOldLosingStreak},
        {"gTiedOldWinningStreak", &gTiedOldWinningStreak},
        {"hiliteAlwaysWinnable", &hiliteAlwaysWinnable},
        {"hiliteCheatWin", &hiliteCheatWin},
        {"hiliteFastestWin", &hiliteFastestWin},
        {"hiliteMostGamesLostInARow", &hiliteMostGamesLostInARow},
        {"hiliteMostGamesWonInARow", &hiliteMostGamesWonInARow},
    };
    std::string out;
    for (const auto &[name, flag] : flags)
        if (*flag)
            out += (out.empty() ? "" : " ") + std::string(name);
    return out;
}

// The defaults describe a plain loss: game 12, a card moved, the game ended, no cheating, 10
// points, 100 seconds on the running clock. A case that gives {} for its ending means exactly
// that.
struct GameEnding {
    uint8_t won = 0, moved = 1, ended = 1, cheated = 0, winnable = 0;
    // When the deal was cheated, frozen is the score that counts: the cheated win scores 52 on the
    // table but adds 20 to the total.
    int16_t cheatCount = 0, score = 10, frozen = 0;
    uint32_t undos = 0, banked = 0;
    bool clockOn = true;
    // A negative value puts the start after the present. With -50 the start is 100050 against a
    // clock of 100000, and the game counts 0 seconds.
    int64_t playing = 100; // seconds since the running interval started
    int16_t game = 12;
};

// Designated initialisers leave out the fields that are zero, so a field absent from after is
// expected to be 0, not unchanged.
struct EndingCase {
    const char *what;
    Stats before;
    GameEnding ending;
    Stats after;
    // Flags as FlagsSet joins them; "" expects that none is set. UpdateStats has to clear the
    // flags of the preceding ending, since the loop does not do so between cases.
    const char *flags;
    // In these cases 24005 goes with a cheated deal, won or not. Clean losses give 24001, or 24000
    // once the losing streak is 2 or longer. Clean wins give 24004 when there is something to
    // celebrate and 24003 otherwise: ending four losses gives 24003, ending five gives 24004.
    int16_t picture;
    // -1 means that no time was counted, as when no card was moved or the game has not ended.
    int32_t statsTime;
    // A clean win of an ordinary deal leaves its running interval banked, 0 + 100 = 100. The
    // losses, the cheated win and the winnable deals leave the banked seconds as they were.
    uint32_t bankedAfter;
};

// Larger than any playing time in the table, so the subtraction that gives the start time does not
// fall below zero.
constexpr uint32_t kNow = 100000;
constexpr uint32_t kMax = UINT32_MAX;

using Statistics = PrefsEnv;

TEST_F(Statistics, UpdateStatsRecordsEachKindOfEnding)
{
    // The average used for short and long games already includes the game just ended. With 125
    // seconds stored for one game, 75 more make 200 over two games, an average of 100; 75 is
    // exactly three quarters of it and sets no gShortGame. In the quicker win 300 + 100 over two
    // games averages 200, and 100 is below 150, so the flag is set. A cheat count of -1 is added
    // as its 16-bit unsigned value, 65535. Totals at a limit stay there: banked kMax - 10 plus 100
    // gives kMax.
    const EndingCase cases[] = {
        {"first clean win", {}, {.won = 1, .score = 52, .undos = 2},
         {.played = 1, .wins = 1, .ended = 1, .score = 52, .seconds = 100, .streak = 1, .best = 1, .noted = 1,
          .quickest = 100, .undos = 2},
         "gBrokeOldWinningStreak hiliteFastestWin hiliteMostGamesWonInARow", 24004, 100, 100},
        {"first loss", {}, {},
         {.played = 1, .ended = 1, .score = 10, .seconds = 100, .streak = -1, .worst = 1},
         "hiliteMostGamesLostInARow", 24001, 100, 0},
        {"a loss that extends the streak past the worst",
         {.played = 1, .ended = 1, .seconds = 100, .streak = -1, .worst = 1}, {},
         {.played = 2, .ended = 2, .score = 10, .seconds = 200, .streak = -2, .worst = 2},
         "gBrokeOldLosingStreak gExtendedLosingStreak hiliteMostGamesLostInARow", 24000, 100, 0},
        {"a loss that ties the worst",
         {.played = 1, .seconds = 100, .streak = -1, .worst = 2}, {},
         {.played = 2, .ended = 1, .score = 10, .seconds = 200, .streak = -2, .worst = 2},
         "gExtendedLosingStreak gTiedOldLosingStreak", 24000, 100, 0},
        {"cheated win", {.streak = 2, .best = 2, .noted = 1},
         {.won = 1, .cheated = 1, .cheatCount = 3, .score = 52, .frozen = 20},
         {.played = 1, .ended = 1, .score = 20, .seconds = 100, .streak = -1, .best = 2, .worst = 1,
          .cheatWins = 1, .cheats = 3},
         "hiliteCheatWin hiliteMostGamesLostInARow", 24005, 100, 0},
        {"clean win of a winnable deal", {.streak = 3}, {.won = 1, .winnable = 1, .undos = 4},
         {.winnablePlayed = 1, .winnableWins = 1, .ended = 1, .seconds = 100, .streak = 3, .undos = 4},
         "hiliteAlwaysWinnable", 24003, 100, 0},
        {"loss of a winnable deal", {}, {.winnable = 1},
         {.winnablePlayed = 1, .ended = 1, .seconds = 100}, "hiliteAlwaysWinnable", 24001, 100, 0},
        {"abandoned before a card moved", {.streak = 2}, {.moved = 0},
         {.ended = 1, .streak = 2}, "", 24001, -1, 0},
        {"abandoned cheated deal before a card moved", {}, {.moved = 0, .cheated = 1, .cheatCount = -1},
         {.ended = 1, .cheats = 65535}, "", 24005, -1, 0},
        {"not ended", {.played = 4}, {.won = 1, .ended = 0}, {.played = 4}, "", 24003, -1, 0},
        {"clean win after four losses",
         {.played = 6, .wins = 2, .seconds = 600, .streak = -4, .best = 3, .quickest = 50}, {.won = 1},
         {.played = 7, .wins = 3, .ended = 1, .score = 10, .seconds = 700, .streak = 1, .best = 3, .quickest = 50},
         "", 24003, 100, 100},
        {"clean win after five losses",
         {.played = 6, .wins = 2, .seconds = 600, .streak = -5, .best = 3, .quickest = 50}, {.won = 1},
         {.played = 7, .wins = 3, .ended = 1, .score = 10, .seconds = 700, .streak = 1, .best = 3, .quickest = 50},
         "gEndedLongLosingStreak", 24004, 100, 100},
        {"a quicker win",
         {.played = 1, .wins = 1, .seconds = 300, .streak = 1, .best = 1, .noted = 1, .quickest = 300},
         {.won = 1},
         {.played = 2, .wins = 2, .ended = 1, .score = 10, .seconds = 400, .streak = 2, .best = 2, .noted = 1,
          .quickest = 100},
         "gExtendedWinningStreak gNewFastTime gShortGame hiliteFastestWin hiliteMostGamesWonInARow", 24004, 100,
         100},
        {"a slower win that ties the best streak",
         {.played = 1, .wins = 1, .seconds = 50, .streak = 1, .best = 2, .quickest = 50}, {.won = 1},
         {.played = 2, .wins = 2, .ended = 1, .score = 10, .seconds = 150, .streak = 2, .best = 2,
          .quickest = 50},
         "gExtendedWinningStreak gTiedOldWinningStreak", 24004, 100, 100},
        {"a record streak already noted",
         {.played = 3, .wins = 3, .seconds = 300, .streak = 3, .best = 3, .noted = 1, .quickest = 100},
         {.won = 1},
         {.played = 4, .wins = 4, .ended = 1, .score = 10, .seconds = 400, .streak = 4, .best = 4, .noted = 1,
          .quickest = 100},
         "gExtendedWinningStreak hiliteMostGamesWonInARow", 24004, 100, 100},
        {"a record streak after a loss is noted again",
         {.played = 3, .wins = 2, .seconds = 300, .streak = 3, .best = 2, .noted = 0, .quickest = 100},
         {.won = 1},
         {.played = 4, .wins = 3, .ended = 1, .score = 10, .seconds = 400, .streak = 4, .best = 4, .noted = 1,
          .quickest = 100},
         "gBrokeOldWinningStreak gExtendedWinningStreak hiliteMostGamesWonInARow", 24004, 100, 100},
        {"a loss forgets the noted record",
         {.played = 4, .wins = 4, .seconds = 400, .streak = 4, .best = 4, .noted = 1}, {},
         {.played = 5, .wins = 4, .ended = 1, .score = 10, .seconds = 500, .streak = -1, .best = 4, .worst = 1},
         "hiliteMostGamesLostInARow", 24001, 100, 0},
        {"the clock off counts the banked seconds alone", {}, {.banked = 40, .clockOn = false},
         {.played = 1, .ended = 1, .score = 10, .seconds = 40, .streak = -1, .worst = 1},
         "hiliteMostGamesLostInARow", 24001, 40, 40},
        {"seconds at exactly three quarters of the average",
         {.played = 1, .seconds = 125, .streak = -1, .worst = 5}, {.playing = 75},
         {.played = 2, .ended = 1, .score = 10, .seconds = 200, .streak = -2, .worst = 5},
         "gExtendedLosingStreak", 24000, 75, 0},
        {"a long game", {.played = 1, .seconds = 10}, {},
         {.played = 2, .ended = 1, .score = 10, .seconds = 110, .streak = -1, .worst = 1},
         "gLongGame hiliteMostGamesLostInARow", 24001, 100, 0},
        {"a start time after now", {}, {.banked = 5, .playing = -50},
         {.played = 1, .ended = 1, .score = 10, .streak = -1, .worst = 1},
         "hiliteMostGamesLostInARow", 24001, 0, 5},
        {"the poker-square game reaching its target", {}, {.score = 60, .game = 14},
         {.played = 1, .wins = 1, .ended = 1, .score = 60, .seconds = 100, .streak = 1, .best = 1, .noted = 1,
          .quickest = 60},
         "gBrokeOldWinningStreak hiliteFastestWin hiliteMostGamesWonInARow", 24004, 100, 100},
        // Stored records may hold any value: counters at their limits stay there.
        {"a clean win with every counter at its top",
         {.played = kMax, .wins = kMax, .ended = kMax, .score = INT32_MAX, .seconds = kMax, .streak = INT32_MAX,
          .best = kMax, .noted = 1, .quickest = 50, .undos = kMax},
         {.won = 1, .undos = 7, .banked = kMax - 10},
         {.played = kMax, .wins = kMax, .ended = kMax, .score = INT32_MAX, .seconds = kMax, .streak = INT32_MAX,
          .best = kMax, .noted = 1, .quickest = 50, .undos = kMax},
         "gExtendedWinningStreak gLongGame", 24004, INT32_MAX, kMax},
        {"a cheated loss with every total at its bottom or top",
         {.score = INT32_MIN, .streak = INT32_MIN, .worst = kMax, .cheats = kMax},
         {.cheated = 1, .cheatCount = 5, .frozen = -20},
         {.played = 1, .ended = 1, .score = INT32_MIN, .seconds = 100, .streak = INT32_MIN, .worst = kMax,
          .cheats = kMax},
         "gExtendedLosingStreak", 24005, 100, 0},
        {"more wins stored than games played", {.played = 2, .wins = 9, .seconds = 200, .quickest = 60},
         {.won = 1},
         {.played = 3, .wins = 10, .ended = 1, .score = 10, .seconds = 300, .streak = 1, .best = 1, .noted = 1,
          .quickest = 60},
         "gBrokeOldWinningStreak hiliteMostGamesWonInARow", 24004, 100, 100},
    };

    // A fixed clock makes the playing times exact, however long the test itself takes.
    SetSecondsClock([] { return kNow; });
    GetPreferences();
    LoadOrCreatePlayers();
    for (const EndingCase &c : cases) {
        const GameEnding &e = c.ending;
        const auto g = static_cast<size_t>(e.game);
        CPlayer &p = *gPlayer;
        // The record is set before the deal and the globals, and all of them before UpdateStats,
        // which reads them together.
        Put(p, g, c.before);
        p.fBankedSeconds = e.banked;
        p.fUndosThisGame = e.undos;
        p.fFrozenScore = e.frozen;
        FakeDeal deal;
        deal.cheated = e.cheated;
        deal.cheatCount = e.cheatCount;
        deal.fromWinnable = e.winnable;
        deal.score = e.score;
        deal.seed = 0xC0FFEE;
        // The start is derived from the clock: 100000 - 100 = 99900 gives the usual 100 seconds.
        deal.startTime = static_cast<uint32_t>(kNow - e.playing);
        SetCurrentDeal(&deal);
        // With the clock off the start time is ignored: the case with 40 banked seconds counts 40,
        // not 140.
        gTimer.fTimerOn = e.clockOn ? 1 : 0;
        gGameChoice = e.game;
        gGameStarted = 1;
        gGameWon = e.won;
        gMovedACard = e.moved;
        // A challenge game would bypass the player's record, as
        // AChallengeGameChangesOnlyTheChallengeTable shows, so the flag has to be 0 here.
        gPlayingChallengeGame = 0;
        gWinnableGamesOn = 0;
        // Emptied so that a seed found after the call can only have been put there by this ending.
        gWinnableGames[g].Clear();

        UpdateStats(e.ended);
        EXPECT_EQ(Diff(p, g, c.after), "") << c.what;
        EXPECT_EQ(FlagsSet(), c.flags) << c.what;
        EXPECT_EQ(gGameStatus, c.picture) << c.what;
        EXPECT_EQ(gStatsTime, c.statsTime) << c.what;
        EXPECT_EQ(p.fBankedSeconds, c.bankedAfter) << c.what;
        // The player is encoded after the update and compared byte for byte with the stored
        // record. This holds for all cases, also for those whose statistics do not change.
        Bytes record(CPlayer::kRecordSize);
        p.Encode(std::span<uint8_t, CPlayer::kRecordSize>(record.data(), record.size()));
        EXPECT_EQ(StoredRecord(PrefsFile(), Type("plyr"), p.fPlayerKey), record) << c.what << ": the record is written";
        if (e.game == 14) {
            // A result of 0 means that the seed is in the list. This game has no won flag in its
            // case; reaching the target score makes it a win, and the seed is then kept as a
            // winnable deal.
            EXPECT_EQ(SeedNotThere(14, 0xC0FFEE), 0) << c.what;
        }
        // The next case may use another game, and its own Put would then leave this slot filled.
        Put(p, g, {});
        // The deal is local to the loop body, so the global pointer must let go of it before it is
        // destroyed.
        SetCurrentDeal(nullptr);
    }
    gGameStarted = gGameWon = gMovedACard = 0;
}

TEST_F(Statistics, AChallengeGameChangesOnlyTheChallengeTable)
{
    int challenges = 0;
    TAVPrefsHooks hooks = RecordingHooks();
    hooks.updateChallengeStats = [&] { ++challenges; };
    SetPrefsHooks(hooks);
    GetPreferences();
    LoadOrCreatePlayers();
    FakeDeal deal;
    // The cheats make the test sharper: an ordinary ending would add 4 to the player's cheats and
    // change the picture to 24005, and neither may happen here.
    deal.cheated = 1;
    deal.cheatCount = 4;
    SetCurrentDeal(&deal);
    gGameChoice = 12;
    gGameStarted = gGameWon = gMovedACard = gPlayingChallengeGame = 1;
    gGameStatus = 24003;
    // A key that no longer reads -1 after UpdateStats shows that the record went through the
    // writing step, which assigns a new key.
    gPlayer->fPlayerKey = -1;

    UpdateStats(1);
    EXPECT_EQ(challenges, 1);
    EXPECT_EQ(Diff(*gPlayer, 12, {}), "");
    EXPECT_EQ(gGameStatus, 24003);
    EXPECT_EQ(gStatsTime, -1);
    EXPECT_NE(gPlayer->fPlayerKey, -1) << "the record is written all the same";
    gGameStarted = gGameWon = gMovedACard = gPlayingChallengeGame = 0;
}

TEST_F(Statistics, TheViewsSetWhatTheWindowShows)
{
    std::vector<std::string> calls;
    TAVPrefsHooks hooks = RecordingHooks();
    // The hook notes the globals at the moment the window would open. Some of them are reset as
    // soon as the view returns, so checking them afterwards would not show what the player saw.
    hooks.viewStatistics = [&] {
        calls.push_back("view " + std::to_string(gGameNumStatsToView) + " " + std::to_string(gWhichPhrase) + " " +
                        std::to_string(gStatsTime) + " " + std::to_string(gGameStatus));
    };
    hooks.playPostGameSound = [&] { calls.push_back("post-game voice"); };
    hooks.playRandomVoice = [&](int16_t base, int16_t count) {
        calls.push_back("voice " + std::to_string(base) + "+" + std::to_string(count));
    };
    SetPrefsHooks(hooks);
    uint32_t now = 2000;
    SetSecondsClock([&] { return now; });
    GetPreferences();
    LoadOrCreatePlayers();

    // On request during a deal: the clock stops and banks first.
    FakeDeal deal;
    deal.startTime = 1970;
    SetCurrentDeal(&deal);
    gTimer.ITimer();
    gPlayer->fBankedSeconds = 5;
    gGameWon = 0;
    gUseViveraVoice = 1;
    hiliteFastestWin = 1;
    // 2000 - 1970 = 30 seconds of the running interval plus 5 banked make the 35 in the logged
    // view. The other values are the requested game 3, phrase 0 and picture 24002.
    JustViewStatistics(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"voice 13700+3", "view 3 0 35 24002"}));
    EXPECT_EQ(gTimer.IsItOn(), 0);
    // The time and the highlights serve one view only. They are cleared afterwards so that the
    // next window does not show them again.
    EXPECT_EQ(gStatsTime, -1);
    EXPECT_EQ(hiliteFastestWin, 0);

    // After a game, only when the player wants the window.
    calls.clear();
    gGameChoice = 7;
    gGameStatus = 24004;
    gStatsTime = 90;
    gShowStatsAfterGame = 1;
    hiliteMostGamesWonInARow = 1;
    // The sound is played after both endings, but the window opens only while gShowStatsAfterGame
    // is set. That is why the log holds two sounds and a single view, which shows the game just
    // played, 7.
    ViewStatisticsAfterWin();
    gShowStatsAfterGame = 0;
    ViewStatisticsAfterGivingUp();
    EXPECT_EQ(calls, (std::vector<std::string>{"post-game voice", "view 7 1 90 24004", "post-game voice"}));
    EXPECT_EQ(gWhichPhrase, -1);
    EXPECT_EQ(hiliteMostGamesWonInARow, 0);
    gShowStatsAfterGame = 1;
}

TEST_F(Statistics, ClearingAsksFirst)
{
    GetPreferences();
    LoadOrCreatePlayers();
    gPlayer->fWins[4] = 9;
    gPlayer->fCurrentStreak[4] = -2;
    // RecordingHooks has not been installed yet, so there is nothing to ask with. The refusal must
    // leave the numbers untouched.
    EXPECT_EQ(ClearCurrentPlayersStatistics(), 0); // no dialog: the answer is no
    EXPECT_EQ(gPlayer->fWins[4], 9u);

    // Its own question: not one of the confirmation table.
    TAVPrefsHooks hooks = RecordingHooks();
    int asked = 0;
    // This general question would agree to anything. If clearing used it, the first call below
    // would wipe the record although the player said no.
    hooks.areYouSure = [](int16_t) { return int16_t{1}; };
    // Says no the first time and yes after that. The count of 2 at the end shows that each call
    // asks exactly once.
    hooks.confirmClearStatistics = [&] { return static_cast<int16_t>(++asked == 1 ? 0 : 1); };
    SetPrefsHooks(hooks);
    EXPECT_EQ(ClearCurrentPlayersStatistics(), 0);
    EXPECT_EQ(gPlayer->fWins[4], 9u) << "the player said no";
    EXPECT_EQ(ClearCurrentPlayersStatistics(), 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(gPlayer->fWins[4], 0u);
    EXPECT_EQ(gPlayer->fCurrentStreak[4], 0);
}

} // namespace
