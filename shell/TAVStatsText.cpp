/*
 * Turns one player's stored statistics into the short texts of the statistics window. Each Create
 * function reads the arrays at the index from Viewed, does its division behind a check for 0, and
 * builds the text with Format and words from TextOrBuiltIn. Nothing here changes the player;
 * besides the player, the results depend on globals such as gGameNumStatsToView and gStatsTime,
 * which have to be set before the calls.
 */
#include "TAVStatsText.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include <glib.h>

#include "CPlayer.h"
#include "KPLUtilities.h"
#include "TAVDeal.h"
#include "TAVPrefsText.h"
#include "TAVSharedState.h"
#include "TAVStatistics.h"

namespace {

// The literals are the English fallbacks handed to TextOr. The spaces at their ends are part of
// the layout, since callers join the pieces without adding any.
const char *TextOrBuiltIn(int16_t id)
{
    switch (id) {
    case 703: return TextOr(id, "Won: ");
    case 706: return TextOr(id, "    Lost: ");
    case 717: return TextOr(id, "hour");
    case 718: return TextOr(id, "hours");
    case 720: return TextOr(id, "under ");
    case 809: return TextOr(id, "none");
    case 810: return TextOr(id, "win");
    case 811: return TextOr(id, "wins");
    case 812: return TextOr(id, "loss");
    case 813: return TextOr(id, "losses");
    case 816: return TextOr(id, "no wins yet");
    case 829: return TextOr(id, "This deal comes from the list of deals known to be winnable.");
    default: return TextOr(id, "");
    }
}

// The arguments go through C varargs and the format is not checked against them, so callers cast
// to the exact type that the format names, such as unsigned long long for %llu. A std::string must
// not be passed. GLib allocates the text, so g_free has to release it after the copy.
template <typename... Args>
std::string Format(const char *format, Args... args)
{
    gchar *text = g_strdup_printf(format, args...);
    std::string out = text;
    g_free(text);
    return out;
}

// The viewed game, kept inside the statistics arrays.
size_t Viewed()
{
    return gGameNumStatsToView >= 0 && gGameNumStatsToView < kNumGames ? static_cast<size_t>(gGameNumStatsToView)
                                                                       : static_cast<size_t>(kKlondikeIndex);
}

// part / whole x 100 in single precision, 0 for no whole, at most 100.
float Percent(uint64_t part, uint64_t whole)
{
    // 7 of 20 gives 35; a part larger than the whole gives 100.
    if (whole == 0)
        return 0.0f;
    return std::min(100.0f, static_cast<float>(part) / static_cast<float>(whole) * 100.0f);
}

uint64_t Played(const CPlayer &p, size_t g)
{
    // Widened before adding, so two large 32-bit counts cannot wrap around.
    return uint64_t{p.fGamesPlayed[g]} + p.fWinnablePlayed[g];
}

std::string CountWithWord(uint64_t count, int16_t one, int16_t many)
{
    return Format("%llu %s", static_cast<unsigned long long>(count), TextOrBuiltIn(count == 1 ? one : many));
}

} // namespace

