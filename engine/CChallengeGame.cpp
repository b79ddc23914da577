/*
 * Keeps a deal's challenge record with its ranked results and moves it between memory and a record
 * file. Saving runs from the dialog through IChallengeGame, EnterResult for a finished deal, and
 * WriteFile, which stores the image Encode builds. Load goes the other way and replaces the record
 * only after Decode and the game-name lookup both succeed. The paths share gChallengeFileSpec, so
 * UpdateChallengeStats writes to the file last saved or opened, and gCurrentChalPlayerIndex, which
 * follows the newest result to its row.
 */
#include "CChallengeGame.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include <glib.h>

#include "CSavedGame.h"
#include "CTimer.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "KPLResourceDB.h"
#include "KPLUtilities.h"
#include "TAVDeal.h"
#include "TAVRecordLink.h"
#include "TAVSecondsClock.h"
#include "TAVSharedState.h"
#include "TAVShellHooks.h"
#include "TAVRecordTypes.h"

CChallengeGame gChallengeGame;
KPLKeyFile gChallengeFile;
// Not the per-user folder yet: a new spec would make it before start-up.
KPLFileSpec gChallengeFileSpec{std::string_view{}};
int16_t gCurrentChalPlayerIndex = -1;

namespace {

constexpr int32_t kCancelled = -37;
constexpr int16_t kStoreUnused = 130;

// Messages of the error family.
constexpr int16_t kErrorWrongVersion = 5;
constexpr int16_t kErrorReadOnly = 6;
constexpr int16_t kErrorUnreadable = 18;
constexpr int16_t kErrorCannotWrite = 19;

// The Game menu labels.
constexpr int16_t kFirstGameLabel = 303;
constexpr int16_t kLastGameLabel = 325;

// Record layout.
constexpr size_t kVersionAt = 0;
constexpr size_t kCountAt = 2;
constexpr size_t kChalSeedAt = 4;
constexpr size_t kTargetAt = 8;
constexpr size_t kChalNameAt = 10;
// Row i starts at 60 + 32 * i and holds 24 bytes of name, then the seconds, then the score.
constexpr size_t kEntriesAt = 60;
constexpr size_t kEntryBytes = 32;
constexpr size_t kSecondsInEntry = 24;
constexpr size_t kScoreInEntry = 28;
// 60 + 13 * 32 gives 476; the last 4 of the 480 bytes carry no field and are written as zero.
static_assert(kEntriesAt + CChallengeGame::kMaxEntries * kEntryBytes + 4 == CChallengeGame::kRecordSize);

// UTF-8 "…".
constexpr char kEllipsis[] = "\xE2\x80\xA6";

// Cutting to N - 1 bytes in a zeroed array leaves at least one terminating zero, without which
// Decode would refuse the stored name.
template <size_t N>
void CopyCut(std::array<char, N> &to, const std::string &from)
{
    to.fill(0);
    const std::string cut = CutWithEllipsis(from, N - 1);
    std::copy(cut.begin(), cut.end(), to.begin());
}

void ShowError(int16_t n)
{
    if (const auto &show = GetShellHooks().showError)
        show(n);
    else
        VDebugStr("Error %d: no dialog to show it", n);
}

// The Game menu index of a game name, -1 when no game has it.
int16_t GameIndexOfName(const char *name)
{
    // Both end labels are included, so label 303 gives index 0 and 325 gives 22. The match is
    // exact, byte for byte.
    for (int16_t id = kFirstGameLabel; id <= kLastGameLabel; ++id) {
        char *label = nullptr;
        if (GetMenuString(id, &label) && label && std::strcmp(label, name) == 0)
            return static_cast<int16_t>(id - kFirstGameLabel);
    }
    return -1;
}

std::string Text(int16_t id)
{
    char *text = nullptr;
    return GetStringResource(id, &text) && text ? text : "";
}

// The store closes on every path out.
class OpenStore {
public:
    OpenStore(KPLKeyFile &store, const char *path, int16_t flags) : fStore(store)
    {
        // The store passed in is the shared gChallengeFile, so an earlier session is ended before
        // the new open. Callers must check Status() before using Store().
        fStore.Close();
        fStatus = fStore.Open(path, flags, kStoreUnused, 0);
    }
    ~OpenStore() { fStore.Close(); }
    OpenStore(const OpenStore &) = delete;
    OpenStore &operator=(const OpenStore &) = delete;
    int32_t Status() const { return fStatus; }
    KPLKeyFile &Store() { return fStore; }

private:
    KPLKeyFile &fStore;
    int32_t fStatus = 0;
};

} // namespace

