#pragma once
#include <cstddef>
#include <cstdint>

// Whether a WAV file's chunks hold together before the mixer is given it: the
// mixer takes a chunk's stated length as the memory to set aside, so a few
// damaged bytes could ask for gigabytes. True when every chunk lies inside
// the file, a format chunk comes before the sample data, and the samples
// both as decoded and as converted to the mixer's rate and stereo 16-bit
// frames stay under maxBytes. The bound counts what each format decodes to
// (a compressed block holds about twice its bytes in samples); formats it
// cannot bound are refused: PCM (8, 16, 24, 32 bits), 32-bit float, A-law,
// mu-law and 4-bit MS or IMA ADPCM are taken.
bool KPLWaveFits(const uint8_t *data, size_t size, int mixerRate, size_t maxBytes);
