#include "TAVStatsText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "KPLUtilities.h"
#include "TAVStrings.h"

namespace {

std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char *format, ...)
{
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

// A share in per cent, worked in single precision; a count above its total
// (a damaged record, or cheated wins on winnable deals) still reads 100.
float Percent(uint64_t part, uint64_t whole)
{
    if (whole == 0)
        return 0.0f;
    return std::min(100.0f, static_cast<float>(part) / static_cast<float>(whole) * 100.0f);
}

std::string CountWithWord(uint64_t count, int16_t singular, int16_t plural)
{
    return Format("%llu %s", static_cast<unsigned long long>(count),
                  GetMyString(count == 1 ? singular : plural).c_str());
}

std::string StreakText(uint64_t count, int16_t singular, int16_t plural)
{
    return count == 0 ? GetMyString(809) : CountWithWord(count, singular, plural);
}

uint64_t Divided(uint64_t total, uint64_t count)
{
    return count == 0 ? 0 : total / count;
}

const TAVGameStats kNoGames{};

} // namespace

const TAVGameStats &StatsOf(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    if (context.game < 0 || context.game >= kTAVGameCount)
        return kNoGames;
    return player.games[static_cast<size_t>(context.game)];
}

std::string CreateWinLossString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const TAVGameStats &s = StatsOf(player, context);
    const uint64_t losses = s.fGamesPlayed > s.fWins ? s.fGamesPlayed - s.fWins : 0;
    return Format("%s%u%s%llu (%.1f%%)", GetMyString(703).c_str(), s.fWins, GetMyString(706).c_str(),
                  static_cast<unsigned long long>(losses), Percent(s.fWins, s.fGamesPlayed));
}

std::string CreateStreakString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const int64_t streak = StatsOf(player, context).fCurrentStreak;
    if (streak >= 0)
        return StreakText(static_cast<uint64_t>(streak), 810, 811);
    return StreakText(static_cast<uint64_t>(-streak), 812, 813);
}

std::string CreateBestStreakString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    return StreakText(StatsOf(player, context).fBestWinStreak, 810, 811);
}

std::string CreateWorstStreakString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    return StreakText(StatsOf(player, context).fWorstLossStreak, 812, 813);
}

std::string CreateTimeString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const TAVGameStats &s = StatsOf(player, context);
    if (s.fWins == 0)
        return GetMyString(816);
    if (context.game == context.pokerSquareIndex)
        return Format("%d", static_cast<int32_t>(s.fQuickestWin));
    return MakeTimeString(s.fQuickestWin);
}

std::string CreateScoreString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const TAVGameStats &s = StatsOf(player, context);
    // Signed on both sides: a negative total must not become a huge number.
    const int64_t average = s.fGamesPlayed == 0 ? 0 : int64_t{s.fTotalScore} / int64_t{s.fGamesPlayed};
    return Format("%lld", static_cast<long long>(average));
}

std::string CreateAverageTimeString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const TAVGameStats &s = StatsOf(player, context);
    return MakeTimeString(static_cast<int64_t>(
        Divided(s.fTotalSeconds, uint64_t{s.fGamesPlayed} + s.fWinnablePlayed)));
}

std::string CreateTotalTimeString(const TAVPlayerStats &player, const TAVStatsContext &context,
                                  bool includeCurrent)
{
    uint64_t seconds = 0;
    for (const TAVGameStats &s : player.games)
        seconds += s.fTotalSeconds;
    if (includeCurrent && context.game == context.gameChoice && !context.gameWon && context.statsTime > 0)
        seconds += static_cast<uint64_t>(context.statsTime);
    const uint64_t hours = seconds / 3600;
    if (hours == 0)
        return Format("%s%d %s", GetMyString(720).c_str(), 1, GetMyString(717).c_str());
    return Format("%llu %s", static_cast<unsigned long long>(hours), GetMyString(hours > 1 ? 718 : 717).c_str());
}

std::string CreateAWWinsString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const TAVGameStats &s = StatsOf(player, context);
    return Format("%u (%d%%)", s.fWinnableWins, static_cast<int>(Percent(s.fWinnableWins, s.fWinnablePlayed)));
}

std::string CreateAverageUndosString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const TAVGameStats &s = StatsOf(player, context);
    return Format("%llu", static_cast<unsigned long long>(
                              Divided(s.fTotalUndos, uint64_t{s.fGamesPlayed} + s.fWinnablePlayed)));
}

