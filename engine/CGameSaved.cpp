#include "CGame.h"

// The saved deal is written and read with the player's records.
void CGame::SaveGame()
{
}

void CGame::ReadGame()
{
}
