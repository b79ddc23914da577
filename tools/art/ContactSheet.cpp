// Developer tool: lays every XPM of a pixmaps directory onto one PNG, and
// adds the face sheets and backs shrunk to the table's card sizes with the
// program's own nearest-neighbour copy, so the whole set can be judged at once.
#include <X11/xpm.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SheetLabel.h"

namespace {

struct Image {
  std::string name;
  int width = 0, height = 0;
  bool masked = false;
  cairo_surface_t *surface = nullptr;
};

cairo_surface_t *Load(const std::string &path, int &w, int &h, bool &masked) {
  XpmImage xpm;
  if (XpmReadFileToXpmImage(const_cast<char *>(path.c_str()), &xpm, nullptr) != XpmSuccess) return nullptr;
  std::vector<uint32_t> colours(xpm.ncolors);
  masked = false;
  for (unsigned i = 0; i < xpm.ncolors; ++i) {
    const char *c = xpm.colorTable[i].c_color;
    unsigned v = 0;
    if (c && c[0] == '#' && std::sscanf(c + 1, "%6x", &v) == 1)
      colours[i] = 0xFF000000u | v;
    else
      colours[i] = 0, masked = true;
  }
  w = int(xpm.width);
  h = int(xpm.height);
  cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char *data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t *>(data + size_t(y) * stride)[x] = colours[xpm.data[size_t(y) * w + x]];
  cairo_surface_mark_dirty(s);
  XpmFreeXpmImage(&xpm);
  return s;
}

// The program's scaled copy: nearest neighbour with integer error terms.
cairo_surface_t *Stretch(cairo_surface_t *src, int dw, int dh) {
  const int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
  const int ss = cairo_image_surface_get_stride(src);
  const unsigned char *sd = cairo_image_surface_get_data(src);
  cairo_surface_t *dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh);
  unsigned char *dd = cairo_image_surface_get_data(dst);
  const int ds = cairo_image_surface_get_stride(dst);
  int ev = sh - dh, sy = 0;
  for (int y = 0; y < dh; ++y) {
    int eh = sw - dw, sx = 0;
    auto srow = reinterpret_cast<const uint32_t *>(sd + size_t(sy) * ss);
    auto drow = reinterpret_cast<uint32_t *>(dd + size_t(y) * ds);
    for (int x = 0; x < dw; ++x) {
      drow[x] = srow[std::min(sx, sw - 1)];
      while (eh >= 0) eh -= dw, ++sx;
      eh += sw;
    }
    while (ev >= 0) ev -= dh, ++sy;
    ev += sh;
    sy = std::min(sy, sh - 1);
  }
  cairo_surface_mark_dirty(dst);
  return dst;
}