int16_t OrdinalSuffixText(uint32_t n)
{
    // The teens are tested first because their last digit misleads: 112 % 100 is 12 and gives 18,
    // while 22 reaches the switch and gives 20.
    if (n % 100 >= 11 && n % 100 <= 19)
        return 18;
    switch (n % 10) {
    case 1: return 19;
    case 2: return 20;
    case 3: return 21;
    default: return 18;
    }
}

std::string CutWithEllipsis(std::string text, size_t maxBytes)
{
    const size_t ellipsis = sizeof kEllipsis - 1;
    // Short text that is not valid UTF-8 also goes on to be cut, at its first bad byte.
    if (text.size() <= maxBytes && g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return text;
    // Keep whole characters only, leaving room for the ellipsis.
    const size_t room = maxBytes >= ellipsis ? maxBytes - ellipsis : 0;
    // g_utf8_validate leaves `end` after the last whole character. With maxBytes 31 the room is 28
    // bytes; if a two-byte character starts at byte 27, end stops there and the result is 27 + 3 =
    // 30 bytes.
    const char *end = nullptr;
    g_utf8_validate(text.data(), static_cast<gssize>(std::min(text.size(), room)), &end);
    text.resize(static_cast<size_t>(end - text.data()));
    // A limit below 3 bytes cannot hold the ellipsis, and room was 0, so the result is empty.
    if (maxBytes >= ellipsis)
        text += kEllipsis;
    return text;
}

void CChallengeGame::IChallengeGame()
{
    *this = CChallengeGame{};
    if (TAVDeal *deal = TAVCurrentDeal()) {
        fSeed = deal->DealSeed();
        fTargetScore = deal->WinScore();
    } else {
        fSeed = 0;
        fTargetScore = -1;
    }
}

bool CChallengeGame::IsEntryBetter(const Entry &a, const Entry &b)
{
    // The stored score is 32 bits wide, but games judge a signed 16-bit one: 0xFFFFFFFB becomes -5
    // again. Without a deal the higher score wins.
    const auto low = [](uint32_t score) { return static_cast<int16_t>(score & 0xFFFF); };
    TAVDeal *deal = TAVCurrentDeal();
    const bool better = deal ? deal->IsScoreBetter(low(a.score), low(b.score)) : low(a.score) > low(b.score);
    return better || (a.score == b.score && a.seconds < b.seconds);
}

std::string CChallengeGame::MakeFilestring(uint8_t finished) const
{
    const TAVRecordLink &link = GetRecordLink();
    const bool winnable = gWinnableGamesOn == 1;
    uint32_t n = link.gamesPlayed ? link.gamesPlayed(gGameChoice, winnable) : 0;
    // An unfinished deal is not in the count yet: after 21 games played it is number 22.
    if (!finished)
        ++n;
    // The suffix offsets 18 to 21 become string ids 818 to 821.
    const std::string suffix = Text(static_cast<int16_t>(800 + OrdinalSuffixText(n)));
    const TAVDeal *deal = TAVCurrentDeal();
    const std::string game = deal && deal->Name() ? deal->Name() : "";
    const char *player = link.playerName ? link.playerName() : nullptr;
    const char *kind = winnable ? " AW Game" : " Game";

    std::string name = game + " - " + (player ? player : "") + "'s " + std::to_string(n) + suffix + kind;
    if (name.size() > kMaxFileName)
        name = game + " - " + std::to_string(n) + suffix + kind;
    // The name stays one file name inside the folder it is saved in.
    std::replace(name.begin(), name.end(), '/', '-');
    return CutWithEllipsis(std::move(name), kMaxFileName);
}

void CChallengeGame::SaveGameAsChallengeGame(uint8_t finished)
{
    KPLFileSpec spec{KPLFileSpec().GetPath() + MakeFilestring(finished)};
    if (spec.PutDialog("Save Challenge Game...") != 1)
        return;
    // Cancel has returned by now, so it leaves both the current spec and the record untouched.
    gChallengeFileSpec = spec;
    IChallengeGame();
    // IChallengeGame has just cleared the name and the table, so the name and the result must be
    // entered after it. Load later finds the game by this name.
    if (const TAVDeal *deal = TAVCurrentDeal(); deal && deal->Name())
        CopyCut(fGameName, deal->Name());
    if (finished == 1)
        EnterResult();
    WriteFile(&gChallengeFileSpec, 1);
}

bool CChallengeGame::EnterResult()
{
    TAVDeal *deal = TAVCurrentDeal();
    // A deal in which no card was moved yields no result, so just opening a challenge cannot add a
    // row.
    if (gMovedACard != 1 || !deal)
        return false;
    if (gGameChoice == gPokerSquareIndex && gWonPokerSquare)
        gGameWon = 1;

    const TAVRecordLink &link = GetRecordLink();
    const uint32_t *banked = link.bankedSeconds ? link.bankedSeconds() : nullptr;
    // Banked time plus the running stretch: 100 banked seconds, a start at 1000 and a clock at
    // 1030 give 130. The sum is signed and 64 bits wide so that a clock set back gives a negative
    // value, which the clamp turns into 0 instead of a huge unsigned number.
    int64_t seconds = banked ? *banked : 0;
    if (gTimer.IsItOn())
        seconds += static_cast<int64_t>(TAVNowSeconds()) - deal->StartTime();
    Entry result;
    result.seconds = static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX));
    // Going through int32_t keeps the sign: a score of -5 is stored as 0xFFFFFFFB.
    result.score = static_cast<uint32_t>(static_cast<int32_t>(deal->Score()));
    const char *player = link.playerName ? link.playerName() : nullptr;
    CopyCut(result.name, player ? player : "");

    size_t at = fNumEntries;
    if (fNumEntries < kMaxEntries) {
        ++fNumEntries;
    } else {
        // Rows are kept best first, so in a full table the last row is the one to beat. A result
        // that merely equals it is turned away.
        at = kMaxEntries - 1;
        if (!IsEntryBetter(result, fEntries[at]))
            return false;
    }
    fEntries[at] = result;

    // Bubble the table into order, following the new entry.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 1; i < fNumEntries; ++i) {
            // Only a strictly better entry moves up, so a tie stays below the older row and the
            // loop comes to an end.
            if (IsEntryBetter(fEntries[i], fEntries[i - 1])) {
                std::swap(fEntries[i], fEntries[i - 1]);
                // `at` must follow the new entry whichever side of a swap it is on. Where higher
                // is better, rows 50, 30 and a new 40 at index 2 swap once, and `at` becomes 1.
                if (at == i)
                    at = i - 1;
                else if (at == i - 1)
                    at = i;
                swapped = true;
            }
        }
    }
    gCurrentChalPlayerIndex = static_cast<int16_t>(at);
    return true;
}

