#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A card as the engine numbers it: value 1 (ace) to 13 (king), suit 1 to 4
// (spades, clubs, diamonds, hearts; 1 and 2 are black).
struct Card {
    int8_t value = 0;
    int8_t suit = 0;
    bool operator==(const Card &) const = default;
};

// Columns listed bottom card first.
using Column = std::vector<Card>;

// The full deck in the order the games load their deal pile, bottom first:
// ace to king of suit 1, then suits 2, 3 and 4.
std::array<Card, 52> OrderedDeck();

// The game's shuffle of a pile, bottom card first, drawing from the
// platform generator that the caller has seeded.
void ShuffleLikeThePile(std::vector<Card> &pile);

// Eight columns of a FreeCell deal made from `seed`.
std::array<Column, 8> DealFreeCell(uint32_t seed);

// A Klondike deal made from `seed`: seven columns (the last card of each face
// up, the others face down) and the stock, bottom card first.
struct KlondikeDeal {
    std::array<Column, 7> columns;
    std::vector<Card> stock;
};
KlondikeDeal DealKlondike(uint32_t seed);

// "AS", "TD", "KH": the notation the solver reads.
std::string CardName(Card card);
