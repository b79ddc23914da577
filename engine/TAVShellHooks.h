#pragma once
#include <cstdint>
#include <functional>

#include "KPLGeometry.h"

// What the engine asks of the program around it. Every hook is empty until the
// shell wires it, so a game runs headless: silent, with no menu and no music.
struct TAVShellHooks {
    std::function<void(int16_t)> playSound;   // one sound effect by id
    std::function<void()> fixEditMenu;        // Undo and Redo items follow gCanDoUndo, gCanDoRedo
    std::function<void()> musicIdle;          // one step of the music
    std::function<bool(KPLPoint)> overButton; // the point lies on a shown in-window button
    std::function<int16_t()> frozenScore;     // the score as it stood before the first cheat
    std::function<void(int16_t)> showError;   // the error dialog of a message number
    std::function<void()> giveUp;             // give up the deal (after asking) and deal the next
    std::function<void()> displayHelp;        // the help screen of the current game
};

void SetShellHooks(TAVShellHooks hooks);
const TAVShellHooks &GetShellHooks();

// The engine's sound-effect entry point.
void TAVPlaySound(int16_t id);
// The music's step during long engine work.
void MusicIdle();