void CChallengeGame::UpdateChallengeStats()
{
    // A result that does not make the table leaves the file alone. Passing 0 for create keeps a
    // missing challenge file from being made anew.
    if (EnterResult())
        WriteFile(&gChallengeFileSpec, 0);
}

int32_t CChallengeGame::Load(uint8_t ask)
{
    // Row, store and record are reset before the dialog appears, so Cancel also ends with a fresh
    // record and no marked row.
    gCurrentChalPlayerIndex = -1;
    gChallengeFile.Close();
    IChallengeGame();
    if (ask == 1) {
        gChallengeFileSpec.SetFileType(kFileType);
        if (gChallengeFileSpec.GetDialog() != 1)
            return kCancelled;
    }

    // Reading never needs to write: a read-only file loads.
    int32_t size = -1;
    bool sizeTaken = false;
    std::vector<uint8_t> bytes;
    int32_t status = 0;
    {
        OpenStore file(gChallengeFile, gChallengeFileSpec.GetPath(), KPLKeyFile::kOpenNoCreate);
        status = file.Status();
        if (status == 0) {
            status = file.Store().GetSize(kChalType, kRecordID, &size);
            // Remembers that the record was found and measured, even if its size then proves
            // wrong; the failure path below depends on it.
            sizeTaken = status == 0;
        }
        if (status == 0 && size == kRecordSize)
            status = file.Store().ReadAlloc(kChalType, kRecordID, bytes);
        else if (status == 0)
            status = KPLKeyFile::kBadSize;
    }

    // Decoding into a local object keeps this one fresh until the game name has been recognised
    // too.
    CChallengeGame read;
    ChallengeFault fault = ChallengeFault::None;
    if (status == 0) {
        fault = read.Decode(bytes);
        if (fault == ChallengeFault::Version) {
            ShowError(kErrorWrongVersion);
            return kCancelled;
        }
        // The version fault has already left with its own message; the other faults are reported
        // as one unreadable file.
        if (fault != ChallengeFault::None)
            status = KPLKeyFile::kReadFailed;
    }
    int16_t game = -1;
    if (status == 0) {
        game = GameIndexOfName(read.fGameName.data());
        if (game < 0)
            status = KPLKeyFile::kReadFailed;
    }
    if (status != 0) {
        VDebugStr("Error = %d, fileSize = %d, Normal Challenge Game size = %d", status, size, kRecordSize);
        VDebugStr("Problem reading Challenge File. Error = %d", status);
        ShowError(kErrorUnreadable);
        // When not even the size could be had, the seed comes from gSavedGame. A record of the
        // wrong size or with bad contents leaves the seed set by IChallengeGame.
        if (!sizeTaken)
            fSeed = gSavedGame.fSeed;
        return status;
    }
    *this = read;
    gGameChoice = game;
    return 0;
}

