/*
 * Answers from kGameTable which rule object a deal gets, which playable game has a given name, and
 * how the menu words a game.
 */
#include "TAVGameFactory.h"

#include "CFreeCell.h"
#include "CKlondike.h"
#include "KPLResourceDB.h"

std::unique_ptr<CGame> MakeGame(const TAVGameEntry &game)
{
    switch (game.rules) {
    case TAVRules::kFreeCell:
        return std::make_unique<CFreeCell>();
    case TAVRules::kKlondike:
        return std::make_unique<CKlondike>();
    case TAVRules::kNone:
        break;
    }
    return nullptr;
}

// A game without rules is skipped even when its name matches: "Spider" gives null, "Klondike" its
// row.
const TAVGameEntry *PlayableGameNamed(std::string_view name)
{
    for (const TAVGameEntry &g : kGameTable)
        if (g.Playable() && g.name == name)
            return &g;
    return nullptr;
}

std::string GameLabel(int16_t game)
{
    if (game < 0 || game >= kNumGames)
        return {};
    char *label = nullptr;
    if (GetMenuString(kGameTable[static_cast<size_t>(game)].menuLabel, &label) && label)
        return label;
    return {};
}
