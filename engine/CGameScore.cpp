#include "CGame.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"

void CGame::DrawScore()
{
    if (!gShowScore && gGameChoice != gPokerSquareIndex && gGameChoice != gCasinoIndex)
        return;
    gDrawView = gOffscreen1;
    const auto &frozen = GetShellHooks().frozenScore;
    gScoreToDraw = fCheated == 1 && frozen ? frozen() : Score();
    gDrawingMode = 8;
    DrawRequest(gOffscreen1);
}

// The score box with its digit pictures is drawn with the in-window buttons.
void CGame::ReallyDrawScore(int16_t)
{
}
