// Reduces a drawn picture to at most 256 colours and writes it as XPM.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  bool hasNone = false;           // index palette.size() is transparent
  std::vector<uint16_t> pixels;
};

// Masked pictures turn pixels under half coverage into the transparent
// index; opaque ones keep every pixel (alpha is ignored).
IndexedImage Quantise(cairo_surface_t *surface, bool masked, int maxColours = 256);
// Returns an empty string on success, else the reason.
std::string WriteXpm(const IndexedImage &image, const std::string &path);

}  // namespace art
