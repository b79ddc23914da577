/*
 * Looks for a winning line in a Klondike deal by depth-first search, and can check such a line by
 * replaying it from the deal. Search runs AutoPlay after each move it tries, so the positions it
 * remembers and expands are already settled. Children lists the candidate moves, Explore takes
 * them lowest priority number first, and line_ grows and shrinks with the recursion, so on success
 * it holds the moves from the start. A false result means that no win turned up within the limits
 * and the moves considered, not that the deal is lost.
 */
#include "KlondikeSolver.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

namespace {

struct Position {
    std::array<Column, 7> columns;
    std::array<uint8_t, 7> faceDown{};  // cards at the bottom of each column still face down
    std::vector<Card> stock;            // top card last
    std::vector<Card> waste;            // top card last
    // Slot 0 is unused so that a suit can index directly. A 0 in a suit's slot is an empty pile,
    // which makes Goes accept that suit's ace.
    std::array<int8_t, 5> foundation{}; // top value by suit 1..4

    int OnFoundations() const { return foundation[1] + foundation[2] + foundation[3] + foundation[4]; }
    int Lowest() const { return std::min({foundation[1], foundation[2], foundation[3], foundation[4]}); }
};

Position StartOf(const KlondikeDeal &deal)
{
    Position p;
    p.columns = deal.columns;
    // Only the last card of a dealt column shows, so a column of 7 starts with 6 face down. Empty
    // columns are tested first because size() - 1 would wrap around.
    for (int c = 0; c < 7; ++c)
        p.faceDown[c] = static_cast<uint8_t>(deal.columns[c].empty() ? 0 : deal.columns[c].size() - 1);
    p.stock = deal.stock;
    return p;
}

bool IsRed(Card c) { return c.suit >= 3; }
bool FitsOn(Card card, Card target) { return target.value == card.value + 1 && IsRed(card) != IsRed(target); }
bool Goes(const Position &p, Card c) { return p.foundation[c.suit] == c.value - 1; }
// With the lowest foundation at 3, cards up to 5 pass. This limit binds AutoPlay only; Children
// offers every foundation move that Goes allows.
bool Safe(const Position &p, Card c) { return c.value <= p.Lowest() + 2 || c.value <= 2; }

// Call this after taking cards from a column, to keep the top card of a non-empty column face up.
// If a column of 3 with 2 face down loses its top card, size and count are both 2, so the count
// drops to 1. An emptied column is left alone, as its count is already 0.
void TurnUncovered(Position &p, int column)
{
    if (!p.columns[column].empty() && p.faceDown[column] == p.columns[column].size())
        --p.faceDown[column];
}

// The game's autoplay: a top card goes up when its value is at most the
// lowest foundation plus two (aces and twos always); the waste's top only
// once the stock is empty.
void AutoPlay(Position &p, std::vector<KlondikeMove> &line)
{
    bool moved = true;
    // A card going up can raise the lowest foundation or uncover another card that fits, so the
    // passes repeat until one moves nothing.
    while (moved) {
        moved = false;
        for (int c = 0; c < 7; ++c) {
            Column &col = p.columns[c];
            if (col.empty() || col.size() == p.faceDown[c])
                continue;
            Card top = col.back();
            if (Goes(p, top) && Safe(p, top)) {
                p.foundation[top.suit] = top.value;
                col.pop_back();
                TurnUncovered(p, c);
                // Automatic moves are recorded like chosen ones, because the replay does not run
                // AutoPlay between moves.
                line.push_back({KlondikeMove::kColumnToFoundation, static_cast<int8_t>(c)});
                moved = true;
            }
        }
        if (p.stock.empty() && !p.waste.empty()) {
            Card top = p.waste.back();
            if (Goes(p, top) && Safe(p, top)) {
                p.foundation[top.suit] = top.value;
                p.waste.pop_back();
                line.push_back({KlondikeMove::kWasteToFoundation});
                moved = true;
            }
        }
    }
}

// Every column face up and nothing left in stock or waste: each column is
// one descending run, so the smallest card left is always a column's top and
// the rest goes up card by card (the replay plays those moves out).
bool Decided(const Position &p)
{
    if (!p.stock.empty() || !p.waste.empty())
        return false;
    return std::all_of(p.faceDown.begin(), p.faceDown.end(), [](uint8_t down) { return down == 0; });
}

// Codes run from 17 (suit 1, ace) to 77 (suit 4, king). Key's separators cannot be mistaken for
// cards: '/' is 47, which would need a value of 15, and '|' is 124, beyond the last suit.
char Code(Card card) { return static_cast<char>(card.suit * 16 + card.value); }

uint64_t Key(const Position &p)
{
    std::array<std::string, 7> cols;
    for (int c = 0; c < 7; ++c) {
        // The face-down count belongs in the key because the same cards with fewer of them turned
        // up allow different moves.
        cols[c].push_back(static_cast<char>(p.faceDown[c] + 1));
        for (Card card : p.columns[c])
            cols[c].push_back(Code(card));
    }
    std::sort(cols.begin(), cols.end()); // columns are interchangeable
    std::string key;
    for (const std::string &s : cols)
        key += s + '/';
    for (Card card : p.stock)
        key.push_back(Code(card));
    key.push_back('|');
    for (Card card : p.waste)
        key.push_back(Code(card));
    return std::hash<std::string>{}(key);
}

// Holds a full copy of the position after the move, so trying one child leaves its parent and
// siblings untouched.
struct Child {
    int priority;
    KlondikeMove move;
    Position position;
};

class Search {
public:
    explicit Search(long maxPositions) : maxPositions_(maxPositions) {}

