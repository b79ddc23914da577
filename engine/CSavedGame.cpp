/*
 * Keeps the deal in progress as one fixed-size, big-endian record and puts it back on the table
 * later. Saving runs from SaveDealInProgress through TakeFromDeal, which copies the deal into
 * gSavedGame, to WriteFile, which encodes and stores it. Coming back, Load reads and decodes the
 * record, and ApplyToDeal lays its cards out on a deal. Decode and ApplyToDeal both check before
 * they change anything. Pile and card numbers of a deal count from 1, the arrays here from 0.
 */
#include "CSavedGame.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <vector>

#include "CChallengeGame.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "KPLLog.h"
#include "KPLUtilities.h"
#include "TAVDeal.h"
#include "TAVShellHooks.h"
#include "TAVRecordLink.h"
#include "TAVSharedState.h"
#include "TAVRecordTypes.h"

CSavedGame gSavedGame;

namespace {


// Record layout.
constexpr size_t kSavedNameAt = 0;
constexpr size_t kGameIndexAt = 50;
constexpr size_t kSavedSeedAt = 52;
constexpr size_t kWonAt = 58;
constexpr size_t kWinnableAt = 59;
constexpr size_t kCheatedAt = 60;
constexpr size_t kCheatCountAt = 62;
constexpr size_t kPilesAt = 64;
// Two bytes of count and 104 card bytes make 106 per pile, so 53 piles from offset 64 end at 64 +
// 5618 = 5682, where the challenge flag follows.
constexpr size_t kPileBytes = 2 + CSavedGame::kMaxCards;
constexpr size_t kChallengeAt = 5682;
constexpr size_t kPathAt = 5692;
constexpr size_t kTypeAt = 5948;
static_assert(kPilesAt + CSavedGame::kMaxPiles * kPileBytes == kChallengeAt);
static_assert(kTypeAt + 4 + 8 == CSavedGame::kRecordSize);

constexpr int kCardsInDeck = 52;

// The zero fill and a copy of at most N - 1 characters keep the last byte zero, so a long name is
// cut but stays terminated, as Decode demands.
template <size_t N>
void CopyName(std::array<char, N> &to, const char *from)
{
    to.fill(0);
    if (from)
        std::strncpy(to.data(), from, N - 1);
}

} // namespace

uint8_t EncodeCardByte(int16_t value, int16_t suit, bool faceUp)
{
    // Value 12 of suit 3 gives 2 << 4 | 12 = 0x2C, and 0xAC when face up.
    const auto bits = static_cast<uint8_t>(((suit - 1) & 3) << 4 | (value & 0x0F));
    return faceUp ? static_cast<uint8_t>(bits | 0x80) : bits;
}

bool DecodeCardByte(uint8_t byte, int16_t *value, int16_t *suit, bool *faceUp)
{
    const uint8_t bits = byte & 0x7F;
    const int16_t v = bits & 0x0F;
    // bit 6 set makes the value 14 or more: no card.
    if ((bits & 0x40) || v < 1 || v > 13)
        return false;
    *value = v;
    *suit = static_cast<int16_t>(1 + ((bits >> 4) & 3));
    *faceUp = (byte & 0x80) != 0;
    return true;
}

void CSavedGame::ISavedGame()
{
    CopyName(fName, kNoGame);
    fSeed = 0;
    fWon = 0;
    fCheated = 0;
    fCheatCount = 0;
    fChallenge = 0;
    fPiles.fill(Pile{});
}

bool CSavedGame::IsNoGame() const
{
    return std::strcmp(fName.data(), kNoGame) == 0;
}

void CSavedGame::Encode(std::span<uint8_t, kRecordSize> out) const
{
    // Offsets that no field covers, such as byte 61 and the 8 bytes after the type, go out as
    // zeros.
    std::fill(out.begin(), out.end(), uint8_t{0});
    std::memcpy(out.data() + kSavedNameAt, fName.data(), kNameSize);
    PutBE16(out.data() + kGameIndexAt, static_cast<uint16_t>(fGameIndex));
    PutBE32(out.data() + kSavedSeedAt, fSeed);
    out[kWonAt] = fWon;
    out[kWinnableAt] = fFromWinnableList;
    out[kCheatedAt] = fCheated;
    PutBE16(out.data() + kCheatCountAt, static_cast<uint16_t>(fCheatCount));
    for (size_t p = 0; p < fPiles.size(); ++p) {
        uint8_t *at = out.data() + kPilesAt + p * kPileBytes;
        const Pile &pile = fPiles[p];
        PutBE16(at, static_cast<uint16_t>(pile.count));
        const int16_t count = std::clamp<int16_t>(pile.count, 0, kMaxCards);
        std::copy_n(pile.cards.begin(), count, at + 2);
    }
    out[kChallengeAt] = fChallenge;
    std::memcpy(out.data() + kPathAt, fChallengePath.data(), kPathSize);
    PutBE32(out.data() + kTypeAt, fChallengeType);
}

