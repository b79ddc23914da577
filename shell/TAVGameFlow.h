#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "KPLGeometry.h"

// The life of a deal: abandoning it for a new one, setting a deal up (new,
// restored or replayed), the per-tick win check and the window title.

extern uint8_t gWonPokerSquare;

// 1 when a new deal of game `index` was started, 0 when the player kept the
// current one. The two flags are not used.
int16_t DoNewGameStuff(int32_t index, int16_t dialog, uint8_t, uint8_t);
// A new deal (0, 0), the saved one (1, 0) or the current one again (0, 1).
void StartAGame(uint8_t restore, uint8_t replay);
void CheckIfScoreChanged();
// Deletes the current game; gGame is null afterwards.
void EndTheDeal();

// The title of the main window, cut to fit `text` and always terminated;
// `text` is left alone when the game has no name. With counted 0 the deal
// being played is counted in.
void MakeWindowTitle(std::span<char> text, uint8_t counted);
void FixWindowTitle();

uint32_t GetGoodRandSeed();
void FreshenUpTheOlRandomSeed();
int16_t GetRandomSoundID(int16_t base, int16_t count);
void SayHello();
void PlayPostGameSound();
int16_t WonPokerSquare();

int32_t MyAbs(int32_t n);
float MyFloatAbs(float x);
bool MyEqualRect(const KPLRect &a, const KPLRect &b);
int16_t MyStrNCmp(const char *a, const char *b, int16_t n);
