#pragma once
// The small menu bar the menu tests build on.
#include "KPLMenu.h"

// File: 0 (plain), `disabledKey` (disabled, label 2), separator, 5.
// Options: key 201 runs command 200; checks 203 (checked) and 204
// (disabled). Game: radio 303 to 305 with 304 checked.
inline void BuildTestMenu(KPLMenu &menu, long disabledKey)
{
    using Kind = KPLMenuItemKind;
    menu.AddMenu(0);
    menu.AddItem(1, 0, 0);
    menu.AddItem(2, disabledKey, disabledKey, Kind::kPlain, false);
    menu.AddSeparator();
    menu.AddItem(5, 5, 5);
    menu.AddMenu(200);
    menu.AddItem(201, 201, 200);
    menu.AddItem(203, 203, 203, Kind::kCheck, true, true);
    menu.AddItem(204, 204, 204, Kind::kCheck, false, false);
    menu.AddMenu(300);
    for (long id = 303; id <= 305; ++id)
        menu.AddItem(static_cast<short>(id), id, id, Kind::kRadio, true, id == 304);
}