void Checker(cairo_t *cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * 8 < h; ++j)
    for (int i = 0; i * 8 < w; ++i) {
      double v = (i + j) % 2 ? 0.82 : 0.94;
      cairo_set_source_rgb(cr, v, v, v);
      cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

// Cards of a shrunk sheet as the table shows them: on felt, cut to the
// rounded card shape and framed in black.
cairo_surface_t *TableCards(cairo_surface_t *sheet, int cols, int rows, int cw, int ch) {
  const int gap = 6, w = cols * (cw + gap) + gap, h = rows * (ch + gap) + gap;
  cairo_surface_t *out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t *cr = cairo_create(out);
  cairo_set_source_rgb(cr, 0.17, 0.48, 0.29);
  cairo_paint(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      double x = gap + c * (cw + gap), y = gap + r * (ch + gap);
      auto path = [&] {
        const double k = 8, L = x, T = y, R = x + cw, B = y + ch;
        cairo_new_path(cr);
        cairo_move_to(cr, L + k / 2, T);
        cairo_line_to(cr, R - k / 2, T);
        cairo_curve_to(cr, R, T, R, T, R, T + k / 2);
        cairo_line_to(cr, R, B - k / 2);
        cairo_curve_to(cr, R, B, R, B, R - k / 2, B);
        cairo_line_to(cr, L + k / 2, B);
        cairo_curve_to(cr, L, B, L, B, L, B - k / 2);
        cairo_line_to(cr, L, T + k / 2);
        cairo_curve_to(cr, L, T, L, T, L + k / 2, T);
        cairo_close_path(cr);
      };
      cairo_save(cr);
      path();
      cairo_clip(cr);
      cairo_set_source_surface(cr, sheet, x - c * cw, y - r * ch);
      cairo_paint(cr);
      cairo_restore(cr);
      path();
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  cairo_destroy(cr);
  return out;
}

cairo_surface_t *Zoom(cairo_surface_t *s, int factor) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  return Stretch(s, w * factor, h * factor);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PIXMAP-DIRECTORY OUTPUT.png\n", argv[0]);
    return 2;
  }
  std::vector<Image> images;
  for (const auto &entry : std::filesystem::directory_iterator(argv[1])) {
    if (entry.path().extension() != ".xpm") continue;
    Image img;
    img.name = entry.path().filename().string();
    img.surface = Load(entry.path().string(), img.width, img.height, img.masked);
    if (!img.surface) {
      std::fprintf(stderr, "cannot read %s\n", entry.path().c_str());
      return 1;
    }
    images.push_back(img);
  }
  std::sort(images.begin(), images.end(), [](const Image &a, const Image &b) { return a.name < b.name; });

  // Extra panels: the shrunk face sheets and backs at the smallest card sizes.
  std::vector<Image> panels;
  for (const Image &img : images) {
    bool faces = img.name.rfind("faces", 0) == 0, back = img.name.rfind("back-", 0) == 0;
    if (!faces && !back) continue;
    for (auto [cw, ch] : {std::pair{38, 53}, std::pair{48, 68}}) {
      if (back && cw != 38) continue;
      int cols = faces ? 13 : 1, rows = faces ? 4 : 1;
      cairo_surface_t *small = Stretch(img.surface, cols * cw, rows * ch);
      cairo_surface_t *table = TableCards(small, cols, rows, cw, ch);
      cairo_surface_destroy(small);
      Image p;
      p.name = img.name + " at " + std::to_string(cw) + "x" + std::to_string(ch) + (faces ? ", 2x zoom" : ", 2x");
      p.surface = Zoom(table, 2);
      cairo_surface_destroy(table);
      p.width = cairo_image_surface_get_width(p.surface);
      p.height = cairo_image_surface_get_height(p.surface);
      panels.push_back(p);
    }
  }
  // Panels first, then the backs' panels would scatter: keep faces panels on top.
  std::stable_partition(panels.begin(), panels.end(), [](const Image &p) { return p.name.rfind("faces", 0) == 0; });
  std::vector<Image> all = panels;
  all.insert(all.end(), images.begin(), images.end());

  // Flow layout.
  const int sheetW = 1500, pad = 10, labelH = 16;
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = pad, y = pad, rowH = 0;
  auto labelOf = [&](size_t i) {
    const Image &img = all[i];
    return i >= panels.size() ? img.name + " " + std::to_string(img.width) + "x" + std::to_string(img.height)
                              : img.name;
  };
  for (size_t i = 0; i < all.size(); ++i) {
    const Image &img = all[i];
    int w = std::max(img.width, int(labelOf(i).size() * 6));
    if (x + w + pad > sheetW && x > pad) x = pad, y += rowH + labelH + pad, rowH = 0;
    places.push_back({x, y});
    x += w + pad;
    rowH = std::max(rowH, img.height);
  }
  const int sheetH = y + rowH + labelH + pad;
  cairo_surface_t *sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetW, sheetH);
  cairo_t *cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (size_t i = 0; i < all.size(); ++i) {
    const Image &img = all[i];
    if (img.masked) Checker(cr, places[i].x, places[i].y, img.width, img.height);
    cairo_set_source_surface(cr, img.surface, places[i].x, places[i].y);
    cairo_paint(cr);
    SheetLabel(cr, labelOf(i), places[i].x, places[i].y + img.height + 1, 10);
    cairo_surface_destroy(img.surface);
  }
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(sheet, argv[2]);
  cairo_surface_destroy(sheet);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
