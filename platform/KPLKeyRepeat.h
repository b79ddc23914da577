#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

// Tells a key's first press from the repeats the X server sends while the
// key is held, so that the repeat can stay on for every other program.
// Keys are hardware key codes: the key symbol of a release may differ from
// its press (shift pressed in between).
class KPLKeyRepeatFilter {
public:
    // True for a first press; false for a repeat of a held key.
    bool Press(uint16_t code)
    {
        if (std::find(fHeld.begin(), fHeld.end(), code) != fHeld.end())
            return false;
        fHeld.push_back(code);
        return true;
    }
    void Release(uint16_t code) { std::erase(fHeld, code); }
    // The window lost the focus: releases happen elsewhere now.
    void Clear() { fHeld.clear(); }
    bool IsHeld(uint16_t code) const { return std::find(fHeld.begin(), fHeld.end(), code) != fHeld.end(); }

private:
    std::vector<uint16_t> fHeld;
};