// The checks work on the raw bytes and on local copies; the fields are assigned only after the
// last check, so a refused record cannot leave a half-loaded deal.
SavedGameFault CSavedGame::Decode(std::span<const uint8_t> in)
{
    if (in.size() != static_cast<size_t>(kRecordSize))
        return SavedGameFault::Size;
    // The terminator is checked first because the name is compared further down with strcmp, which
    // would read past a field without one.
    if (!IsTerminated(in.data() + kSavedNameAt, kNameSize))
        return SavedGameFault::Name;
    if (!IsTerminated(in.data() + kPathAt, kPathSize))
        return SavedGameFault::Path;
    const auto gameIndex = static_cast<int16_t>(GetBE16(in.data() + kGameIndexAt));
    if (gameIndex < 0 || gameIndex >= kNumGames)
        return SavedGameFault::GameIndex;

    std::array<Pile, kMaxPiles> piles{};
    // The highest bit used is (4 - 1) * 16 + 13 = 61, so 64 bits are enough.
    std::bitset<64> seen; // (suit - 1) * 16 + value
    int cards = 0;
    for (size_t p = 0; p < piles.size(); ++p) {
        const uint8_t *at = in.data() + kPilesAt + p * kPileBytes;
        Pile &pile = piles[p];
        pile.count = static_cast<int16_t>(GetBE16(at));
        if (pile.count < 0 || pile.count > kMaxCards)
            return SavedGameFault::PileCount;
        for (int c = 0; c < pile.count; ++c) {
            int16_t value, suit;
            bool faceUp;
            if (!DecodeCardByte(at[2 + c], &value, &suit, &faceUp))
                return SavedGameFault::Card;
            const size_t bit = static_cast<size_t>((suit - 1) * 16 + value);
            if (seen.test(bit))
                return SavedGameFault::CardSet;
            seen.set(bit);
            pile.cards[static_cast<size_t>(c)] = at[2 + c];
            ++cards;
        }
    }
    const char *name = reinterpret_cast<const char *>(in.data() + kSavedNameAt);
    // With duplicates refused above and only 4 * 13 = 52 different cards possible, a total of 52
    // proves a full deck. A record named kNoGame may hold fewer, but no duplicates either.
    if (std::strcmp(name, kNoGame) != 0 && cards != kCardsInDeck)
        return SavedGameFault::CardSet;

    std::memcpy(fName.data(), in.data() + kSavedNameAt, kNameSize);
    fGameIndex = gameIndex;
    fSeed = GetBE32(in.data() + kSavedSeedAt);
    fWon = in[kWonAt];
    fFromWinnableList = in[kWinnableAt];
    fCheated = in[kCheatedAt];
    fCheatCount = static_cast<int16_t>(GetBE16(in.data() + kCheatCountAt));
    fPiles = piles;
    fChallenge = in[kChallengeAt];
    std::memcpy(fChallengePath.data(), in.data() + kPathAt, kPathSize);
    fChallengeType = GetBE32(in.data() + kTypeAt);
    return SavedGameFault::None;
}

void CSavedGame::WriteFile()
{
    const TAVRecordLink &link = GetRecordLink();
    int16_t *key = link.savedGameKey ? link.savedGameKey() : nullptr;
    if (!key || !link.store)
        return;
    // The new number is stored through the pointer, so later saves find it there. If it is still
    // -1 afterwards, nothing is written.
    if (*key == -1 && link.findUnusedKey)
        *key = link.findUnusedKey(kSaveType);
    if (*key == -1)
        return;
    std::array<uint8_t, kRecordSize> bytes;
    Encode(bytes);
    if (int32_t err = link.store->Write(kSaveType, *key, kRecordSize, bytes.data()))
        VDebugStr("Error in CSavedGame::WriteFile - Error #%d", err);
}

void TellSavedDealLost()
{
    constexpr int16_t kSavedDealLost = 27;
    if (GetShellHooks().showError)
        GetShellHooks().showError(kSavedDealLost);
}

