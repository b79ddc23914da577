// The tints of the two highlighted looks of the card faces. The pictures are
// drawn with them, and the whole-program tests know a highlighted card on
// the screen by them.
#pragma once

#include <cstdint>

namespace art {

constexpr uint32_t kLightHighlightTint = 0xC4DCFF;
constexpr uint32_t kStrongHighlightTint = 0xFFCF4D;

} // namespace art