    bool Run(Position start)
    {
        // These opening moves stay at the head of line_ throughout, since Explore cuts back only
        // to marks set after them.
        AutoPlay(start, line_);
        seen_.insert(Key(start));
        return Explore(start, 0);
    }
    long Positions() const { return static_cast<long>(seen_.size()); }
    std::vector<KlondikeMove> TakeLine() { return std::move(line_); }

private:
    static constexpr int kMaxDepth = 4000;

    // The comparison is strict, so the count can end one above the limit: with a limit of 1000,
    // the search stops once the 1001st key is stored.
    bool Full() const { return static_cast<long>(seen_.size()) > maxPositions_; }

    bool Explore(const Position &p, int depth)
    {
        if (p.OnFoundations() == 52 || Decided(p))
            return true;
        // Bounds the recursion, and with it the stack, as each level adds one chosen move.
        if (depth >= kMaxDepth)
            return false;
        std::vector<Child> children = Children(p);
        // A stable sort keeps equal priorities in the order Children produced them, so foundation
        // moves win ties at 0.
        std::stable_sort(children.begin(), children.end(),
                         [](const Child &a, const Child &b) { return a.priority < b.priority; });
        for (Child &child : children) {
            size_t mark = line_.size();
            line_.push_back(child.move);
            AutoPlay(child.position, line_);
            // The key is stored first, so a position met before is skipped, and a new one counts
            // towards the limit before it is explored.
            if (seen_.insert(Key(child.position)).second && !Full() && Explore(child.position, depth + 1))
                return true;
            // Drops the chosen move together with the moves AutoPlay added after it.
            line_.resize(mark);
            // Once the limit is passed, each level returns here without trying its remaining
            // children.
            if (Full())
                return false;
        }
        return false;
    }