std::string CreateWICString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const TAVGameStats &s = StatsOf(player, context);
    return Format("%.0f%%", Percent(uint64_t{s.fCheatWins} + s.fWins, s.fGamesPlayed));
}

std::string CreateAverageCheatsString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const TAVGameStats &s = StatsOf(player, context);
    const uint64_t wins = uint64_t{s.fCheatWins} + s.fWins;
    if (wins == 0)
        return "0";
    return Format("%llu", static_cast<unsigned long long>(s.fTotalCheats / wins));
}

std::string CreateGSOString(const TAVPlayerStats &player, const TAVStatsContext &context)
{
    const TAVGameStats &s = StatsOf(player, context);
    if (s.fGamesEnded == 0)
        return "-";
    const double moved = static_cast<double>(uint64_t{s.fGamesPlayed} + s.fWinnablePlayed) * 100.0 / s.fGamesEnded;
    return Format("%.0f%%", std::clamp(100.0 - moved, 0.0, 100.0));
}

std::string MakeTimeString(int64_t seconds)
{
    if (seconds < 0)
        return "-" + MakeTimeString(-seconds);
    return Format("%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}

std::string CreateRandomBlurbString(const TAVStatsContext &context)
{
    if (context.fromWinnableList)
        return GetUsefulString(29);
    const long count = std::strtol(GetMyString(2000).c_str(), nullptr, 10);
    const uint16_t n = static_cast<uint16_t>(std::clamp(count, 0L, 65535L));
    return GetBlurbString(static_cast<int16_t>(GetRandom(n)));
}

int32_t WorkOutStatsTime(int32_t statsTime, int64_t now, int64_t startTime, uint32_t bankedSeconds)
{
    if (statsTime != -1)
        return statsTime;
    const int64_t seconds = now - startTime + bankedSeconds;
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, INT32_MAX));
}

std::vector<int16_t> TimeImageCodes(uint32_t seconds)
{
    std::vector<int16_t> codes;
    const uint32_t hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    if (hours > 0) {
        for (char digit : std::to_string(hours))
            codes.push_back(static_cast<int16_t>(digit - '0'));
        codes.push_back(kDigitSeparator);
    }
    if (minutes / 10 != 0 || !codes.empty())
        codes.push_back(static_cast<int16_t>(minutes / 10));
    if (minutes % 10 != 0 || !codes.empty())
        codes.push_back(static_cast<int16_t>(minutes % 10));
    codes.push_back(kDigitSeparator);
    codes.push_back(static_cast<int16_t>(rest / 10));
    codes.push_back(static_cast<int16_t>(rest % 10));
    return codes;
}

std::vector<int16_t> ScoreImageCodes(int32_t score)
{
    const int64_t magnitude = score < 0 ? -int64_t{score} : score;
    std::vector<int16_t> codes;
    if (score < 0)
        codes.push_back(kDigitMinus);
    if (magnitude >= 1000) {
        for (char digit : std::to_string(magnitude))
            codes.push_back(static_cast<int16_t>(digit - '0'));
        return codes;
    }
    const auto hundreds = static_cast<int16_t>(magnitude / 100), tens = static_cast<int16_t>(magnitude / 10 % 10),
               units = static_cast<int16_t>(magnitude % 10);
    codes.push_back(hundreds == 0 ? kDigitBlank : hundreds);
    codes.push_back(hundreds == 0 && tens == 0 ? kDigitBlank : tens);
    codes.push_back(units);
    return codes;
}

std::vector<TAVStatsRow> NormalStatsRows(const TAVPlayerStats &player, const TAVStatsContext &context,
                                         bool includeCurrent)
{
    const bool pokerSquare = context.game == context.pokerSquareIndex;
    return {
        {1, GetMyString(707), CreateStreakString(player, context)},
        {2, GetMyString(708), CreateBestStreakString(player, context)},
        {3, GetMyString(709), CreateWorstStreakString(player, context)},
        {5, GetMyString(pokerSquare ? 723 : 711), CreateTimeString(player, context)},
        {6, GetMyString(705), CreateScoreString(player, context)},
        {7, GetMyString(713), CreateAverageTimeString(player, context)},
        {9, GetMyString(716), CreateTotalTimeString(player, context, includeCurrent)},
    };
}

std::vector<int16_t> ResultPictures(int16_t gameStatus, int16_t whichPhrase, bool cheated, bool gameWon)
{
    if (whichPhrase == 0)
        return {gameStatus};
    if (whichPhrase > 0)
        return {gameStatus, 12200};
    return {gameStatus, static_cast<int16_t>(cheated && gameWon ? 12198 : 12199)};
}
