// Acceptance: an outside solver solves engine deals and every move of its
// solution is replayed through the engine's own validation and moves.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {
constexpr const char *kSolver = "/usr/bin/fc-solve";

// One column a line, bottom card first, in the solver's card names.
std::string Board(const CGame &game)
{
    std::string board;
    for (int16_t p = CFreeCell::kFirstColumn; p <= CFreeCell::kLastColumn; ++p)
        board += PileText(game, p) + "\n";
    return board;
}

struct SolverRun {
    std::string boardPath;
    std::string outPath;
    pid_t pid = -1;
};

// Starts the solver on a board; its answer goes to a file.
SolverRun StartSolver(const std::string &board)
{
    SolverRun run;
    char boardPath[] = "/tmp/tav-board-XXXXXX";
    char outPath[] = "/tmp/tav-solution-XXXXXX";
    int boardFd = mkstemp(boardPath);
    int outFd = mkstemp(outPath);
    if (boardFd < 0 || outFd < 0)
        return run;
    close(boardFd);
    std::ofstream(boardPath) << board;
    run.boardPath = boardPath;
    run.outPath = outPath;

    // Spawned rather than forked: a copy of a sanitised test process is slow to make.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>(kSolver), const_cast<char *>("-m"),
                    const_cast<char *>("-snx"), boardPath, nullptr};
    if (posix_spawn(&run.pid, kSolver, &actions, nullptr, argv, environ) != 0)
        run.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    return run;
}

// Waits for the solver; the moves of its solution in standard notation ("3a",
// "a7", "4h", "65v3"), or none when it reports no solution.
std::vector<std::string> FinishSolver(SolverRun &run)
{
    int status = 0;
    if (run.pid > 0)
        waitpid(run.pid, &status, 0);
    std::ifstream in(run.outPath);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(run.boardPath);
    std::filesystem::remove(run.outPath);

    std::vector<std::string> moves;
    const size_t end = output.find("This game is solveable.");
    if (end == std::string::npos)
        return moves;
    std::istringstream words(output.substr(0, end));
    std::string word;
    bool started = false;
    while (words >> word) {
        if (word.rfind("-=-=", 0) == 0)
            started = true;
        else if (started)
            moves.push_back(word);
    }
    return moves;
}

int16_t PileOf(char place)
{
    if (place >= '1' && place <= '8')
        return static_cast<int16_t>(CFreeCell::kFirstColumn + (place - '1'));
    if (place >= 'a' && place <= 'd')
        return static_cast<int16_t>(CFreeCell::kFirstCell + (place - 'a'));
    return 0;
}
} // namespace

class FreeCellSolverTest : public EngineTest {
protected:
    // Replays one move; false (with a failure) when the engine refuses it.
    bool Replay(CFreeCell &g, const std::string &move)
    {
        const int16_t src = PileOf(move.at(0));
        CPile *from = g.GetPile(src);
        const int16_t n = from->GetNumberOfCards();
        int16_t count = 1;
        int16_t dst = 0;
        if (move.at(1) == 'h') {
            for (int16_t f = CFreeCell::kFirstFoundationPile; f <= CFreeCell::kLastFoundationPile; ++f)
                if (g.ValidMove(src, n, f, g.GetPile(f)->GetNumberOfCards()))
                    dst = f;
        } else {
            dst = PileOf(move.at(1));
            CPile *to = g.GetPile(dst);
            if (move.size() > 3 && move[2] == 'v') {
                count = static_cast<int16_t>(std::stoi(move.substr(3), nullptr, 16));
            } else if (to->GetNumberOfCards() > 0 && dst <= CFreeCell::kLastColumn) {
                CCard *target = to->GetCard(to->GetNumberOfCards());
                for (int16_t c = n; c >= 1; --c)
                    if (from->GetCard(c)->fValue == target->fValue - 1) {
                        count = static_cast<int16_t>(n - c + 1);
                        break;
                    }
            }
        }
        const int16_t first = static_cast<int16_t>(n - count + 1);
        EXPECT_GT(dst, 0) << "move " << move << ": no destination";
        if (dst <= 0 || first < 1)
            return false;
        const int16_t dstCount = g.GetPile(dst)->GetNumberOfCards();
        EXPECT_EQ(g.ValidMove(src, first, dst, dstCount), 1)
            << "move " << move << " refused: " << CardName(from->GetCard(first)->fValue,
                                                          from->GetCard(first)->fSuit);
        if (g.ValidMove(src, first, dst, dstCount) != 1)
            return false;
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
    if (access(kSolver, X_OK) != 0)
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
        for (size_t j = 0; j < running.size(); ++j)
            solutions[i + j] = FinishSolver(running[j]);
    }

    int solved = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        const std::vector<std::string> &moves = solutions[seed - 1];
        if (moves.empty())
            continue;
        CFreeCell &g = Deal<CFreeCell>(seed);
        for (const std::string &move : moves)
            if (!Replay(g, move)) {
                ADD_FAILURE() << "seed " << seed << " stopped at move " << move << "\n" << Board(g);
                break;
            }
        for (int16_t f = CFreeCell::kFirstFoundationPile; f <= CFreeCell::kLastFoundationPile; ++f)
            EXPECT_EQ(g.GetPile(f)->GetNumberOfCards(), 13) << "seed " << seed;
        EXPECT_EQ(g.Score(), g.fWinScore) << "seed " << seed;
        EXPECT_EQ(gUndoManager.GetNumMoves(), static_cast<int16_t>(moves.size())) << "seed " << seed;
        ++solved;
    }
    EXPECT_GE(solved, 50);
}
