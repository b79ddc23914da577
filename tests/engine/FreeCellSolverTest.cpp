// Acceptance: an outside solver solves engine deals and every move of its
// solution is replayed through the engine's own validation and moves.
#include "EngineTestSupport.h"
#include "FreeCellSolver.h"

using namespace enginetest;

namespace {
using namespace freecellsolver;

// One column a line, bottom card first, in the solver's card names.
std::string Board(const CGame &game)
{
    // The line order gives the column number, so an empty column would still have to yield its
    // line.
    std::string board;
    for (int16_t p = CFreeCell::kFirstColumn; p <= CFreeCell::kLastColumn; ++p)
        board += PileText(game, p) + "\n";
    return board;
}
} // namespace

class FreeCellSolverTest : public EngineTest {
protected:
    // Replays one move; false (with a failure) when the engine refuses it.
    bool Replay(CFreeCell &g, const std::string &move)
    {
        // A move is two characters, the source pile and then the destination, where 'h' stands for
        // the foundations without saying which one.
        const int16_t src = PileOf(move.at(0));
        CPile *from = g.GetPile(src);
        const int16_t n = from->GetNumberOfCards();
        int16_t count = 1;
        int16_t dst = 0;
        if (move.at(1) == 'h') {
            // The engine is asked about each foundation in turn; a single card fits only that of
            // its own suit, so at most one answers yes. If none does, dst stays 0 and the move
            // fails below.
            for (int16_t f = CFreeCell::kFirstFoundationPile; f <= CFreeCell::kLastFoundationPile; ++f)
                if (g.ValidMove(src, n, f, g.GetPile(f)->GetNumberOfCards()))
                    dst = f;
        } else {
            dst = PileOf(move.at(1));
            CPile *to = g.GetPile(dst);
            std::vector<int> values;
            for (int16_t c = 1; c <= n; ++c)
                values.push_back(from->GetCard(c)->fValue);
            // The destination's top value helps to tell how many cards move. For a cell or an
            // empty column there is no card to fit, and 0 is passed instead.
            const bool onColumn = to->GetNumberOfCards() > 0 && dst <= CFreeCell::kLastColumn;
            count = static_cast<int16_t>(
                RunLength(move, values, onColumn ? to->GetCard(to->GetNumberOfCards())->fValue : 0));
        }
        // The moved cards are the top ones: with 7 cards in the pile and a run of 3, the first is
        // card 5.
        const int16_t first = static_cast<int16_t>(n - count + 1);
        EXPECT_GT(dst, 0) << "move " << move << ": no destination";
        if (dst <= 0 || first < 1)
            return false;
        const int16_t dstCount = g.GetPile(dst)->GetNumberOfCards();
        EXPECT_EQ(g.ValidMove(src, first, dst, dstCount), 1)
            << "move " << move << " refused: " << CardName(from->GetCard(first)->fValue,
                                                          from->GetCard(first)->fSuit);
        // EXPECT_EQ records a failure but does not stop, so the answer is tested again to keep a
        // refused move from being carried out.
        if (g.ValidMove(src, first, dst, dstCount) != 1)
            return false;
        // Taken before the move, while the cards are still in the source pile.
        KPLRect rect = RectUnion(from->CardRect(first), from->CardRect(n));
        if (count == 1)
            g.MoveCard(gVelocity, &rect, src, first, dst, 0, kMoveClick);
        else
            g.MoveSequenceOfCards(gVelocity, &rect, src, first, dst, kMoveClick);
        EXPECT_EQ(g.GetPile(dst)->GetNumberOfCards(), dstCount + count) << "move " << move;
        return true;
    }
};

TEST_F(FreeCellSolverTest, SolverSolutionsReplayToAWin)
{
    if (!Installed())
        GTEST_SKIP() << "fc-solve is not installed";
    constexpr uint32_t kSeeds = 52;
    constexpr size_t kAtOnce = 4;

    std::vector<std::string> boards;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed)
        boards.push_back(Board(Deal<CFreeCell>(seed)));
    std::vector<std::vector<std::string>> solutions(kSeeds);
    std::vector<SolverRun> running;
    for (size_t i = 0; i < boards.size(); i += kAtOnce) {
        running.clear();
        for (size_t j = i; j < std::min(i + kAtOnce, boards.size()); ++j)
            running.push_back(StartSolver(boards[j]));
        // Runs are collected in the order they were started, so each solution lands at the index
        // of its own board.
        for (size_t j = 0; j < running.size(); ++j)
            solutions[i + j] = FinishSolver(running[j]);
    }

    int solved = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        const std::vector<std::string> &moves = solutions[seed - 1];
        // A deal without a solution is passed over here; the count at the end allows for two of
        // the 52.
        if (moves.empty())
            continue;
        // Dealing the seed again must give the very board the solver was handed.
        CFreeCell &g = Deal<CFreeCell>(seed);
        for (const std::string &move : moves)
            if (!Replay(g, move)) {
                ADD_FAILURE() << "seed " << seed << " stopped at move " << move << "\n" << Board(g);
                break;
            }
        for (int16_t f = CFreeCell::kFirstFoundationPile; f <= CFreeCell::kLastFoundationPile; ++f)
            EXPECT_EQ(g.GetPile(f)->GetNumberOfCards(), 13) << "seed " << seed;
        EXPECT_EQ(g.Score(), g.fWinScore) << "seed " << seed;
        // Each solver move is one undo step, whatever the length of its run.
        EXPECT_EQ(gUndoManager.GetNumMoves(), static_cast<int16_t>(moves.size())) << "seed " << seed;
        ++solved;
    }
    EXPECT_GE(solved, 50);
}
