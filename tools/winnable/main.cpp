// Finds deals that can be won, for the default winnable lists of the
// resource text (texts 11000 + game index). Each seed is dealt exactly as
// the game deals it and kept only when a solver plays it out to a win:
// FreeCell through the external fc-solve program, Klondike through the
// search in KlondikeSolver.cpp.
//
//   tav-winnable freecell|klondike [--count N] [--from S] [--limit L] [--show] [seed ...]
//
// Without seeds it tries N (default 30) seeds spread like the seeds of new
// deals (sums of clock readings, 1.7e9 to 4e9), drawn from a fixed sequence
// that --from moves along, so a run can be repeated. --limit caps the work
// per seed (fc-solve iterations, or positions of the Klondike search); a seed
// that hits it is left out. Progress goes to
// standard error (--show adds each deal); standard output gets the finished
// resource line.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Deal.h"
#include "FcSolve.h"
#include "KlondikeSolver.h"
#include "TAVGameTable.h"

namespace {

constexpr size_t kMaxListLength = 300; // what a stored list may hold

void Usage()
{
    std::fprintf(stderr, "usage: tav-winnable freecell|klondike [--count N] [--from S] [--limit L] [--show] [seed ...]\n");
    std::exit(2);
}

bool ParseNumber(const char *text, unsigned long long max, unsigned long long *out)
{
    char *end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text, &end, 0);
    if (errno || end == text || *end || value > max || text[0] == '-')
        return false;
    *out = value;
    return true;
}

std::string KlondikeText(const KlondikeDeal &deal)
{
    // Face-down cards in brackets, stock listed bottom first.
    std::string text;
    for (const Column &column : deal.columns) {
        text += ':';
        for (size_t i = 0; i < column.size(); ++i)
            text += i + 1 < column.size() ? " [" + CardName(column[i]) + "]" : " " + CardName(column[i]);
        text += '\n';
    }
    text += "stock:";
    for (Card card : deal.stock)
        text += ' ' + CardName(card);
    return text + '\n';
}

std::vector<uint32_t> CandidateSeeds(unsigned count, unsigned long long skip)
{
    std::mt19937_64 engine(20240607);
    std::uniform_int_distribution<uint32_t> spread(1700000000u, 4000000000u);
    engine.discard(skip);
    std::set<uint32_t> chosen;
    std::vector<uint32_t> seeds;
    while (seeds.size() < count) {
        uint32_t seed = spread(engine);
        if (chosen.insert(seed).second)
            seeds.push_back(seed);
    }
    return seeds;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        Usage();
    std::string game = argv[1];
    bool freecell = game == "freecell";
    if (!freecell && game != "klondike")
        Usage();

    unsigned long long count = 30, from = 0, limit = freecell ? 500000 : 400000;
    bool show = false;
    std::vector<uint32_t> seeds;
    for (int i = 2; i < argc; ++i) {
        unsigned long long value;
        if (!std::strcmp(argv[i], "--show")) {
            show = true;
        } else if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
            if (!ParseNumber(argv[++i], kMaxListLength, &count) || count == 0)
                Usage();
        } else if (!std::strcmp(argv[i], "--from") && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 1000000000ull, &from))
                Usage();
        } else if (!std::strcmp(argv[i], "--limit") && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 1000000000ull, &limit) || limit == 0)
                Usage();
        } else if (ParseNumber(argv[i], 0xFFFFFFFFull, &value)) {
            seeds.push_back(static_cast<uint32_t>(value));
        } else {
            Usage();
        }
    }
    if (seeds.empty())
        seeds = CandidateSeeds(static_cast<unsigned>(count), from);

    std::vector<uint32_t> winnable;
    for (uint32_t seed : seeds) {
        bool won;
        if (freecell) {
            std::string board = FreeCellBoard(DealFreeCell(seed));
            if (show)
                std::fprintf(stderr, "%s", board.c_str());
            auto solved = SolvedByFcSolve(board, static_cast<long>(limit));
            if (!solved) {
                std::fprintf(stderr, "fc-solve could not be run (package freecell-solver-bin)\n");
                return 1;
            }
            won = *solved;
        } else {
            KlondikeDeal deal = DealKlondike(seed);
            if (show)
                std::fprintf(stderr, "%s", KlondikeText(deal).c_str());
            KlondikeSearchResult result = SearchKlondike(deal, static_cast<long>(limit));
            // A line the independent replay rejects is a fault of the search.
            won = result.won && ReplayKlondike(deal, result.line);
            if (result.won && !won) {
                std::fprintf(stderr, "%u: the search's line does not replay\n", seed);
                return 1;
            }
            std::fprintf(stderr, "  %ld positions, %zu moves\n", result.positions, result.line.size());
        }
        std::fprintf(stderr, "%10u %s\n", seed, won ? "won" : "not shown winnable");
        if (won && winnable.size() < kMaxListLength)
            winnable.push_back(seed);
    }

    std::printf("%d \"%zu", 11000 + (freecell ? kFreeCellIndex : kKlondikeIndex), winnable.size());
    for (uint32_t seed : winnable)
        std::printf(" %x", seed);
    std::printf("\"\n");
    std::fprintf(stderr, "%zu of %zu seeds shown winnable\n", winnable.size(), seeds.size());
    return 0;
}
