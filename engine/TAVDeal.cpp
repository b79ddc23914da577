/*
 * Chooses the deal that callers work on; one set explicitly wins over the game object.
 */
#include "TAVDeal.h"

#include "CGameDeal.h"
#include "TAVGlobals.h"

namespace {
TAVDeal *sCurrentDeal = nullptr;
CGameDeal sGameDeal;
} // namespace

TAVDeal *TAVCurrentDeal()
{
    if (sCurrentDeal)
        return sCurrentDeal;
    if (!gGame)
        return nullptr;
    // Bound on each such call, so the one shared adapter follows a change of gGame.
    sGameDeal.Bind(gGame);
    return &sGameDeal;
}

void SetCurrentDeal(TAVDeal *deal)
{
    sCurrentDeal = deal;
}
