#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KPLBitmap.h"
#include "KPLColor.h"
#include "KPLPixels.h"

// The largest picture file taken: far beyond any picture the game draws (its
// card sheets are a few megabytes), so that a huge or endless file is
// refused before it is read.
inline constexpr uint64_t kKPLMostXpmBytes = uint64_t{64} << 20;

// Reads an XPM file without a display. Colour "None" is transparent: those
// pixels are clear in the mask (set everywhere else) and black in the pixels.
// Returns false, leaving the outputs alone, when the file cannot be read or
// is not a regular file of at most kKPLMostXpmBytes.
bool KPLReadXpm(const char *path, std::shared_ptr<KPLPixels> *pixels, std::shared_ptr<KPLBitmap> *mask);

// Starts reading the files on one worker thread, in order; the next
// KPLReadXpm of each path takes that result, waiting for it if need be. For
// the large pictures start-up needs, so that their reading overlaps the
// toolkit's own set-up. One batch per run.
void KPLReadXpmAhead(const std::vector<std::string> &paths);
// Lets go of the reads ahead that are done but were never taken; true when
// none is left (false while the worker still reads one: ask again later).
bool KPLDropReadsAhead();

// "#RGB", "#RRGGBB", "#RRRGGGBBB", "#RRRRGGGGBBBB" (the digits given are the
// high bits of each channel) or a colour name from a small table; false for
// anything else.
bool KPLParseColor(const char *spec, KPLColor *color);
