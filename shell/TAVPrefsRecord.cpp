/*
 * Turns the preferences record into its fixed-size stored form and back, supplies defaults and
 * repairs loaded values. Encode and Decode share one field walk, so the order of the fields there
 * is the file format. Decode tests only the length, so a loaded record must go through Check
 * before its values are used.
 */
#include "TAVPrefsRecord.h"

#include <algorithm>

#include "KPLScreenFit.h"
#include "TAVRecordFields.h"
#include "TAVSharedState.h"
#include "TAVWindow.h"

namespace {

template <typename IO, typename R>
void PrefsFields(IO &io, R &r)
{
    io.U16(r.fVersion);
    io.S16(r.fWindowSize);
    io.S32(r.fWindowWidth);
    io.S32(r.fWindowHeight);
    io.S16(r.fWindowTop);
    io.S16(r.fWindowLeft);
    io.S16(r.fGameChoice);
    io.Chars(r.fPlayerName);
    // The fields so far take 2 + 2 + 4 + 4 + 2 + 2 + 2 bytes and the name 22, which makes 40. A
    // field added, moved or resized above shifts all that follows and makes stored records
    // unreadable.
    assert(io.At() == 40);
    io.U16(r.fNumPlayers);
    io.S16(r.fSaveCounter);
    io.S16(r.fNumBackgroundPaths);
    for (auto &path : r.fBackgroundPaths)
        io.Chars(path);
    // 40, three 2-byte counts and 200 paths of 256 bytes: 40 + 6 + 51200 = 51246.
    assert(io.At() == 51246);
    io.S16(r.fNumPictureBackgrounds);
    io.S16(r.fNumPatternBackgrounds);
    io.S16(r.fNumGradientBackgrounds);
    for (auto &word : r.fReserved)
        io.U32(word);
    assert(io.At() == static_cast<size_t>(TAVPrefsRecord::kRecordSize));
}

} // namespace

TAVWindowFit BestWindowSizeFor(const KPLRect &screen)
{
    const Rect area{screen.left, screen.top, screen.right, screen.bottom};
    Rect window;
    TAVWindowFit fit;
    TAVWindow::CalculatePerfectDocumentSize(&area, &window, &fit.index);
    fit.width = static_cast<int16_t>(window.right - window.left);
    fit.height = static_cast<int16_t>(window.bottom - window.top);
    return fit;
}

void TAVPrefsRecord::SetDefaults(const KPLRect &screen)
{
    *this = TAVPrefsRecord{};
    const TAVWindowFit fit = BestWindowSizeFor(screen);
    fWindowSize = fit.index;
    fWindowWidth = fit.width;
    fWindowHeight = fit.height;
    // Halves round toward zero, as C division does.
    fWindowTop = static_cast<int16_t>((screen.Height() - fit.height) / 2);
    fWindowLeft = static_cast<int16_t>((screen.Width() - fit.width) / 2);
    fGameChoice = kKlondikeIndex;
}

void TAVPrefsRecord::Encode(std::span<uint8_t, kRecordSize> out) const
{
    EncodeRecord(*this, out, [](auto &io, auto &r) { PrefsFields(io, r); });
}

bool TAVPrefsRecord::Decode(std::span<const uint8_t> in)
{
    return DecodeRecord(*this, in, kRecordSize, [](auto &io, auto &r) { PrefsFields(io, r); });
}

void TAVPrefsRecord::Check(const KPLRect &screen)
{
    if (fGameChoice < 0 || fGameChoice >= kNumGames)
        fGameChoice = kKlondikeIndex;
    // One bad value replaces all three, so that index, width and height still belong together.
    // This must come before the place is worked out below, which uses the width and height.
    if (fWindowSize < 1 || fWindowSize > 7 || fWindowWidth < 1 || fWindowHeight < 1) {
        const TAVWindowFit fit = BestWindowSizeFor(screen);
        fWindowSize = fit.index;
        fWindowWidth = fit.width;
        fWindowHeight = fit.height;
    }
    // The stored place is where the window was left, on whatever screens
    // there were then.
    const KPLPoint place = KPLPlaceInside(screen, fWindowLeft, fWindowTop, fWindowWidth, fWindowHeight);
    fWindowTop = place.v;
    fWindowLeft = place.h;
    if (fSaveCounter < 0 || fSaveCounter >= kSavesPerCompaction)
        fSaveCounter = 0;
    TerminateText(fPlayerName);
    for (auto &path : fBackgroundPaths)
        TerminateText(path);
    // A count of 250 becomes 200 and -1 becomes 0, so a loop up to the count stays inside the
    // array.
    fNumBackgroundPaths = std::clamp<int16_t>(fNumBackgroundPaths, 0, kMaxBackgroundPaths);
}
