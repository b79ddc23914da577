/*
 * Turns a cairo ARGB32 surface into a palette with one index per pixel and saves that through
 * libXpm. Quantise sets the transparent pixels apart and keeps the colours exactly if they fit the
 * limit; otherwise MedianCut makes a palette and a table from coarse colour to index. Transparent
 * pixels get the index just past the palette, which WriteXpm names None. Both steps must agree on
 * that extra index and on hasNone.
 */
#include "Xpm.h"

#include <X11/xpm.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace art {

namespace {

// Straight (not premultiplied) colour of an ARGB32 pixel.
uint32_t Unpremultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  // Alpha 0 would divide by zero below, and full alpha needs no division.
  if (a == 255 || a == 0) return argb & 0xFFFFFF;
  // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
  // cap holds channels that exceed their alpha.
  auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return channel((argb >> 16) & 255) << 16 | channel((argb >> 8) & 255) << 8 | channel(argb & 255);
}

// The sums keep all eight bits of each channel, so a mean is finer than the five bits that choose
// the bin.
struct Bin {
  uint64_t count = 0, r = 0, g = 0, b = 0;
};

// Axis 0 is red, 1 green and 2 blue, matching the order in which the key is packed.
int Axis(int bin, int axis) { return (bin >> (10 - 5 * axis)) & 31; }

// Median cut over a 5-5-5 histogram: fast, and the palette entries are the
// exact mean colours of their boxes.
void MedianCut(const std::vector<uint32_t> &colours, int maxColours, IndexedImage &out,
               std::vector<int> &binToIndex) {
  std::vector<Bin> bins(32768);
  for (uint32_t c : colours) {
    // Keeps the top five bits of each channel: 0xFF8000 gives 31, 16, 0 and so bin 32256. Quantise
    // packs its lookup the same way, and the two must stay alike.
    int key = ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31);
    Bin &b = bins[key];
    ++b.count;
    b.r += (c >> 16) & 255;
    b.g += (c >> 8) & 255;
    b.b += c & 255;
  }
  struct Box {
    std::vector<int> members;
    uint64_t weight = 0;
    int axis = 0, range = 0;
  };
  // Finds the pixel count and the widest axis of a box. The range starts at -1 so that a box with
  // a single bin still gets an axis.
  auto measure = [&bins](Box &box) {
    box.weight = 0;
    std::array<int, 3> lo{31, 31, 31}, hi{0, 0, 0};
    for (int m : box.members) {
      box.weight += bins[m].count;
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], Axis(m, a));
        hi[a] = std::max(hi[a], Axis(m, a));
      }
    }
    box.axis = 0;
    box.range = -1;
    for (int a = 0; a < 3; ++a)
      if (hi[a] - lo[a] > box.range) box.range = hi[a] - lo[a], box.axis = a;
  };
  std::vector<Box> boxes(1);
  for (int i = 0; i < 32768; ++i)
    if (bins[i].count) boxes[0].members.push_back(i);
  measure(boxes[0]);
  while (int(boxes.size()) < maxColours) {
    int best = -1;
    double bestScore = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].members.size() < 2) continue;
      // Many pixels over a short range can outrank few over a long one: 1000 * 4 is split before
      // 100 * 31. With no box of two bins left, the palette stays smaller than the limit.
      double score = double(boxes[i].weight) * boxes[i].range;
      if (score > bestScore) bestScore = score, best = int(i);
    }
    if (best < 0) break;
    Box &box = boxes[best];
    int axis = box.axis;
    std::sort(box.members.begin(), box.members.end(),
              [axis](int a, int b) { return Axis(a, axis) < Axis(b, axis); });
    uint64_t half = box.weight / 2, run = 0;
    // The cut stays between 1 and size - 1, so neither half is empty. Pixel counts 5, 1, 1, 1 have
    // half = 4 and are cut after the first bin.
    size_t cut = 1;
    for (; cut < box.members.size() - 1; ++cut) {
      run += bins[box.members[cut - 1]].count;
      if (run >= half) break;
    }
    Box upper;
    upper.members.assign(box.members.begin() + cut, box.members.end());
    box.members.resize(cut);
    // The box is a reference into the vector, so it must be finished before push_back, which may
    // move the storage.
    measure(box);
    measure(upper);
    boxes.push_back(std::move(upper));
  }
  binToIndex.assign(32768, 0);
  std::vector<std::array<double, 3>> palette;
  for (const Box &box : boxes) {
    Bin sum;
    for (int m : box.members) {
      sum.count += bins[m].count;
      sum.r += bins[m].r;
      sum.g += bins[m].g;
      sum.b += bins[m].b;
    }
    double n = double(std::max<uint64_t>(1, sum.count));
    palette.push_back({sum.r / n, sum.g / n, sum.b / n});
  }
  // A box can hold colours far apart (text over a gradient); a few rounds
  // of nearest-colour refinement over the occupied bins keep each pixel
  // close to its palette entry.
  std::vector<int> occupied;
  for (int i = 0; i < 32768; ++i)
    if (bins[i].count) occupied.push_back(i);
  auto nearest = [&palette](double r, double g, double b) {
    int best = 0;
    double bestD = 1e30;
    for (size_t k = 0; k < palette.size(); ++k) {
      double dr = r - palette[k][0], dg = g - palette[k][1], db = b - palette[k][2];
      // Green differences weigh most and blue ones least; on a tie the lower index wins.
      double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (d < bestD) bestD = d, best = int(k);
    }
    return best;
  };
  for (int round = 0; round < 3; ++round) {
    std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
    for (int m : occupied) {
      const Bin &b = bins[m];
      double n = double(b.count);
      int k = nearest(b.r / n, b.g / n, b.b / n);
      binToIndex[m] = k;
      sums[k][0] += double(b.r);
      sums[k][1] += double(b.g);
      sums[k][2] += double(b.b);
      sums[k][3] += n;
    }
    // The last round only assigns. Moving the palette once more would leave binToIndex matched to
    // the older colours.
    if (round == 2) break;
    for (size_t k = 0; k < palette.size(); ++k)
      if (sums[k][3] > 0) palette[k] = {sums[k][0] / sums[k][3], sums[k][1] / sums[k][3], sums[k][2] / sums[k][3]};
  }
  for (const auto &c : palette)
    out.palette.push_back(uint32_t(std::lround(c[0])) << 16 | uint32_t(std::lround(c[1])) << 8 |
                          uint32_t(std::lround(c[2])));
}

}  // namespace

