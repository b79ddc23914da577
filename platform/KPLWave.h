#pragma once
#include <cstddef>
#include <cstdint>

// Whether a WAV file's chunks hold together before the mixer is given it: the
// mixer takes a chunk's stated length as the memory to set aside, so a few
// damaged bytes could ask for gigabytes. True when every chunk lies inside
// the file, a format chunk comes before the sample data, and the samples
// converted to the mixer's rate and stereo 16-bit frames stay under maxBytes.
bool KPLWaveFits(const uint8_t *data, size_t size, int mixerRate, size_t maxBytes);
