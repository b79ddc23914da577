// Table backgrounds: five seamless pattern tiles, one stretched picture,
// and the four pictures of the random choices in the background chooser.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace art {

namespace {

// Must stay a multiple of 64: the star lattice has a 64-pixel step, the suits 32 and the coarse
// noise 16, and each has to fit a whole number of times for the edges to join.
constexpr int kTile = 128;

// Unsigned arithmetic wraps modulo 2^32, so equal inputs give the same number on each run and the
// pictures are reproducible. The shifts fold high bits into the low ones, which matters because
// Unit keeps just the low 16.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Maps to 0 to 1 with both ends possible, in steps of 1/65535.
double Unit(uint32_t x, uint32_t y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFF) / 65535.0; }

// Smooth noise that repeats every `period` cells, so tiles join seamlessly.
double PeriodicNoise(double x, double y, int period, uint32_t seed) {
  // floor, not a plain cast, keeps the fractions in 0 to 1 for negative positions too: -0.25 gives
  // cell -1 and fraction 0.75.
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = x - x0, fy = y - y0;
  auto at = [&](int xi, int yi) {
    // % keeps the sign in C++, hence the second one: with period 8, cell -1 becomes 7, and cell 8
    // becomes 0, so the last column blends towards the first. The period must not be 0.
    return Unit(uint32_t(((xi % period) + period) % period), uint32_t(((yi % period) + period) % period), seed);
  };
  // The slope is zero at 0 and 1, so neighbouring cells meet without a visible crease.
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  double sx = smooth(fx), sy = smooth(fy);
  return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy;
}

// Writes a cloth-like grain over the whole canvas: fine fibres plus soft
// periodic mottling around the base colour.
void Grain(Canvas &c, uint32_t base, double fine, double soft, uint32_t seed) {
  // Overwrites the whole canvas with opaque pixels, so it has to run before anything else is
  // drawn. The canvas must be at least 16 wide, or the period w / 16 becomes 0.
  cairo_surface_t *s = c.surface();
  // Cairo may still hold drawing back; flush before touching the pixels directly, and mark the
  // surface dirty afterwards so that cairo sees the change.
  cairo_surface_flush(s);
  unsigned char *data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const int w = c.width(), h = c.height();
  for (int y = 0; y < h; ++y) {
    // The stride counts bytes and may exceed w * 4, so each row is found from it.
    auto row = reinterpret_cast<uint32_t *>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      // n is a relative change of brightness. With fine and soft both 0.12 it stays within 0.06 +
      // 0.06 + 0.03 = 0.15, so a green of 122 ends between about 104 and 140. Both periods come
      // from the width, so the noise joins top to bottom on square tiles.
      double n = (Unit(uint32_t(x), uint32_t(y), seed) - 0.5) * fine +
                 (PeriodicNoise(x / 16.0, y / 16.0, w / 16, seed + 1) - 0.5) * soft +
                 (PeriodicNoise(x / 4.0, y / 4.0, w / 4, seed + 2) - 0.5) * soft * 0.5;
      uint32_t px = 0xFF000000;
      for (int shift = 16; shift >= 0; shift -= 8) {
        // The same factor on all three channels changes the brightness and, short of clamping,
        // keeps the hue.
        double v = ((base >> shift) & 255) * (1 + n);
        px |= uint32_t(std::clamp(v, 0.0, 255.0)) << shift;
      }
      row[x] = px;
    }
  }
  cairo_surface_mark_dirty(s);
}

// Adds a faint noise so that smooth skies keep no bands once reduced to
// 256 colours.
void Dither(Canvas &c, double amplitude) {
  cairo_surface_t *s = c.surface();
  cairo_surface_flush(s);
  unsigned char *data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < c.height(); ++y) {
    auto row = reinterpret_cast<uint32_t *>(data + size_t(y) * stride);
    for (int x = 0; x < c.width(); ++x) {
      // Runs from -amplitude to +amplitude in colour steps, whatever the pixel's brightness, and
      // is shared by the three channels. The fixed seed repeats the same pattern on each run.
      double n = (Unit(uint32_t(x), uint32_t(y), 99) - 0.5) * 2 * amplitude;
      uint32_t px = row[x] & 0xFF000000;
      for (int shift = 16; shift >= 0; shift -= 8)
        px |= uint32_t(std::clamp(((row[x] >> shift) & 255) + n, 0.0, 255.0)) << shift;
      row[x] = px;
    }
  }
  cairo_surface_mark_dirty(s);
}

