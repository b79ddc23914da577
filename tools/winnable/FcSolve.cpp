/*
 * Asks the external fc-solve program whether a FreeCell deal can be solved. The board text goes
 * into a temporary file, a shell command runs the solver on it, and the captured output is
 * searched for known phrases. The empty optional keeps a run that failed or said nothing
 * recognisable apart from a board left unsolved.
 */
#include "FcSolve.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

std::string FreeCellBoard(const std::array<Column, 8> &columns)
{
    std::string board = "Foundations: H-0 C-0 D-0 S-0\nFreecells: - - - -\n";
    for (const Column &column : columns) {
        board += ':';
        for (Card card : column)
            board += ' ' + CardName(card);
        board += '\n';
    }
    return board;
}

namespace {
struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
struct TempFile {
    std::string path;
    ~TempFile()
    {
        if (!path.empty())
            unlink(path.c_str());
    }
};
} // namespace

std::optional<bool> SolvedByFcSolve(const std::string &board, long maxIterations)
{
    char name[] = "/tmp/tav-board-XXXXXX";
    // mkstemp fills in the X's, so the name must be a writable array.
    int fd = mkstemp(name);
    if (fd < 0)
        return std::nullopt;
    TempFile temp{name};
    {
        // This block closes the file, flushing the board to disk before the solver opens it.
        std::unique_ptr<FILE, FileCloser> out(fdopen(fd, "w"));
        if (!out) {
            // A failed fdopen leaves the descriptor open and unowned.
            close(fd);
            return std::nullopt;
        }
        if (std::fputs(board.c_str(), out.get()) < 0)
            return std::nullopt;
    }

    // The path comes from mkstemp, so it holds no shell characters.
    std::string command = "FREECELL_SOLVER_QUIET=1 fc-solve -g freecell -mi " +
                          std::to_string(maxIterations) + " " + temp.path + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    int status = pclose(pipe);
    // The shell exits with 127 when it cannot find the command.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return std::nullopt;
    if (output.find("This game is solveable.") != std::string::npos)
        return true;
    if (output.find("I could not solve this game.") != std::string::npos ||
        output.find("Iterations count exceeded.") != std::string::npos)
        return false;
    return std::nullopt;
}
