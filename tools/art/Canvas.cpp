/*
 * Implements the shapes, suit symbols and text that the picture painters share, in cairo user
 * coordinates, so a caller's transform applies to them. Text is first turned into a Pango layout
 * by MakeLayout, which is then measured, placed and shown; the two functions that draw text
 * directly also pass it through CheckInside. BeginPicture must run on the drawing thread before
 * its text, since faults are filed under the name it sets. Faults from all threads gather in one
 * locked list, which LayoutFaults copies out.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include <cstdio>

#include "Art.h"

namespace art {

// The surface is declared before the context in the class, and members are initialised in that
// order, so cairo_create receives a finished surface. A new ARGB32 surface starts fully
// transparent.
Canvas::Canvas(int width, int height)
    : fWidth(width),
      fHeight(height),
      fSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      fCr(cairo_create(fSurface)) {}

// The context holds its own reference to the surface, so the pixels are freed once both are
// released.
Canvas::~Canvas() {
  cairo_destroy(fCr);
  cairo_surface_destroy(fSurface);
}

void SetColor(cairo_t *cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                        alpha);
}

// Blends each channel separately and rounds: 0x00 and 0xFF at t = 0.5 give 128. t must stay within
// 0 to 1, or a channel could spill into its neighbours. The top byte of the result is 0.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    double ca = (a >> shift) & 255, cb = (b >> shift) & 255;
    out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

void RoundRect(cairo_t *cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side: w = 10, h = 40, r = 8 gives 5, so the ends become
  // half circles instead of arcs that cross.
  r = std::min({r, w / 2, h / 2});
  // Without this, cairo would draw a line from an existing current point to the first arc. Between
  // the arcs that same behaviour supplies the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void FillRoundRect(cairo_t *cr, double x, double y, double w, double h, double r, uint32_t rgb) {
  RoundRect(cr, x, y, w, h, r);
  SetColor(cr, rgb);
  cairo_fill(cr);
}

// Above y0 and below y1 the end colours continue. The fill clears the path and leaves the gradient
// as the source, so a caller who also wants an outline must build the path again.
void FillVertical(cairo_t *cr, double y0, double y1, uint32_t top, uint32_t bottom) {
  cairo_pattern_t *p = cairo_pattern_create_linear(0, y0, 0, y1);
  auto stop = [p](double at, uint32_t c) {
    cairo_pattern_add_color_stop_rgb(p, at, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                     (c & 255) / 255.0);
  };
  stop(0, top);
  stop(1, bottom);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

uint32_t SuitColor(int suit) { return suit >= 3 ? kRed : kBlack; }

// Suit outlines in a unit box centred on the origin, one unit tall.
static void HeartUnit(cairo_t *cr) {
  // Starts at the notch between the lobes. The control points go up to -0.56, but the curve itself
  // peaks near -0.45.
  cairo_move_to(cr, 0, -0.26);
  cairo_curve_to(cr, -0.04, -0.5, -0.52, -0.56, -0.52, -0.16);
  cairo_curve_to(cr, -0.52, 0.1, -0.2, 0.26, 0, 0.5);
  cairo_curve_to(cr, 0.2, 0.26, 0.52, 0.1, 0.52, -0.16);
  cairo_curve_to(cr, 0.52, -0.56, 0.04, -0.5, 0, -0.26);
  cairo_close_path(cr);
}

static void SpadeUnit(cairo_t *cr) {
  // From the tip down the left lobe to the stem at (-0.05, 0.24), along the foot at 0.5 and back
  // up in mirror image. A change on one side needs its counterpart on the other.
  cairo_move_to(cr, 0, -0.5);
  cairo_curve_to(cr, -0.2, -0.24, -0.52, -0.1, -0.52, 0.14);
  cairo_curve_to(cr, -0.52, 0.42, -0.16, 0.44, -0.05, 0.24);
  cairo_curve_to(cr, -0.07, 0.36, -0.12, 0.44, -0.2, 0.5);
  cairo_line_to(cr, 0.2, 0.5);
  cairo_curve_to(cr, 0.12, 0.44, 0.07, 0.36, 0.05, 0.24);
  cairo_curve_to(cr, 0.16, 0.44, 0.52, 0.42, 0.52, 0.14);
  cairo_curve_to(cr, 0.52, -0.1, 0.2, -0.24, 0, -0.5);
  cairo_close_path(cr);
}

static void ClubUnit(cairo_t *cr) {
  const double r = 0.225;
  // A new sub-path before each circle keeps cairo from joining it to the previous one with a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, -0.26, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, -0.26, 0.1, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.26, 0.1, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.12, -0.08);
  cairo_line_to(cr, 0.12, -0.08);
  cairo_line_to(cr, 0.12, 0.14);
  cairo_line_to(cr, -0.12, 0.14);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.05, 0.1);
  cairo_curve_to(cr, -0.06, 0.3, -0.12, 0.42, -0.21, 0.5);
  cairo_line_to(cr, 0.21, 0.5);
  cairo_curve_to(cr, 0.12, 0.42, 0.06, 0.3, 0.05, 0.1);
  cairo_close_path(cr);
}

static void DiamondUnit(cairo_t *cr) {
  // Just 0.8 wide for a height of 1, with sides bowed slightly inwards: size 14 gives a symbol
  // 11.2 wide.
  cairo_move_to(cr, 0, -0.5);
  cairo_curve_to(cr, 0.12, -0.3, 0.26, -0.14, 0.4, 0);
  cairo_curve_to(cr, 0.26, 0.14, 0.12, 0.3, 0, 0.5);
  cairo_curve_to(cr, -0.12, 0.3, -0.26, 0.14, -0.4, 0);
  cairo_curve_to(cr, -0.26, -0.14, -0.12, -0.3, 0, -0.5);
  cairo_close_path(cr);
}

// Adds to the current path without clearing or painting it. size must not be 0, since that scale
// cannot be inverted and puts the context into an error state.
void SuitPath(cairo_t *cr, int suit, double cx, double cy, double size) {
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size, size);
  switch (suit) {
    case 1: SpadeUnit(cr); break;
    case 2: ClubUnit(cr); break;
    case 3: DiamondUnit(cr); break;
    // Any number other than 1 to 3 gives a heart.
    default: HeartUnit(cr); break;
  }
  // The path keeps its shape when the matrix is put back, and a later stroke then has its normal
  // line width rather than one multiplied by size.
  cairo_set_matrix(cr, &saved);
}

void DrawSuit(cairo_t *cr, int suit, double cx, double cy, double size, uint32_t rgb) {
  Saved s(cr);
  // Under the even-odd rule, the places where the club's circles overlap its middle block would be
  // cut out.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Saved does not cover the path, so a leftover one would be filled along with the symbol.
  cairo_new_path(cr);
  SuitPath(cr, suit, cx, cy, size);
  SetColor(cr, rgb);
  cairo_fill(cr);
}

namespace {
// Pango layouts are reference-counted GObjects; this gives up the one reference that MakeLayout
// obtained.
struct LayoutDeleter {
  void operator()(PangoLayout *l) const { g_object_unref(l); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

Layout MakeLayout(cairo_t *cr, const std::string &text, const TextStyle &style) {
  Layout layout(pango_cairo_create_layout(cr));
  PangoFontDescription *desc = pango_font_description_from_string(style.font.c_str());
  // Pango counts in units of 1/1024, so 12 px becomes 12288. An absolute size ignores the font
  // resolution and replaces a size given in the font string.
  pango_font_description_set_absolute_size(desc, style.px * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), desc);
  // The layout has made its own copy of the description.
  pango_font_description_free(desc);
  // With no wrap width, the alignment just arranges the lines of the text relative to each other.
  if (style.width > 0) {
    pango_layout_set_width(layout.get(), style.width * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
  }
  pango_layout_set_alignment(layout.get(), style.align);
  if (style.lineSpacing != 0) pango_layout_set_spacing(layout.get(), int(style.lineSpacing * PANGO_SCALE));
  // In markup mode a literal & or < in the text has to be escaped.
  if (style.markup)
    pango_layout_set_markup(layout.get(), text.c_str(), -1);
  else
    pango_layout_set_text(layout.get(), text.c_str(), -1);
  return layout;
}
}  // namespace

namespace {
// One name per thread, so pictures can be painted in parallel; just the list of faults is shared
// and needs the lock.
thread_local std::string tPicture;
std::mutex sFaultsLock;
std::vector<std::string> sFaults;

// The ink of a layout about to be shown at the current point, against the
// panel (the whole surface when empty), both in device pixels; half a pixel
// of antialiasing is allowed.
void CheckInside(cairo_t *cr, PangoLayout *layout, const std::string &text, const Panel &panel) {
  double x, y;
  // The current point is the layout's top-left, so callers must move there first.
  cairo_get_current_point(cr, &x, &y);
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  // Text without ink, such as spaces, cannot run past anything.
  if (ink.width <= 0 || ink.height <= 0) return;
  // Under a rotation two corners are not enough, so all four are transformed and the box around
  // them is taken: a 100 x 20 box turned by 90 degrees becomes 20 x 100.
  auto device = [cr](double ux0, double uy0, double ux1, double uy1) {
    double xs[2] = {ux0, ux1}, ys[2] = {uy0, uy1};
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (double ux : xs)
      for (double uy : ys) {
        double dx = ux, dy = uy;
        cairo_user_to_device(cr, &dx, &dy);
        left = std::min(left, dx), right = std::max(right, dx);
        top = std::min(top, dy), bottom = std::max(bottom, dy);
      }
    return Panel{left, top, right - left, bottom - top};
  };
  const Panel drawn = device(x + ink.x, y + ink.y, x + ink.x + ink.width, y + ink.y + ink.height);
  Panel room;
  if (panel.width > 0 && panel.height > 0) {
    room = device(panel.x, panel.y, panel.x + panel.width, panel.y + panel.height);
  } else {
    cairo_surface_t *target = cairo_get_target(cr);
    room = {0, 0, double(cairo_image_surface_get_width(target)), double(cairo_image_surface_get_height(target))};
  }
  constexpr double kSlack = 0.5;
  // With a right edge at 200, ink ending at 200.5 passes and ink ending at 201 is reported.
  if (drawn.x >= room.x - kSlack && drawn.y >= room.y - kSlack &&
      drawn.x + drawn.width <= room.x + room.width + kSlack &&
      drawn.y + drawn.height <= room.y + room.height + kSlack)
    return;
  std::string start = text.substr(0, 40);
  // Line breaks become spaces so that each report stays on one line.
  for (char &ch : start)
    if (ch == '\n') ch = ' ';
  char where[200];
  std::snprintf(where, sizeof where, " (ink %.0f,%.0f to %.0f,%.0f; panel %.0f,%.0f to %.0f,%.0f)", drawn.x, drawn.y,
                drawn.x + drawn.width, drawn.y + drawn.height, room.x, room.y, room.x + room.width,
                room.y + room.height);
  std::lock_guard lock(sFaultsLock);
  sFaults.push_back(tPicture + ": \"" + start + (text.size() > 40 ? "..." : "") + "\" runs past its panel" + where);
}
}  // namespace

void BeginPicture(const std::string &file) { tPicture = file; }

std::vector<std::string> LayoutFaults() {
  // The copy is made under the lock, so the caller can read it while other threads add faults.
  std::lock_guard lock(sFaultsLock);
  return sFaults;
}

Extent MeasureText(cairo_t *cr, const std::string &text, const TextStyle &style) {
  Layout layout = MakeLayout(cr, text, style);
  PangoRectangle logical;
  // The logical box includes line height and spacing around the ink, which suits stacking blocks
  // of text.
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  return {double(logical.width), double(logical.height)};
}

Extent MeasureInk(cairo_t *cr, const std::string &text, const TextStyle &style) {
  Layout layout = MakeLayout(cr, text, style);
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout.get(), &ink, nullptr);
  return {double(ink.width), double(ink.height)};
}

Extent DrawText(cairo_t *cr, const std::string &text, double x, double y, const TextStyle &style,
                const Panel &panel) {
  Layout layout = MakeLayout(cr, text, style);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  Saved s(cr);
  SetColor(cr, style.color);
  // Must come before CheckInside, which reads this point.
  cairo_move_to(cr, x, y);
  CheckInside(cr, layout.get(), text, panel);
  pango_cairo_show_layout(cr, layout.get());
  cairo_new_path(cr);  // leave no current point for the caller's next shape
  return {double(logical.width), double(logical.height)};
}

TextStyle FitText(cairo_t *cr, const std::string &text, TextStyle style, double maxWidth, double maxHeight) {
  // Goes down in half-pixel steps and stops at 4 or just below, so the result may still be too big
  // for the room. A style that starts at 4 or less comes back unchanged. If style.width is set,
  // the text wraps again at each size.
  while (style.px > 4) {
    Extent e = MeasureText(cr, text, style);
    if (e.width <= maxWidth && e.height <= maxHeight) break;
    style.px -= 0.5;
  }
  return style;
}

static void PlaceCentred(cairo_t *cr, PangoLayout *layout, double cx, double cy) {
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  // The ink starts at an offset from the layout's origin, which is subtracted. With cx = 50, ink.x
  // = 2 and width 20 the origin goes to 38, and the ink spans 40 to 60.
  cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
}

void DrawTextCentred(cairo_t *cr, const std::string &text, double cx, double cy, const TextStyle &style,
                     const Panel &panel) {
  Layout layout = MakeLayout(cr, text, style);
  Saved s(cr);
  PlaceCentred(cr, layout.get(), cx, cy);
  CheckInside(cr, layout.get(), text, panel);
  SetColor(cr, style.color);
  pango_cairo_show_layout(cr, layout.get());
  cairo_new_path(cr);
}

// Leaves the path in place for the caller to fill or stroke, so style.color has no effect, and the
// text is not checked against a panel.
void TextPathCentred(cairo_t *cr, const std::string &text, double cx, double cy, const TextStyle &style) {
  Layout layout = MakeLayout(cr, text, style);
  PlaceCentred(cr, layout.get(), cx, cy);
  pango_cairo_layout_path(cr, layout.get());
}

}  // namespace art