    static std::vector<Child> Children(const Position &p)
    {
        std::vector<Child> out;
        // Empty columns are equivalent, so a king is offered only the first one, which avoids
        // duplicate children.
        int firstEmpty = -1;
        for (int c = 0; c < 7 && firstEmpty < 0; ++c)
            if (p.columns[c].empty())
                firstEmpty = c;

        // To a foundation.
        for (int c = 0; c < 7; ++c) {
            const Column &col = p.columns[c];
            if (col.empty() || col.size() == p.faceDown[c] || !Goes(p, col.back()))
                continue;
            Position q = p;
            Card top = q.columns[c].back();
            q.columns[c].pop_back();
            q.foundation[top.suit] = top.value;
            TurnUncovered(q, c);
            out.push_back({0, {KlondikeMove::kColumnToFoundation, static_cast<int8_t>(c)}, std::move(q)});
        }
        if (!p.waste.empty() && Goes(p, p.waste.back())) {
            Position q = p;
            Card top = q.waste.back();
            q.waste.pop_back();
            q.foundation[top.suit] = top.value;
            out.push_back({0, {KlondikeMove::kWasteToFoundation}, std::move(q)});
        }

        // Runs between columns, kept to the moves that can matter: turning a
        // face-down card (deepest pile first), emptying a column, or freeing
        // the card under the run for a foundation or for the waste's top.
        for (int c = 0; c < 7; ++c) {
            const Column &col = p.columns[c];
            // Each face-up card is tried as the base of a run. The cards above it need no check: a
            // column starts with one face-up card and grows only where FitsOn holds, or from a
            // king on an empty column, so its face-up part is always one run.
            for (size_t k = p.faceDown[c]; k < col.size(); ++k) {
                Card base = col[k];
                int priority;
                // With 6 cards face down the priority is -5, ahead of foundation moves; with 1 it
                // is 0, level with them. A king already at the bottom of its column matches none
                // of these cases, since moving it would only swap one empty column for another.
                if (k == p.faceDown[c] && k > 0)
                    priority = 1 - p.faceDown[c];
                else if (k == 0 && base.value != 13)
                    priority = 3;
                else if (k > 0 && (Goes(p, col[k - 1]) || (!p.waste.empty() && FitsOn(p.waste.back(), col[k - 1]))))
                    priority = 2;
                else
                    continue;
                for (int d = 0; d < 7; ++d) {
                    if (d == c)
                        continue;
                    const Column &dest = p.columns[d];
                    if (dest.empty() ? (base.value != 13 || d != firstEmpty) : !FitsOn(base, dest.back()))
                        continue;
                    Position q = p;
                    Column &from = q.columns[c];
                    q.columns[d].insert(q.columns[d].end(), from.begin() + static_cast<long>(k), from.end());
                    from.resize(k);
                    TurnUncovered(q, c);
                    out.push_back({priority,
                                   {KlondikeMove::kRunToColumn, static_cast<int8_t>(c), static_cast<int8_t>(k),
                                    static_cast<int8_t>(d)},
                                   std::move(q)});
                }
            }
        }

        // The waste's top card to a column.
        if (!p.waste.empty()) {
            Card top = p.waste.back();
            for (int d = 0; d < 7; ++d) {
                const Column &dest = p.columns[d];
                if (dest.empty() ? (top.value != 13 || d != firstEmpty) : !FitsOn(top, dest.back()))
                    continue;
                Position q = p;
                q.waste.pop_back();
                q.columns[d].push_back(top);
                out.push_back({2, {KlondikeMove::kWasteToColumn, -1, -1, static_cast<int8_t>(d)}, std::move(q)});
            }
        }

        // Turn three from the stock, or the waste back over.
        if (!p.stock.empty()) {
            Position q = p;
            // Cards turn one at a time, so the last one turned is the playable one. With two left
            // in the stock, just two turn.
            for (int i = 0; i < 3 && !q.stock.empty(); ++i) {
                q.waste.push_back(q.stock.back());
                q.stock.pop_back();
            }
            out.push_back({4, {KlondikeMove::kTurnStock}, std::move(q)});
        } else if (!p.waste.empty()) {
            Position q = p;
            // Reversing the waste puts the card turned first back on top of the stock, so the next
            // pass meets the cards in the same order. Passes are not counted; seen_ ends a cycle
            // that changes nothing.
            q.stock.assign(q.waste.rbegin(), q.waste.rend());
            q.waste.clear();
            out.push_back({4, {KlondikeMove::kTurnWasteOver}, std::move(q)});
        }
        return out;
    }

    long maxPositions_;
    // Keys stay here after backtracking, so a position reached again by another route is not
    // expanded twice.
    std::unordered_set<uint64_t> seen_;
    std::vector<KlondikeMove> line_;
};

} // namespace

KlondikeSearchResult SearchKlondike(const KlondikeDeal &deal, long maxPositions)
{
    Search search(maxPositions);
    KlondikeSearchResult result;
    result.won = search.Run(StartOf(deal));
    result.positions = search.Positions();
    // After a failed search line_ has been cut back to the opening automatic moves, so it is not
    // handed out.
    if (result.won)
        result.line = search.TakeLine();
    return result;
}

