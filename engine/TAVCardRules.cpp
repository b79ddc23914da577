/*
 * Decides from values and suits alone whether a card fits a column or a foundation, and tests a
 * run pair by pair with the column rule.
 */
#include "TAVCardRules.h"

#include "CCard.h"
#include "CPile.h"

bool BuildsDownAlternating(int16_t value, int16_t suit, int16_t onValue, int16_t onSuit)
{
    return AreDifferentColors(suit, onSuit) && value == onValue - 1;
}

bool IsDescendingAlternatingRun(CPile &pile, int16_t first)
{
    // With first 3 and five cards, the pairs 3-4 and 4-5 are tested; a single card has no pair and
    // counts as a run.
    for (int16_t i = static_cast<int16_t>(first + 1); i <= pile.GetNumberOfCards(); ++i) {
        int16_t lowerValue, lowerSuit, value, suit;
        pile.GetCardInfo(static_cast<int16_t>(i - 1), &lowerValue, &lowerSuit);
        pile.GetCardInfo(i, &value, &suit);
        if (!BuildsDownAlternating(value, suit, lowerValue, lowerSuit))
            return false;
    }
    return true;
}

bool FitsFoundation(int16_t value, int16_t suit, int16_t topValue, int16_t pileSuit)
{
    // An empty foundation has topValue 0, so it takes just an ace.
    return value == topValue + 1 && suit == pileSuit;
}