// Draws a motif at (x, y) and again wherever it wraps across a tile edge.
template <typename F>
void Wrapped(double x, double y, double w, double h, F draw) {
  // Nine copies, one tile apart; the surface clips what falls outside. A motif centred at x = 126
  // on a 128 tile also appears at -2, which supplies the half cut off at the right edge. The draw
  // function must paint the same motif each time.
  for (double dx : {-w, 0.0, w})
    for (double dy : {-h, 0.0, h}) draw(x + dx, y + dy);
}

void SuitTile(Canvas &c, uint32_t base, int suitA, int suitB, uint32_t inkA, uint32_t inkB, uint32_t seed) {
  // Grain replaces all pixels, so the symbols come after it.
  Grain(c, base, 0.10, 0.10, seed);
  cairo_t *cr = c.cr();
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) {
      // Odd rows move half a step: centres lie at 8, 40, 72, 104 and then at 24, 56, 88, 120. On
      // the 240 x 180 pictures the copies that Wrapped adds at +128 carry the pattern to 256 both
      // ways and so cover the canvas.
      double x = col * 32 + (r % 2 ? 16 : 0) + 8, y = r * 32 + 16;
      // A chequerboard of the two suits; with four rows and columns, an even number, it continues
      // unbroken across the tile edges.
      bool first = (r + col) % 2 == 0;
      Wrapped(x, y, kTile, kTile, [&](double px, double py) {
        Saved s(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, first ? -0.25 : 0.25);
        DrawSuit(cr, first ? suitA : suitB, 0, 0, 14, first ? inkA : inkB);
      });
    }
}

