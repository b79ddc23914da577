#pragma once
// The table as the running program lays it out, read from the file it writes
// when TAV_LAYOUT_FILE is set: where every pile and card lies, which cards
// they are, the deal and the undo history's position.
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace programdriver {

// A rectangle in table coordinates.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
    friend bool operator==(const Box &, const Box &) = default;
};

struct LaidCard {
    int value = 0, suit = 0; // 1 to 13; 1 spades, 2 clubs, 3 diamonds, 4 hearts
    bool faceUp = false;
    Box box;
    friend bool operator==(const LaidCard &, const LaidCard &) = default;
};

struct LaidPile {
    Box slot; // where its first card lies (also when empty)
    std::vector<LaidCard> cards;
    friend bool operator==(const LaidPile &, const LaidPile &) = default;
};

struct TableLayout {
    int width = 0, height = 0, game = -1;
    uint32_t seed = 0;
    int moves = 0, current = 0;
    bool canUndo = false, canRedo = false;
    std::vector<LaidPile> piles; // pile n at n - 1
    struct MenuItem {
        bool enabled = false, checked = false;
    };
    std::map<long, MenuItem> menu; // by item key

    bool Valid() const { return width > 0 && !piles.empty(); }
    const LaidPile &Pile(int n) const { return piles.at(static_cast<size_t>(n - 1)); }
    int Count(int n) const { return static_cast<int>(Pile(n).cards.size()); }
    int CardsOnTable() const
    {
        int total = 0;
        for (const LaidPile &p : piles)
            total += static_cast<int>(p.cards.size());
        return total;
    }
    // The cards of every pile, without their places: the deal as it stands.
    std::vector<std::vector<int>> Cards() const
    {
        std::vector<std::vector<int>> out;
        for (const LaidPile &p : piles) {
            out.emplace_back();
            for (const LaidCard &c : p.cards)
                out.back().push_back((c.faceUp ? 1000 : 0) + c.suit * 100 + c.value);
        }
        return out;
    }
};

inline TableLayout ParseLayout(const std::string &text)
{
    TableLayout layout;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind, word;
        in >> kind;
        if (kind == "table") {
            int undo = 0, redo = 0;
            in >> layout.width >> layout.height >> word >> layout.game >> word >> layout.seed >> word >>
                layout.moves >> word >> layout.current >> word >> undo >> word >> redo;
            layout.canUndo = undo != 0;
            layout.canRedo = redo != 0;
        } else if (kind == "pile") {
            int number = 0, count = 0;
            LaidPile pile;
            in >> number >> count >> pile.slot.left >> pile.slot.top >> pile.slot.right >> pile.slot.bottom;
            layout.piles.resize(static_cast<size_t>(number));
            layout.piles.back() = pile;
        } else if (kind == "menu") {
            long key = 0;
            int enabled = 0, checked = 0;
            in >> key >> enabled >> checked;
            layout.menu[key] = {enabled != 0, checked != 0};
        } else if (kind == "card") {
            int pile = 0, index = 0, up = 0;
            LaidCard card;
            in >> pile >> index >> card.value >> card.suit >> up >> card.box.left >> card.box.top >> card.box.right >>
                card.box.bottom;
            card.faceUp = up != 0;
            if (pile >= 1 && static_cast<size_t>(pile) <= layout.piles.size())
                layout.piles[static_cast<size_t>(pile - 1)].cards.push_back(card);
        }
    }
    return layout;
}

} // namespace programdriver