void CSavedGame::Load()
{
    const TAVRecordLink &link = GetRecordLink();
    const int16_t *key = link.savedGameKey ? link.savedGameKey() : nullptr;
    if (key && *key != -1) {
        int32_t err = link.store ? 0 : KPLKeyFile::kNotOpen;
        std::vector<uint8_t> bytes;
        if (err == 0)
            err = link.store->ReadAlloc(kSaveType, *key, bytes);
        if (err != 0) {
            // A record that cannot be read is only logged; TellSavedDealLost is kept for one that
            // was read and then refused.
            VDebugStr("Error Loading saved game. Error #%d", err);
            ISavedGame();
        } else if (SavedGameFault fault = Decode(bytes); fault != SavedGameFault::None) {
            KPLLog(KPLLogLevel::kMessage, "The saved deal is damaged (fault %d); a new deal is dealt.", static_cast<int>(fault));
            ISavedGame();
            TellSavedDealLost();
        } else {
            gChallengeFileSpec.SetFileName(fChallengePath.data());
            gChallengeFileSpec.SetFileType(fChallengeType);
        }
    } else {
        fGameIndex = gGameChoice;
    }
    // Cleared on every path, even when the loaded record has fChallenge set.
    gPlayingChallengeGame = 0;
}

void CSavedGame::TakeFromDeal(const TAVDeal &deal)
{
    // Clearing first leaves zeros past each pile's count, and a count of 0 for piles the deal
    // lacks, which ApplyToDeal insists on.
    ISavedGame();
    fGameIndex = gGameChoice;
    CopyName(fName, deal.Name());
    const int16_t numPiles = std::min<int16_t>(deal.NumPiles(), kMaxPiles);
    for (int16_t p = 1; p <= numPiles; ++p) {
        Pile &pile = fPiles[static_cast<size_t>(p - 1)];
        pile.count = std::clamp<int16_t>(deal.CardCount(p), 0, kMaxCards);
        for (int16_t c = 1; c <= pile.count; ++c) {
            // If GetCard left these at 0, the byte would be 0x30, whose value 0 Decode refuses.
            int16_t value = 0, suit = 0;
            bool faceUp = false;
            deal.GetCard(p, c, &value, &suit, &faceUp);
            pile.cards[static_cast<size_t>(c - 1)] = EncodeCardByte(value, suit, faceUp);
        }
    }
    fSeed = deal.DealSeed();
    fWon = gGameWon;
    fFromWinnableList = deal.FromWinnableList();
    fCheated = deal.Cheated();
    fCheatCount = deal.CheatCount();
    fChallenge = gPlayingChallengeGame;
    const auto path = gChallengeFileSpec.PathBytes();
    std::copy(path.begin(), path.end(), fChallengePath.begin());
    // Decode refuses a path field without a zero, so the last byte is forced to zero whatever the
    // copy brought.
    fChallengePath.back() = '\0';
    fChallengeType = gChallengeFileSpec.GetFileType();
}

bool CSavedGame::ApplyToDeal(TAVDeal &deal) const
{
    // All counts are checked before the first SetCardCount, so these refusals leave the deal
    // unchanged. Cards saved in a pile that the deal lacks have nowhere to go and refuse the whole
    // layout.
    const int16_t numPiles = deal.NumPiles();
    if (numPiles < 0 || numPiles > kMaxPiles)
        return false;
    for (int p = numPiles; p < kMaxPiles; ++p)
        if (fPiles[static_cast<size_t>(p)].count != 0)
            return false;
    for (int16_t p = 1; p <= numPiles; ++p) {
        const int16_t count = fPiles[static_cast<size_t>(p - 1)].count;
        if (count < 0 || count > kMaxCards || count > deal.PileCapacity(p))
            return false;
    }

    for (int16_t p = 1; p <= numPiles; ++p) {
        const Pile &pile = fPiles[static_cast<size_t>(p - 1)];
        deal.SetCardCount(p, pile.count);
        for (int16_t c = 1; c <= pile.count; ++c) {
            int16_t value, suit;
            bool faceUp;
            // A byte without a card is reported and skipped while the rest is still laid out; the
            // message counts cards from 0.
            if (DecodeCardByte(pile.cards[static_cast<size_t>(c - 1)], &value, &suit, &faceUp)) {
                deal.SetCard(p, c, value, suit, faceUp);
            } else {
                Beep();
                Beep();
                Beep();
                VDebugStr("Saved game is corrupt! pile %d, card %d is invalid", p, c - 1);
            }
        }
        // Called once per pile, after its count and cards are in place.
        deal.PileRestored(p);
    }
    deal.SetDealSeed(fSeed);
    deal.SetCheated(fCheated);
    deal.SetCheatCount(fCheatCount);
    return true;
}

void SaveDealInProgress()
{
    if (const TAVDeal *deal = TAVCurrentDeal()) {
        gSavedGame.TakeFromDeal(*deal);
        gSavedGame.WriteFile();
    }
}
