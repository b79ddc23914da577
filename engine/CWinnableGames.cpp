/*
 * Keeps one list of winnable deal seeds per game and moves it between three forms: the big-endian
 * record, the built-in text and the vector in memory. The free functions at the end check the game
 * index before they reach into the shared array. Decode, FromText and Append all hold a list to
 * kMaxSeeds, so an encoded record is at most (300 + 1) x 4 = 1204 bytes.
 */
#include "CWinnableGames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "KPLByteOrder.h"
#include "KPLUtilities.h"
#include "TAVRecordLink.h"

std::array<CWinnableList, kNumGames> gWinnableGames;

std::vector<uint8_t> CWinnableList::Encode() const
{
    std::vector<uint8_t> out((fSeeds.size() + 1) * 4);
    PutBE32(out.data(), static_cast<uint32_t>(fSeeds.size()));
    for (size_t i = 0; i < fSeeds.size(); ++i)
        PutBE32(out.data() + 4 * (i + 1), fSeeds[i]);
    return out;
}

bool CWinnableList::Decode(std::span<const uint8_t> in)
{
    if (in.size() < 4)
        return false;
    // The size check above keeps this from wrapping below zero. A record of 14 bytes holds 14 / 4
    // - 1 = 2 seeds; the two odd bytes are ignored.
    const size_t held = in.size() / 4 - 1;
    const size_t count = std::min({static_cast<size_t>(GetBE32(in.data())), held, kMaxSeeds});
    fSeeds.resize(count);
    for (size_t i = 0; i < count; ++i)
        fSeeds[i] = GetBE32(in.data() + 4 * (i + 1));
    return true;
}

void CWinnableList::FromText(const char *text)
{
    fSeeds.clear();
    if (!text)
        return;
    char *end = nullptr;
    errno = 0;
    const long count = std::strtol(text, &end, 10);
    if (end == text || errno != 0 || count <= 0)
        return;
    const char *at = end;
    // The shorter of count and text decides: "3 1A 2B" gives two seeds, because the blank expected
    // before a third is missing.
    while (fSeeds.size() < static_cast<size_t>(count) && fSeeds.size() < kMaxSeeds) {
        if (*at != ' ' && *at != '\t')
            break;
        while (*at == ' ' || *at == '\t')
            ++at;
        // strtoul would take a sign; a seed is plain hexadecimal digits.
        if (!std::isxdigit(static_cast<unsigned char>(*at)))
            break;
        // strtoul reports overflow through errno but does not clear it, so it is reset before each
        // seed. Where unsigned long has 64 bits, the UINT32_MAX test catches seeds of nine or more
        // significant digits.
        errno = 0;
        const unsigned long seed = std::strtoul(at, &end, 16);
        if (errno != 0 || seed > UINT32_MAX)
            break;
        fSeeds.push_back(static_cast<uint32_t>(seed));
        at = end;
    }
}

bool CWinnableList::Contains(uint32_t seed) const
{
    return std::find(fSeeds.begin(), fSeeds.end(), seed) != fSeeds.end();
}

bool CWinnableList::Append(uint32_t seed)
{
    if (fSeeds.size() >= kMaxSeeds) {
        VDebugStr("There are already > 300 random seeds. Seed not appended. howMany = %d",
                  static_cast<int>(fSeeds.size()));
        return false;
    }
    fSeeds.push_back(seed);
    return true;
}

uint8_t SeedNotThere(int16_t game, uint32_t seed)
{
    if (game < 0 || game >= kNumGames)
        return 1;
    return gWinnableGames[static_cast<size_t>(game)].Contains(seed) ? 0 : 1;
}

void AppendRandSeed(uint32_t seed)
{
    // Runs before the range check, so the preferences are saved even when gGameChoice names no
    // game.
    if (const auto &save = GetRecordLink().savePrefsData)
        save();
    if (gGameChoice < 0 || gGameChoice >= kNumGames)
        return;
    gWinnableGames[static_cast<size_t>(gGameChoice)].Append(seed);
}