std::string MakeTimeString(int64_t seconds)
{
    const char *sign = seconds < 0 ? "-" : "";
    // The sign is taken off first, because / and % on a negative number would put a minus in each
    // field. 3725 gives 01:02:05 and -75 gives -00:01:15.
    const int64_t s = std::llabs(seconds);
    return Format("%s%02lld:%02lld:%02lld", sign, static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
}

std::string CreateWinLossString(const CPlayer &p)
{
    const size_t g = Viewed();
    const uint32_t wins = p.fWins[g];
    const uint32_t played = p.fGamesPlayed[g];
    // Cheated wins show up as losses, since RecordGame raises fGamesPlayed but not fWins for them.
    // The comparison keeps the unsigned subtraction from wrapping. 20 played with 7 won reads 7
    // won, 13 lost and 35.0%.
    const uint32_t losses = played > wins ? played - wins : 0;
    return Format("%s%u%s%u (%.1f%%)", TextOrBuiltIn(703), wins, TextOrBuiltIn(706), losses,
                  static_cast<double>(Percent(wins, played)));
}

std::string CreateStreakString(const CPlayer &p)
{
    const int32_t streak = p.fCurrentStreak[Viewed()];
    if (streak == 0)
        return TextOrBuiltIn(809);
    const auto length = static_cast<uint64_t>(std::llabs(streak));
    return streak > 0 ? CountWithWord(length, 810, 811) : CountWithWord(length, 812, 813);
}

std::string CreateBestStreakString(const CPlayer &p)
{
    const uint32_t best = p.fBestWinStreak[Viewed()];
    return best == 0 ? std::string(TextOrBuiltIn(809)) : CountWithWord(best, 810, 811);
}

std::string CreateWorstStreakString(const CPlayer &p)
{
    const uint32_t worst = p.fWorstLossStreak[Viewed()];
    return worst == 0 ? std::string(TextOrBuiltIn(809)) : CountWithWord(worst, 812, 813);
}

std::string CreateTimeString(const CPlayer &p)
{
    const size_t g = Viewed();
    // fQuickestWin means something only after a clean win, so fWins decides, not a time of 0.
    if (p.fWins[g] == 0)
        return TextOrBuiltIn(816);
    // Poker square stores a signed score in this field, hence the cast back and the plain number.
    if (static_cast<int16_t>(g) == gPokerSquareIndex)
        return Format("%d", static_cast<int32_t>(p.fQuickestWin[g]));
    return MakeTimeString(p.fQuickestWin[g]);
}

std::string CreateScoreString(const CPlayer &p)
{
    const size_t g = Viewed();
    // Signed: a negative total must not be taken as a huge unsigned number.
    const int64_t played = p.fGamesPlayed[g];
    // Only fGamesPlayed divides, as deals from the winnable list add nothing to fTotalScore. The
    // division drops the fraction towards 0: -7 over 2 games gives -3.
    const int64_t average = played > 0 ? p.fTotalScore[g] / played : 0;
    return Format("%lld", static_cast<long long>(average));
}

std::string CreateAverageTimeString(const CPlayer &p)
{
    const size_t g = Viewed();
    // Both kinds of deal count, because RecordGame adds the seconds of both to fTotalSeconds.
    const uint64_t played = Played(p, g);
    return MakeTimeString(played ? static_cast<int64_t>(p.fTotalSeconds[g] / played) : 0);
}

std::string CreateTotalTimeString(const CPlayer &p, uint8_t includeCurrent)
{
    uint64_t seconds = std::accumulate(p.fTotalSeconds.begin(), p.fTotalSeconds.end(), uint64_t{0});
    // Testing for more than 0 also keeps the -1 of no reported game out of the sum.
    if (includeCurrent == 1 && gGameNumStatsToView == gGameChoice && gGameWon != 1 && gStatsTime > 0)
        seconds += static_cast<uint64_t>(gStatsTime);
    // Whole hours only: 3599 seconds read as under 1 hour, 7199 as 1 hour.
    const uint64_t hours = seconds / 3600;
    if (hours == 0)
        return Format("%s%d %s", TextOrBuiltIn(720), 1, TextOrBuiltIn(717));
    return Format("%llu %s", static_cast<unsigned long long>(hours), TextOrBuiltIn(hours > 1 ? 718 : 717));
}

std::string CreateAWWinsString(const CPlayer &p)
{
    const size_t g = Viewed();
    // The cast drops the fraction, so 2 wins in 3 deals show 66%, not 67%.
    const auto percent = static_cast<int>(Percent(p.fWinnableWins[g], p.fWinnablePlayed[g]));
    return Format("%u (%d%%)", p.fWinnableWins[g], percent);
}

std::string CreateAverageUndosString(const CPlayer &p)
{
    const size_t g = Viewed();
    const uint64_t played = Played(p, g);
    return Format("%llu", static_cast<unsigned long long>(played ? p.fTotalUndos[g] / played : 0));
}

std::string CreateWICString(const CPlayer &p)
{
    const size_t g = Viewed();
    // Clean and cheated wins together as a share of the games played: 8 clean and 4 cheated wins
    // in 20 games give 60%.
    return Format("%.0f%%", static_cast<double>(Percent(uint64_t{p.fCheatWins[g]} + p.fWins[g], p.fGamesPlayed[g])));
}

std::string CreateAverageCheatsString(const CPlayer &p)
{
    const size_t g = Viewed();
    // Cheats from lost games are in fTotalCheats too, so this is total cheats per win, rounded
    // down: 10 cheats and 4 wins give 2.
    const uint64_t wins = uint64_t{p.fCheatWins[g]} + p.fWins[g];
    if (wins == 0)
        return "0";
    return Format("%llu", static_cast<unsigned long long>(p.fTotalCheats[g] / wins));
}

std::string CreateGSOString(const CPlayer &p)
{
    // UpdateStats raises fGamesEnded even when no card was moved, while the played counts need a
    // move. With 20 ended and 15 played the share is 100 - 75 = 25%.
    const size_t g = Viewed();
    const uint32_t ended = p.fGamesEnded[g];
    if (ended == 0)
        return "-";
    // The share of ended games in which no card was moved.
    const double share = 100.0 - static_cast<double>(Played(p, g)) * 100.0 / ended;
    return Format("%.0f%%", std::clamp(share, 0.0, 100.0));
}

std::string CreateRandomBlurbString()
{
    const TAVDeal *deal = TAVCurrentDeal();
    if (deal && deal->FromWinnableList() == 1)
        return TextOrBuiltIn(829);
    // Text 2000 holds the number of remarks, and their ids start at 2001. The cap of 30000 keeps
    // the id within int16_t as long as GetRandom stays within its argument.
    const int count = std::atoi(TextOrBuiltIn(2000));
    if (count <= 0)
        return "";
    return TextOrBuiltIn(static_cast<int16_t>(2001 + GetRandom(static_cast<uint16_t>(std::min(count, 30000)))));
}