// face indexes kPips directly and must be 0 to 6. The shadow offset is applied after the rotation,
// so it turns with the die.
void Die(cairo_t *cr, double cx, double cy, double size, double angle, int face) {
  Saved s(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  RoundRect(cr, -size / 2 + 4, -size / 2 + 6, size, size, size * 0.18);
  SetColor(cr, 0x000000, 0.35);
  cairo_fill(cr);
  RoundRect(cr, -size / 2, -size / 2, size, size, size * 0.18);
  FillVertical(cr, -size / 2, size / 2, 0xFFFFFF, 0xE3E6EA);
  // The path is built again because FillVertical consumed it.
  RoundRect(cr, -size / 2, -size / 2, size, size, size * 0.18);
  SetColor(cr, 0x22262B);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Column and row of each pip on a 3 x 3 grid; subtracting 1 below centres the grid on the die.
  // For size 78 the step is 21.84, so pip {2, 0} lies 21.84 right of and above the centre.
  static const int kPips[7][6][2] = {{},
                                     {{1, 1}},
                                     {{0, 0}, {2, 2}},
                                     {{0, 0}, {1, 1}, {2, 2}},
                                     {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
                                     {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
                                     {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}};
  const double step = size * 0.28;
  SetColor(cr, face == 1 ? 0xC8102E : 0x22262B);
  for (int i = 0; i < face; ++i) {
    cairo_arc(cr, (kPips[face][i][0] - 1) * step, (kPips[face][i][1] - 1) * step, size * (face == 1 ? 0.13 : 0.09),
              0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void Clouds(cairo_t *cr, double w, double h, uint32_t seed) {
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, 0, h, 0x2F6FBF, 0xB5DAF6);
  const int clusters = 7;
  for (int i = 0; i < clusters; ++i) {
    // Each cluster stays in the middle half of its own seventh of the width, so clusters spread
    // out instead of bunching: at width 640 the first centre falls between about 23 and 69.
    double cx = w * (i + 0.25 + 0.5 * Unit(i, 1, seed)) / clusters, cy = h * (0.15 + 0.55 * Unit(i, 2, seed));
    // Sizes are set for a width of 640 and shrink with it; at 240 the base factor is 0.375.
    double scale = w / 640.0 * (0.6 + 0.7 * Unit(i, 3, seed));
    for (int p = 0; p < 9; ++p) {
      // The second argument picks separate random numbers: 10 to 18, 30 to 38 and 50 to 58 overlap
      // neither each other nor the 1 to 3 used above.
      double px = cx + (Unit(i, 10 + p, seed) - 0.5) * 150 * scale;
      double py = cy + (Unit(i, 30 + p, seed) - 0.6) * 40 * scale;
      double r = (24 + 26 * Unit(i, 50 + p, seed)) * scale;
      // The inner circle sits higher than the outer one, which lights the puff from above, and the
      // last stop is fully transparent so that puffs merge without hard rims.
      cairo_pattern_t *g = cairo_pattern_create_radial(px, py - r * 0.3, r * 0.1, px, py, r);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
      cairo_pattern_add_color_stop_rgba(g, 0.6, 0.97, 0.98, 1, 0.75);
      cairo_pattern_add_color_stop_rgba(g, 1, 0.9, 0.94, 1, 0);
      cairo_set_source(cr, g);
      cairo_arc(cr, px, py, r, 0, 2 * M_PI);
      cairo_fill(cr);
      // The context holds its own reference while the pattern is its source, so ours is dropped
      // here.
      cairo_pattern_destroy(g);
    }
  }
}

}  // namespace

void AddBackgroundJobs(std::vector<Job> &jobs) {
  jobs.push_back({"bg-felt.xpm", kTile, kTile, false, [](Canvas &c) { Grain(c, 0x2C7A49, 0.12, 0.12, 37); }});
  jobs.push_back({"bg-clubs-spades.xpm", kTile, kTile, false,
                  [](Canvas &c) { SuitTile(c, 0x1E5A3C, 2, 1, 0x194B32, 0x245F41, 5); }});
  jobs.push_back({"bg-granite.xpm", kTile, kTile, false, [](Canvas &c) {
                    Grain(c, 0x6F747B, 0.22, 0.18, 11);
                    cairo_t *cr = c.cr();
                    for (int i = 0; i < 260; ++i) {
                      double x = Unit(i, 1, 3) * kTile, y = Unit(i, 2, 3) * kTile, r = 0.6 + 1.8 * Unit(i, 3, 3);
                      // About 55 % of the specks are dark, 0.45 * 0.7 = 31.5 % light grey and the
                      // remaining 13.5 % tan.
                      uint32_t ink = Unit(i, 4, 3) < 0.55 ? 0x3A3D42 : (Unit(i, 5, 3) < 0.7 ? 0xB9BDC2 : 0xD9C7A8);
                      Wrapped(x, y, kTile, kTile, [&](double px, double py) {
                        cairo_arc(cr, px, py, r, 0, 2 * M_PI);
                        SetColor(cr, ink, 0.85);
                        cairo_fill(cr);
                      });
                    }
                  }});
  jobs.push_back({"bg-hearts-diamonds.xpm", kTile, kTile, false,
                  [](Canvas &c) { SuitTile(c, 0x761B2A, 4, 3, 0x641522, 0x86253A, 23); }});
  jobs.push_back({"bg-azure-tiles.xpm", kTile, kTile, false, [](Canvas &c) {
                    Grain(c, 0x1C4B84, 0.06, 0.08, 71);
                    cairo_t *cr = c.cr();
                    // Eight-pointed stars on a 64-pixel lattice, joined by bands.
                    for (int r = 0; r < 2; ++r)
                      for (int col = 0; col < 2; ++col) {
                        double cx = 32 + col * 64, cy = 32 + r * 64;
                        Wrapped(cx, cy, kTile, kTile, [&](double x, double y) {
                          // Two squares, the second turned by 45 degrees, form the eight points.
                          // Their corners reach 15 * sqrt(2), about 21 pixels, from the centre.
                          for (int k = 0; k < 2; ++k) {
                            Saved s(cr);
                            cairo_translate(cr, x, y);
                            cairo_rotate(cr, k * M_PI / 4);
                            cairo_rectangle(cr, -15, -15, 30, 30);
                            SetColor(cr, 0x2E6CB3);
                            cairo_fill_preserve(cr);
                            SetColor(cr, 0x8FC3F0);
                            cairo_set_line_width(cr, 2);
                            cairo_stroke(cr);
                          }
                          cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
                          SetColor(cr, 0xE9C46A);
                          cairo_fill(cr);
                        });
                      }
                    SetColor(cr, 0x8FC3F0, 0.6);
                    cairo_set_line_width(cr, 1.5);
                    // The lines at 0 and 128 each lose half their width to the edge and make one
                    // full line when tiles meet. A single stroke for all of them keeps the 0.6
                    // alpha from doubling at the crossings.
                    for (double d = 0; d <= kTile; d += 64) {
                      cairo_move_to(cr, d, 0);
                      cairo_line_to(cr, d, kTile);
                      cairo_move_to(cr, 0, d);
                      cairo_line_to(cr, kTile, d);
                    }
                    cairo_stroke(cr);
                  }});
  jobs.push_back({"bg-clouds.xpm", 640, 400, false, [](Canvas &c) {
                    Clouds(c.cr(), 640, 400, 4);
                    // Comes after the clouds because it alters pixels already drawn.
                    Dither(c, 3);
                  }});

  // The chooser shows these 64 x 64 as swatches and 240 x 180 as the preview.
  const int w = 240, h = 180;
  // The painters repeat 240 and 180 as literals, so a change of w or h has to be made there too.
  jobs.push_back({"gradientdice.xpm", w, h, false, [](Canvas &c) {
                    cairo_t *cr = c.cr();
                    cairo_rectangle(cr, 0, 0, 240, 180);
                    FillVertical(cr, 0, 180, 0x5B2A86, 0xF28C28);
                    Die(cr, 95, 95, 78, -0.25, 5);
                    Die(cr, 168, 80, 56, 0.3, 3);
                  }});
  jobs.push_back({"patterndice.xpm", w, h, false, [](Canvas &c) {
                    SuitTile(c, 0x1E5A3C, 2, 1, 0x174a30, 0x2A6B49, 5);
                    cairo_t *cr = c.cr();
                    Die(cr, 95, 95, 78, -0.25, 6);
                    Die(cr, 168, 80, 56, 0.3, 2);
                  }});
  jobs.push_back({"picturedice.xpm", w, h, false, [](Canvas &c) {
                    cairo_t *cr = c.cr();
                    Clouds(cr, 240, 180, 9);
                    Die(cr, 95, 95, 78, -0.25, 4);
                    Die(cr, 168, 80, 56, 0.3, 1);
                  }});
  jobs.push_back({"allbackgroundsdice.xpm", w, h, false, [](Canvas &c) {
                    cairo_t *cr = c.cr();
                    SuitTile(c, 0x761B2A, 4, 3, 0x641522, 0x86253A, 23);
                    {
                      Saved s(cr);
                      cairo_rectangle(cr, 0, 0, 80, 180);
                      FillVertical(cr, 0, 180, 0x5B2A86, 0xF28C28);
                    }
                    {
                      Saved s(cr);
                      cairo_rectangle(cr, 160, 0, 80, 180);
                      // Clouds paints all 240 x 180, and the clip lets through just the right
                      // third. The end of the scope lifts it, so the dice can lie across the
                      // borders between the thirds.
                      cairo_clip(cr);
                      Clouds(cr, 240, 180, 9);
                    }
                    Die(cr, 82, 98, 70, -0.25, 6);
                    Die(cr, 150, 92, 70, 0.2, 6);
                  }});
}

}  // namespace art
