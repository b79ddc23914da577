#pragma once
#include <cstdint>
#include <string>

class CPlayer;

// The texts of the statistics window, each from one player's statistics of
// game gGameNumStatsToView. A division by a count of 0 gives 0, and no
// percentage goes outside 0 to 100.
std::string CreateWinLossString(const CPlayer &player);
std::string CreateStreakString(const CPlayer &player);
std::string CreateBestStreakString(const CPlayer &player);
std::string CreateWorstStreakString(const CPlayer &player);
std::string CreateTimeString(const CPlayer &player);
std::string CreateScoreString(const CPlayer &player);
std::string CreateAverageTimeString(const CPlayer &player);
// Hours over all games; with includeCurrent 1 the game in progress
// (gStatsTime) counts too when it is the viewed, unwon game.
std::string CreateTotalTimeString(const CPlayer &player, uint8_t includeCurrent);
std::string CreateAWWinsString(const CPlayer &player);
std::string CreateAverageUndosString(const CPlayer &player);
std::string CreateWICString(const CPlayer &player);
std::string CreateAverageCheatsString(const CPlayer &player);
std::string CreateGSOString(const CPlayer &player);

// "hh:mm:ss", the hours not cut (61 hours read 61).
std::string MakeTimeString(int64_t seconds);
// A remark about the deal: the winnable-deal text, or one of the random blurbs.
std::string CreateRandomBlurbString();