IndexedImage Quantise(cairo_surface_t *surface, bool masked, int maxColours) {
  cairo_surface_flush(surface);
  IndexedImage out;
  out.width = cairo_image_surface_get_width(surface);
  out.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);

  std::vector<uint32_t> colours(size_t(out.width) * out.height);
  std::vector<bool> clear(colours.size(), false);
  for (int y = 0; y < out.height; ++y) {
    auto row = reinterpret_cast<const uint32_t *>(data + size_t(y) * stride);
    for (int x = 0; x < out.width; ++x) {
      size_t i = size_t(y) * out.width + x;
      // Alpha 127 becomes transparent and 128 stays, at its full straight colour.
      if (masked && (row[x] >> 24) < 128) {
        clear[i] = true;
        out.hasNone = true;
      } else {
        colours[i] = Unpremultiply(row[x]);
      }
    }
  }
  // The transparent index needs a place of its own, so 256 colours leave 255 for the palette.
  const int limit = maxColours - (out.hasNone ? 1 : 0);

  // Few colours: keep them exactly.
  std::unordered_map<uint32_t, uint16_t> exact;
  bool fits = true;
  for (size_t i = 0; i < colours.size() && fits; ++i) {
    if (clear[i]) continue;
    // The size is read before the insertion, so new colours are numbered 0, 1, 2 in order of
    // appearance. One colour over the limit ends the search.
    if (exact.emplace(colours[i], uint16_t(exact.size())).second && int(exact.size()) > limit) fits = false;
  }
  out.pixels.resize(colours.size());
  if (fits) {
    out.palette.resize(exact.size());
    for (auto [c, i] : exact) out.palette[i] = c;
    for (size_t i = 0; i < colours.size(); ++i) out.pixels[i] = clear[i] ? 0 : exact[colours[i]];
  } else {
    std::vector<uint32_t> opaque;
    opaque.reserve(colours.size());
    for (size_t i = 0; i < colours.size(); ++i)
      if (!clear[i]) opaque.push_back(colours[i]);
    std::vector<int> binToIndex;
    MedianCut(opaque, limit, out, binToIndex);
    // Transparent pixels still hold colour 0 here and get some index too; the loop below replaces
    // it.
    for (size_t i = 0; i < colours.size(); ++i) {
      uint32_t c = colours[i];
      out.pixels[i] = uint16_t(binToIndex[((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31)]);
    }
  }
  if (out.hasNone) {
    const uint16_t none = uint16_t(out.palette.size());
    for (size_t i = 0; i < colours.size(); ++i)
      if (clear[i]) out.pixels[i] = none;
  }
  return out;
}

std::string WriteXpm(const IndexedImage &image, const std::string &path) {
  // Printable ASCII except the quote and the backslash, each once.
  std::string alphabet;
  for (char ch = ' '; ch <= '~'; ++ch)
    if (ch != '"' && ch != '\\') alphabet += ch;
  const int size = int(alphabet.size());
  const int colourCount = int(image.palette.size()) + (image.hasNone ? 1 : 0);
  // The alphabet has 95 - 2 = 93 characters, so up to 93 colours take one character per pixel and
  // more take two.
  const int cpp = colourCount <= size ? 1 : 2;

  std::vector<std::string> names(colourCount), values(colourCount);
  std::vector<XpmColor> table(colourCount);
  for (int i = 0; i < colourCount; ++i) {
    // With two characters the first is the low digit in base 93: colour 100 uses alphabet entries
    // 7 and 1.
    names[i] = cpp == 1 ? std::string(1, alphabet[i]) : std::string{alphabet[i % size], alphabet[i / size]};
    if (i < int(image.palette.size())) {
      char hex[8];
      snprintf(hex, sizeof hex, "#%06X", image.palette[i]);
      values[i] = hex;
    } else {
      values[i] = "None";
    }
    table[i] = XpmColor{};
    // The table points into names and values, which must not be resized before the file is
    // written.
    table[i].string = names[i].data();
    table[i].c_color = values[i].data();
  }
  std::vector<unsigned int> data(image.pixels.begin(), image.pixels.end());
  XpmImage xpm{};
  xpm.width = unsigned(image.width);
  xpm.height = unsigned(image.height);
  xpm.cpp = unsigned(cpp);
  xpm.ncolors = unsigned(colourCount);
  xpm.colorTable = table.data();
  xpm.data = data.data();
  // libXpm wants a writable char pointer, so it gets a copy of the path.
  std::string file = path;
  int status = XpmWriteFileFromXpmImage(file.data(), &xpm, nullptr);
  return status == XpmSuccess ? std::string() : std::string("libXpm: ") + XpmGetErrorString(status);
}

}  // namespace art
