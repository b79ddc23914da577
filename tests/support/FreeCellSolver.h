#pragma once
// The outside FreeCell solver run on a board: several at once, each answer
// in a file, the solution read back as moves in standard notation.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "CFreeCell.h"

namespace freecellsolver {

constexpr const char *kSolver = "/usr/bin/fc-solve";
// The solver gives up past this many steps: a few deals in a thousand would
// take it minutes, and another deal serves a test as well.
constexpr const char *kMostIterations = "2000000";

inline bool Installed()
{
    return access(kSolver, X_OK) == 0;
}

// A card in the solver's names: "AS", "TD", "KH" (suits 1 to 4: S C D H).
inline std::string SolverCardName(int value, int suit)
{
    static const char *kRanks = "?A23456789TJQK";
    static const char *kSuits = "?SCDH";
    return {kRanks[value], kSuits[suit]};
}

struct SolverRun {
    std::string boardPath;
    std::string outPath;
    pid_t pid = -1;
};

// Starts the solver on a board (one column a line, bottom card first); its
// answer goes to a file.
inline SolverRun StartSolver(const std::string &board)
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
    char *argv[] = {const_cast<char *>(kSolver), const_cast<char *>("-mi"), const_cast<char *>(kMostIterations),
                    const_cast<char *>("-m"), const_cast<char *>("-snx"), boardPath, nullptr};
    if (posix_spawn(&run.pid, kSolver, &actions, nullptr, argv, environ) != 0)
        run.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    return run;
}

// Waits for the solver; the moves of its solution in standard notation ("3a",
// "a7", "4h", "65v3"), or none when it finds no solution within its steps.
inline std::vector<std::string> FinishSolver(SolverRun &run)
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

inline std::vector<std::string> Solve(const std::string &board)
{
    SolverRun run = StartSolver(board);
    return FinishSolver(run);
}

// The pile a place of the notation names: columns 1 to 8, free cells a to d.
inline int16_t PileOf(char place)
{
    if (place >= '1' && place <= '8')
        return static_cast<int16_t>(CFreeCell::kFirstColumn + (place - '1'));
    if (place >= 'a' && place <= 'd')
        return static_cast<int16_t>(CFreeCell::kFirstCell + (place - 'a'));
    return 0;
}

// How many cards a move takes: its "v" count, else for a column to column
// move the run from the card one below the destination's top card.
// `values` are the source column's values bottom first; 0 destination top
// for an empty or non-column destination.
inline int RunLength(const std::string &move, const std::vector<int> &values, int destinationTop)
{
    if (move.size() > 3 && move[2] == 'v')
        return std::stoi(move.substr(3), nullptr, 16);
    if (destinationTop > 0)
        for (int c = static_cast<int>(values.size()) - 1; c >= 0; --c)
            if (values[static_cast<size_t>(c)] == destinationTop - 1)
                return static_cast<int>(values.size()) - c;
    return 1;
}

} // namespace freecellsolver
