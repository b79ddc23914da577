#include "CGame.h"
#include "CGameDeal.h"
#include "CSavedGame.h"
#include "KPLLog.h"
#include "TAVDrawing.h"

// The saved deal is written and read with the player's records.
void CGame::SaveGame()
{
    gSavedGame.TakeFromDeal(CGameDeal(this));
    gSavedGame.WriteFile();
}

void CGame::ReadGame()
{
    gDrawView = gOffscreen1;
    // "No Game" holds no deal, whatever cards its piles claim.
    if (gSavedGame.IsNoGame()) {
        Deal();
        return;
    }
    CGameDeal deal(this);
    // A saved layout that does not fit this game's piles gives way to a new
    // deal from the saved seed.
    if (!gSavedGame.ApplyToDeal(deal)) {
        KPLLog(KPLLogLevel::kMessage, "The saved deal does not fit the piles of %s; a new deal is dealt.", fName);
        TellSavedDealLost();
        Deal();
    }
}
