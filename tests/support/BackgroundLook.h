#pragma once
// Whether the real program's table shows a gradient background of the data:
// its top row in the gradient's first colour and its bottom row in its last.
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

#include "CBackgroundManager.h"
#include "KPLColor.h"
#include "TAVBackground.h"
#include "ProgramDriver.h"

namespace programdriver {

// The top and bottom row colours of a gradient of the data, as a table of
// `rows` rows shows them.
inline std::pair<uint32_t, uint32_t> GradientRows(const std::string &name, int rows)
{
    std::ifstream data(TAV_BIN_DIR "/TAV.txt");
    std::string line;
    KPLColor top{}, bottom{};
    while (std::getline(data, line)) {
        const size_t quote = line.find('"');
        if (line.rfind("100", 0) == 0 && quote != std::string::npos &&
            line.compare(quote + 1, name.size() + 1, name + " ") == 0 &&
            ParseGradientText(line.c_str() + quote + 1, nullptr, &top, &bottom))
            break;
    }
    const auto h = static_cast<int16_t>(rows);
    return {KPLPixelOf(GradientColourAt(top, bottom, h, 0)),
            KPLPixelOf(GradientColourAt(top, bottom, h, static_cast<int16_t>(rows - 1)))};
}

// The share of row `row` of a table of `tableHeight` rows (0 is its top, the
// table is the bottom of the shot) in exactly that colour.
inline double RowShare(const Shot &shot, int tableHeight, int row, uint32_t colour)
{
    const int y = shot.height - tableHeight + row;
    if (shot.width <= 0 || y < 0 || y >= shot.height)
        return 0;
    int n = 0;
    for (int x = 0; x < shot.width; ++x)
        n += shot.pixels[static_cast<size_t>(y) * shot.width + x] == colour ? 1 : 0;
    return static_cast<double>(n) / shot.width;
}

// The program's table of `tableHeight` rows, once settled, shows the
// gradient `name`: mostly its colours on the top and bottom rows (the rest
// are cards).
inline bool ShowsGradient(Program &program, int tableHeight, const std::string &name)
{
    const auto rows = GradientRows(name, tableHeight);
    Shot shot;
    return program.Settled(
        [&](const Shot &s) {
            return RowShare(s, tableHeight, 0, rows.first) > 0.5 &&
                   RowShare(s, tableHeight, tableHeight - 1, rows.second) > 0.5;
        },
        &shot);
}

} // namespace programdriver
