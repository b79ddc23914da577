/*
 * Rebuilds the engine's shuffle and deals independently and compares them with real FreeCell and
 * Klondike deals card by card. ShuffledDeck produces the deck for a seed, and each test takes
 * cards from slot 52 downwards in the order the game deals them. The match depends on both sides
 * drawing from the same C library generator, with the same number of calls in the same order.
 */
#include <cstdlib>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {
// The deck after the shuffle, computed with the host C library's generator:
// slot i (1-based, bottom first) of the 52 cards in suit and value order.
std::vector<Card> ShuffledDeck(uint32_t seed)
{
    // Slot 0 stays unused so that the slots are 1-based; slot 14, for example, is value 1 of suit
    // 2.
    std::vector<Card> deck(53);
    for (int i = 1; i <= 52; ++i)
        deck[i] = {static_cast<int16_t>((i - 1) % 13 + 1), static_cast<int16_t>((i - 1) / 13 + 1), true};
    srand(seed);
    for (int i = 1; i <= 51; ++i) {
        // Picks from the slots not yet settled, i to 52: at i = 51 the remainder is taken modulo
        // 2, giving 51 or 52. Slot 52 needs no draw of its own.
        int j = i + (rand() & 0xFFFF) % (52 - i + 1);
        std::swap(deck[i], deck[j]);
    }
    return deck;
}
} // namespace

class DealTest : public EngineTest {};

TEST_F(DealTest, FreeCellColumnsMatchTheHostGenerator)
{
    for (uint32_t seed : {1u, 617u, 11982u, 1000000u, 4294967295u}) {
        CFreeCell &g = Deal<CFreeCell>(seed);
        std::vector<Card> deck = ShuffledDeck(seed);
        std::vector<std::vector<Card>> columns(10);
        int top = 52;
        for (int pass = 0; pass < 6; ++pass)
            for (int p = 2; p <= 9; ++p)
                columns[p].push_back(deck[top--]);
        for (int p = 2; p <= 5; ++p)
            columns[p].push_back(deck[top--]);
        for (int16_t p = 2; p <= 9; ++p)
            EXPECT_EQ(PileCards(g, p), columns[p]) << "seed " << seed << " column " << p;
        EXPECT_EQ(g.GetPile(1)->GetNumberOfCards(), 0);
        EXPECT_EQ(CardsOnTable(g), 52);
    }
}

TEST_F(DealTest, KlondikeStaircaseMatchesTheHostGenerator)
{
    for (uint32_t seed : {2u, 31337u, 2147483648u}) {
        CKlondike &g = Deal<CKlondike>(seed);
        std::vector<Card> deck = ShuffledDeck(seed);
        std::vector<std::vector<Card>> columns(9);
        int top = 52;
        for (int row = 2; row <= 8; ++row)
            for (int c = row; c <= 8; ++c) {
                Card card = deck[top--];
                // Each row starts one column further right, so a column's last card is the first
                // of its row and the only one face up.
                card.faceUp = c == row;
                columns[c].push_back(card);
            }
        for (int16_t p = 2; p <= 8; ++p) {
            EXPECT_EQ(PileCards(g, p), columns[p]) << "seed " << seed << " column " << p;
            EXPECT_EQ(g.GetPile(p)->GetNumberOfCards(), p - 1);
        }
        std::vector<Card> stock;
        // The staircase uses 1 + 2 + ... + 7 = 28 cards, which leaves slots 1 to 24 for the stock.
        for (int i = 1; i <= 24; ++i) {
            Card card = deck[i];
            card.faceUp = false;
            stock.push_back(card);
        }
        EXPECT_EQ(PileCards(g, 1), stock);
        EXPECT_EQ(g.GetPile(9)->GetNumberOfCards(), 0);
    }
}

TEST_F(DealTest, ShufflingPlaysTheShuffleSoundOnce)
{
    Deal<CFreeCell>(5);
    EXPECT_EQ(Count(5000), 1);
}