bool ReplayKlondike(const KlondikeDeal &deal, const std::vector<KlondikeMove> &line)
{
    // Written apart from the search: every rule is checked here again, the
    // runs card by card, so a fault in the search cannot pass as a win.
    Position p = StartOf(deal);
    // Captures p by reference, so the answer follows the position as moves are applied.
    auto faceUp = [&](int c, size_t k) { return k >= p.faceDown[c] && k < p.columns[c].size(); };
    auto column = [](int8_t c) { return c >= 0 && c < 7; };
    for (const KlondikeMove &m : line) {
        switch (m.kind) {
        case KlondikeMove::kTurnStock:
            if (p.stock.empty())
                return false;
            for (int i = 0; i < 3 && !p.stock.empty(); ++i) {
                p.waste.push_back(p.stock.back());
                p.stock.pop_back();
            }
            break;
        case KlondikeMove::kTurnWasteOver:
            if (!p.stock.empty() || p.waste.empty())
                return false;
            p.stock.assign(p.waste.rbegin(), p.waste.rend());
            p.waste.clear();
            break;
        case KlondikeMove::kWasteToFoundation:
            if (p.waste.empty() || !Goes(p, p.waste.back()))
                return false;
            p.foundation[p.waste.back().suit] = p.waste.back().value;
            p.waste.pop_back();
            break;
        case KlondikeMove::kWasteToColumn: {
            if (p.waste.empty() || !column(m.to))
                return false;
            Card card = p.waste.back();
            Column &dest = p.columns[m.to];
            if (dest.empty() ? card.value != 13 : !FitsOn(card, dest.back()))
                return false;
            dest.push_back(card);
            p.waste.pop_back();
            break;
        }
        case KlondikeMove::kColumnToFoundation: {
            if (!column(m.from) || p.columns[m.from].empty() || !faceUp(m.from, p.columns[m.from].size() - 1))
                return false;
            Card card = p.columns[m.from].back();
            if (!Goes(p, card))
                return false;
            p.foundation[card.suit] = card.value;
            p.columns[m.from].pop_back();
            TurnUncovered(p, m.from);
            break;
        }
        case KlondikeMove::kRunToColumn: {
            // The order of tests matters: a negative card index must be refused before faceUp
            // converts it to a huge size_t. Equal columns are refused too, because the insert
            // below would otherwise read from the vector it is growing.
            if (!column(m.from) || !column(m.to) || m.from == m.to || m.card < 0 || !faceUp(m.from, m.card))
                return false;
            Column &from = p.columns[m.from];
            Column &dest = p.columns[m.to];
            for (size_t k = m.card + 1; k < from.size(); ++k)
                if (!FitsOn(from[k], from[k - 1]))
                    return false;
            Card base = from[m.card];
            if (dest.empty() ? base.value != 13 : !FitsOn(base, dest.back()))
                return false;
            dest.insert(dest.end(), from.begin() + m.card, from.end());
            from.resize(m.card);
            TurnUncovered(p, m.from);
            break;
        }
        default:
            return false;
        }
    }
    // Play out what is left with plain foundation moves.
    for (bool moved = true; moved;) {
        // The search stops as soon as Decided holds, so a winning line can leave cards in the
        // columns. They go up here without AutoPlay's plus-two limit, until a pass moves nothing.
        // The stock is not turned, so a line that leaves cards in it fails the final count.
        moved = false;
        for (int c = 0; c < 7; ++c) {
            Column &col = p.columns[c];
            if (!col.empty() && faceUp(c, col.size() - 1) && Goes(p, col.back())) {
                p.foundation[col.back().suit] = col.back().value;
                col.pop_back();
                TurnUncovered(p, c);
                moved = true;
            }
        }
        if (!p.waste.empty() && Goes(p, p.waste.back())) {
            p.foundation[p.waste.back().suit] = p.waste.back().value;
            p.waste.pop_back();
            moved = true;
        }
    }
    return p.OnFoundations() == 52;
}
