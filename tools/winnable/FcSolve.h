#pragma once
#include <array>
#include <optional>
#include <string>

#include "Deal.h"

// The board in the solver's text form: one line per column, bottom card
// first, empty free cells and foundations.
std::string FreeCellBoard(const std::array<Column, 8> &columns);

// Runs the external solver on a board. Yes when it found a solution, no when
// it gave up or proved none; nothing when the solver could not be run.
std::optional<bool> SolvedByFcSolve(const std::string &board, long maxIterations);
