#include "Deal.h"

#include "KPLUtilities.h"

std::array<Card, 52> OrderedDeck()
{
    std::array<Card, 52> deck;
    for (int i = 0; i < 52; ++i)
        deck[i] = Card{static_cast<int8_t>(i % 13 + 1), static_cast<int8_t>(i / 13 + 1)};
    return deck;
}

void ShuffleLikeThePile(std::vector<Card> &pile)
{
    // Slots are numbered from 1 at the bottom; slot i swaps with a slot drawn
    // from i..n, so 52 cards take 51 draws with ranges 52 down to 2.
    const int n = static_cast<int>(pile.size());
    for (int i = 1; i <= n - 1; ++i) {
        int j = i + GetRandom(static_cast<uint16_t>(n - i + 1));
        std::swap(pile[i - 1], pile[j - 1]);
    }
}

namespace {
std::vector<Card> ShuffledDeck(uint32_t seed)
{
    auto deck = OrderedDeck();
    std::vector<Card> pile(deck.begin(), deck.end());
    SetRandSeed(seed);
    ShuffleLikeThePile(pile);
    return pile;
}
} // namespace

std::array<Column, 8> DealFreeCell(uint32_t seed)
{
    std::vector<Card> pile = ShuffledDeck(seed);
    std::array<Column, 8> columns;
    // Six rounds over all eight columns, then a seventh over the first four,
    // each card taken from the top of the pile.
    for (int round = 0; round < 7; ++round) {
        int width = round < 6 ? 8 : 4;
        for (int c = 0; c < width; ++c) {
            columns[c].push_back(pile.back());
            pile.pop_back();
        }
    }
    return columns;
}

KlondikeDeal DealKlondike(uint32_t seed)
{
    KlondikeDeal deal;
    deal.stock = ShuffledDeck(seed);
    // Row r gives one card to each of columns r..7 (1-based), so column c
    // ends with c cards.
    for (int row = 0; row < 7; ++row) {
        for (int c = row; c < 7; ++c) {
            deal.columns[c].push_back(deal.stock.back());
            deal.stock.pop_back();
        }
    }
    return deal;
}

std::string CardName(Card card)
{
    static const char kRanks[] = "?A23456789TJQK";
    static const char kSuits[] = "?SCDH";
    return std::string{kRanks[card.value], kSuits[card.suit]};
}