int32_t CChallengeGame::WriteFile(const KPLFileSpec *spec, uint8_t create)
{
    std::array<uint8_t, kRecordSize> bytes;
    Encode(bytes);
    int32_t status = 0;
    {
        const int16_t flags = create == 1 ? KPLKeyFile::kOpenWritable
                                          : KPLKeyFile::kOpenWritable | KPLKeyFile::kOpenNoCreate;
        // The enclosing block ends the store session before an error is shown; Load does the same.
        OpenStore file(gChallengeFile, spec->GetPath(), flags);
        status = file.Status();
        // A file the player may not write is read-only, whatever kept the store from opening it.
        if (status == KPLKeyFile::kOpenFailed && ::access(spec->GetPath(), F_OK) == 0 &&
            ::access(spec->GetPath(), W_OK) != 0)
            status = KPLKeyFile::kReadOnly;
        if (status == 0)
            status = file.Store().Write(kChalType, kRecordID, kRecordSize, bytes.data());
    }
    if (status == KPLKeyFile::kReadOnly) {
        ShowError(kErrorReadOnly);
    } else if (status != 0) {
        VDebugStr("Problem opening challenge file.");
        ShowError(kErrorCannotWrite);
    }
    return status;
}

void CChallengeGame::Encode(std::span<uint8_t, kRecordSize> out) const
{
    std::fill(out.begin(), out.end(), uint8_t{0});
    PutBE16(out.data() + kVersionAt, static_cast<uint16_t>(fVersion));
    PutBE16(out.data() + kCountAt, fNumEntries);
    PutBE32(out.data() + kChalSeedAt, fSeed);
    PutBE16(out.data() + kTargetAt, static_cast<uint16_t>(fTargetScore));
    std::memcpy(out.data() + kChalNameAt, fGameName.data(), kNameSize);
    // All 13 rows are written, used or not; the count at offset 2 tells how many matter.
    for (size_t i = 0; i < fEntries.size(); ++i) {
        uint8_t *at = out.data() + kEntriesAt + i * kEntryBytes;
        std::memcpy(at, fEntries[i].name.data(), kPlayerNameSize);
        PutBE32(at + kSecondsInEntry, fEntries[i].seconds);
        PutBE32(at + kScoreInEntry, fEntries[i].score);
    }
}

ChallengeFault CChallengeGame::Decode(std::span<const uint8_t> in)
{
    // The size test comes first because everything after it reads at fixed offsets.
    if (in.size() != static_cast<size_t>(kRecordSize))
        return ChallengeFault::Size;
    if (static_cast<int16_t>(GetBE16(in.data() + kVersionAt)) != kVersion)
        return ChallengeFault::Version;
    if (!IsTerminated(in.data() + kChalNameAt, kNameSize))
        return ChallengeFault::Name;
    const uint16_t count = GetBE16(in.data() + kCountAt);
    if (count > kMaxEntries)
        return ChallengeFault::EntryCount;
    // Rows past the count are checked as well, since the loop below copies them all.
    for (size_t i = 0; i < kMaxEntries; ++i)
        if (!IsTerminated(in.data() + kEntriesAt + i * kEntryBytes, kPlayerNameSize))
            return ChallengeFault::EntryName;

    // Assignment starts only after the last check, so a refused image changes no field.
    fVersion = kVersion;
    fNumEntries = count;
    fSeed = GetBE32(in.data() + kChalSeedAt);
    fTargetScore = static_cast<int16_t>(GetBE16(in.data() + kTargetAt));
    std::memcpy(fGameName.data(), in.data() + kChalNameAt, kNameSize);
    for (size_t i = 0; i < fEntries.size(); ++i) {
        const uint8_t *at = in.data() + kEntriesAt + i * kEntryBytes;
        std::memcpy(fEntries[i].name.data(), at, kPlayerNameSize);
        fEntries[i].seconds = GetBE32(at + kSecondsInEntry);
        fEntries[i].score = GetBE32(at + kScoreInEntry);
    }
    return ChallengeFault::None;
}

void InitChallengeGlobals()
{
    gChallengeFile.Close();
    gChallengeGame.IChallengeGame();
    gChallengeFileSpec = KPLFileSpec();
    gCurrentChalPlayerIndex = -1;
}

void DestroyChallengeGlobals()
{
    gChallengeFile.Close();
}
