#pragma once
// The keys that reach an item of the program's menu bar, from the File menu
// opened: keyboard moves in a menu pass over the disabled items, so the keys
// depend on which items are enabled now (as the table layout tells).
#include <string>
#include <vector>

#include "TableLayout.h"

namespace programdriver {

enum MenuIndex { kFileMenu, kEditMenu, kOptionsMenu, kGameMenu, kStatisticsMenu, kHelpMenu };

// Each menu's item keys in order.
inline const std::vector<long> &MenuItems(int menu)
{
    static const std::vector<std::vector<long>> kMenus = {
        {0, 1, 2, 3, 5},
        {100, 101},
        {201, 202, 203, 204, 205, 206, 207, 209, 210},
        {303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 319, 320, 321, 322, 323,
         324, 325},
        {401, 402, 403, 208},
        {501, 502, 503},
    };
    return kMenus.at(static_cast<size_t>(menu));
}

inline std::string MenuKeys(const TableLayout &now, int menu, long key)
{
    std::string keys;
    for (int i = 0; i < menu; ++i)
        keys += " Right";
    for (long item : MenuItems(menu)) {
        if (now.menu.contains(item) && now.menu.at(item).enabled)
            keys += " Down";
        if (item == key)
            break;
    }
    return keys + " Return";
}

} // namespace programdriver
