/*
 * Runs tables of cases against three card rules: whether one card may lie on another in descending
 * order and alternating colour, whether a card is the next one for a foundation pile, and whether
 * the cards from a position up to the top of a pile form a descending alternating run. ParseCard
 * turns two-character names into the value and suit that the rules take. The first two rules need
 * only those numbers; the run rule reads a CPile, so its test sits on the EngineTest fixture and
 * adds the cards one by one, bottom card first.
 */
#include "EngineTestSupport.h"
#include "TAVCardRules.h"

using namespace enginetest;

namespace {

TEST(CardRulesTest, BuildsDownAlternating)
{
    struct Case {
        const char *card, *on;
        bool fits;
    };
    const Case cases[] = {
        {"7D", "8C", true},  {"7H", "8S", true},  {"7S", "8H", true},  {"QC", "KD", true},
        {"7S", "8C", false}, {"7D", "8H", false}, {"6D", "8C", false}, {"8D", "8C", false},
        {"9D", "8C", false}, {"KD", "AC", false}, {"AD", "2S", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.card) + " on " + c.on);
        const Card card = ParseCard(c.card), on = ParseCard(c.on);
        EXPECT_EQ(BuildsDownAlternating(card.value, card.suit, on.value, on.suit), c.fits);
    }
}

TEST(CardRulesTest, FitsFoundation)
{
    struct Case {
        const char *card;
        int16_t topValue, pileSuit;
        bool fits;
    };
    // An empty pile has topValue 0, so only the ace of its suit fits; otherwise the card must be
    // exactly one higher, as 2D on topValue 1.
    const Case cases[] = {
        {"AS", 0, 1, true},  {"AH", 0, 1, false}, {"2S", 0, 1, false}, {"2D", 1, 3, true},
        {"3D", 1, 3, false}, {"2H", 1, 3, false}, {"KH", 12, 4, true}, {"QH", 12, 4, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card);
        const Card card = ParseCard(c.card);
        EXPECT_EQ(FitsFoundation(card.value, card.suit, c.topValue, c.pileSuit), c.fits);
    }
}

class DescendingRunTest : public EngineTest {};

TEST_F(DescendingRunTest, FromACardToTheTop)
{
    struct Case {
        const char *cards;
        int16_t first;
        bool run;
    };
    // The start position counts from 1 at the bottom: in 9S 8D 7D 6S, a start at 3 compares only
    // 7D with 6S.
    const Case cases[] = {
        {"9S", 1, true},
        {"9S 8D 7C 6H", 1, true},
        {"9S 8D 7C 6H", 3, true},
        {"9S 8D 7D 6S", 1, false}, // same colour in the middle
        {"9S 8D 7D 6S", 3, true},  // the break lies under the run
        {"9S 8D 6C", 1, false},    // a gap
        {"9S TD", 1, false},       // going up
        {"KC QD JS TH 9S 8D 7C 6H 5S 4D 3C 2H AS", 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.cards) + " from " + std::to_string(c.first));
        CPile pile;
        KPLRect first{100, 50, static_cast<int16_t>(100 + gCardHeight), static_cast<int16_t>(50 + gCardWidth)};
        pile.SetPileRects(&first, 0, 20, 52, 1);
        std::istringstream words(c.cards);
        for (std::string word; words >> word;) {
            const Card card = ParseCard(word);
            pile.AddNewCard(card.value, card.suit, 1, 0);
        }
        EXPECT_EQ(IsDescendingAlternatingRun(pile, c.first), c.run);
    }
}

} // namespace
