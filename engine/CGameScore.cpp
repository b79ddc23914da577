/*
 * Turns the score and the time into digit codes and paints the score box. DrawScore chooses the
 * value, leaves it in gScoreToDraw and sends a draw request; ReallyDrawScore paints the box into
 * gOffscreen1, copies it to the window and leaves its rectangle in gScoreRect. HiliteScore reuses
 * both globals, so it needs a score drawn before it.
 */
#include <algorithm>

#include "CGame.h"
#include "KPLImage.h"
#include "KPLUtilities.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVScoreDigits.h"
#include "TAVShellHooks.h"

// Leading zeros become blanks and a minus sign stands right before the first digit: 7 gives blank,
// blank, 7; 105 keeps its inner zero; -5 gives blank, minus, 5; -42 gives minus, 4, 2.
std::array<int16_t, 3> ScoreDigitCodes(int16_t score)
{
    const int16_t s = std::clamp(score, kLowestShownScore, kHighestShownScore);
    const int16_t a = static_cast<int16_t>(s < 0 ? -s : s);
    const int16_t hundreds = static_cast<int16_t>(a / 100);
    const int16_t tens = static_cast<int16_t>(a % 100 / 10);
    std::array<int16_t, 3> cells{hundreds, tens, static_cast<int16_t>(a % 10)};
    if (hundreds == 0)
        cells[0] = kDigitBlank;
    if (hundreds == 0 && tens == 0)
        cells[1] = kDigitBlank;
    if (s < 0)
        cells[tens == 0 ? 1 : 0] = kDigitMinus; // the clamp keeps the hundreds at 0
    return cells;
}

// 5 seconds gives colon, 0, 5; 75 gives 1, colon, 1, 5; 3605 gives 1, colon, 0, 0, colon, 0, 5.
// The cap must stay below 100 hours, or hours / 10 is no longer a single digit.
std::vector<int16_t> TimeDigitCodes(uint32_t seconds)
{
    const uint32_t t = std::min(seconds, kLongestShownTime);
    const uint32_t hours = t / 3600, minutes = t % 3600 / 60, secs = t % 60;
    std::vector<int16_t> codes;
    // An unwanted zero is still placed once something stands before it, so 10 hours keeps its 0.
    auto place = [&codes](uint32_t digit, bool wanted) {
        if (wanted || !codes.empty())
            codes.push_back(static_cast<int16_t>(digit));
    };
    place(hours / 10, hours / 10 != 0);
    place(hours % 10, hours % 10 != 0);
    if (!codes.empty())
        codes.push_back(kDigitColon);
    place(minutes / 10, minutes / 10 != 0);
    place(minutes % 10, minutes % 10 != 0);
    codes.push_back(kDigitColon);
    codes.push_back(static_cast<int16_t>(secs / 10));
    codes.push_back(static_cast<int16_t>(secs % 10));
    return codes;
}

namespace {
void DrawDigitsOf(CGame *game, int16_t score, int16_t top, int16_t left)
{
    const std::array<int16_t, 3> cells = ScoreDigitCodes(score);
    for (size_t i = 0; i < cells.size(); ++i)
        game->DrawDigit(cells[i], {top, static_cast<int16_t>(left + i * kScoreCellWidth)});
}
} // namespace

void CGame::DrawScore()
{
    if (!gShowScore && gGameChoice != gPokerSquareIndex && gGameChoice != gCasinoIndex)
        return;
    gDrawView = gOffscreen1;
    const auto &frozen = GetShellHooks().frozenScore;
    gScoreToDraw = fCheated == 1 && frozen ? frozen() : Score();
    gDrawingMode = kDrawScore;
    DrawRequest(gOffscreen1);
}

void CGame::ReallyDrawScore(int16_t score)
{
    // With gScoreTop and gScoreLeft both 8, the box runs from 5 to 51 down and from 5 to 95
    // across; the white inside starts 4 pixels further in.
    const KPLRect box{static_cast<int16_t>(gScoreTop - 3), static_cast<int16_t>(gScoreLeft - 3),
                      static_cast<int16_t>(gScoreTop + 43), static_cast<int16_t>(gScoreLeft + 87)};
    const KPLRect inner = RectInset(box, 4, 4);
    gDrawView = gOffscreen1;

    gSrcRect = box;
    gDrawingMode = kErase;
    DrawRequest(gOffscreen1);
    gDestRect = inner;
    gDrawingMode = kPaintWhite;
    DrawRequest(gOffscreen1);
    gDestRect = box;
    gDrawingMode = kDrawScoreRing;
    DrawRequest(gOffscreen1);

    // The mask keeps the digits inside the ring. It must be lifted again below, or later drawing
    // in gOffscreen1 would still be held to this small area.
    gNewMask.Set(&inner);
    gDrawingMode = kInstallMask;
    DrawRequest(gOffscreen1);
    DrawDigitsOf(this, score, gScoreTop, gScoreLeft);
    CopyToWindow(kCopyFromOffscreen1, box);
    gDrawingMode = kRestoreMask;
    DrawRequest(gOffscreen1);
    gScoreRect = box;
}

void CGame::HiliteScore()
{
    gDrawView = gOffscreen1;
    if (gOffscreen1)
        gOffscreen1->SetForeColor(&gMyDarkGrayColor);
    gSrcRect = RectInset(gScoreRect, 4, 4);
    gDrawingMode = kPaintRect;
    DrawRequest(gOffscreen1);
    // Back to black before the digits, so the gray serves for the fill alone.
    if (gOffscreen1)
        gOffscreen1->SetForeColor(&gMyBlackColor);
    // Pressed in: one pixel lower and further right than normal.
    DrawDigitsOf(this, gScoreToDraw, static_cast<int16_t>(gScoreRect.top + 4),
                 static_cast<int16_t>(gScoreRect.left + 4));
    CopyToWindow(kCopyFromOffscreen1, gScoreRect);
}

void CGame::DrawDigit(int16_t code, KPLPoint at)
{
    if (code == kDigitBlank)
        return;
    // A picture that cannot be had is skipped and leaves no error behind.
    const int32_t earlier = gErrorCode;
    // Cleared so that a nonzero value after Load belongs to this picture and not to something
    // earlier.
    gErrorCode = 0;
    KPLImage digit;
    digit.Load(gDepth, static_cast<int16_t>(kDigitPictBase + code));
    const int32_t failed = gErrorCode;
    gErrorCode = earlier;
    if (failed != 0 || !digit.HasBits()) {
        VDebugStr("Error drawing digit. Error #%d", failed);
        return;
    }
    if (!gDrawView)
        return;
    const int16_t w = digit.bounds.Width(), h = digit.bounds.Height();
    KPLRect src{0, 0, h, w};
    KPLRect dst;
    dst.top = at.v;
    // Centres the picture in a cell 25 pixels wide: a width of 15 leaves 5 on the left.
    dst.left = static_cast<int16_t>(at.h + (25 - w) / 2);
    dst.bottom = static_cast<int16_t>(dst.top + h);
    dst.right = static_cast<int16_t>(dst.left + w);
    gDrawView->Draw(&digit, 3, &src, &dst);
}
