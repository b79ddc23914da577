#pragma once
#include <cstdint>
#include <vector>

#include "Deal.h"

// One move of a Klondike line. Columns are numbered 0 to 6.
struct KlondikeMove {
    enum Kind : uint8_t {
        kTurnStock,        // three cards (or what is left) from the stock to the waste
        kTurnWasteOver,    // the empty stock refilled from the waste
        kWasteToFoundation,
        kWasteToColumn,    // to column `to`
        kColumnToFoundation, // the top card of column `from`
        kRunToColumn,      // cards `card` and up of column `from` onto column `to`
    };
    Kind kind;
    int8_t from = -1;
    int8_t card = -1;
    int8_t to = -1;
};

// A search for a winning line of a Klondike deal as this program plays it:
// three cards turned from the stock at a time, the waste turned back without
// limit, only a king (or a run under one) to an empty column, no card back
// from a foundation, and the safe cards sent up automatically after every
// move the way the game's autoplay does. A reported win comes with its whole
// line; a deal the search gives up on may still be winnable.
struct KlondikeSearchResult {
    bool won = false;
    long positions = 0;              // distinct positions visited
    std::vector<KlondikeMove> line;  // every move of the win, autoplay included
};

KlondikeSearchResult SearchKlondike(const KlondikeDeal &deal, long maxPositions);

// Plays a line on the deal with every move checked against the rules, then
// sends up whatever plain foundation moves remain. True when all 52 cards
// end on the foundations and no move of the line was illegal.
bool ReplayKlondike(const KlondikeDeal &deal, const std::vector<KlondikeMove> &line);
