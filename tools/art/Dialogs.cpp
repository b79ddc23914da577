// Pictures of the dialogs: the mascot in its moods, the splash, phrase
// ribbons, game titles, headings, the hand pictures and the hint pictures.
#include <cctype>
#include <cmath>

#include "Art.h"

namespace art {

namespace {

// Draws the dialog pictures with cairo and queues them as jobs for a caller to run. AddDialogJobs,
// at the end, pairs a file name, a size and a flag with a function that paints one Canvas; the
// functions are stored there, not called. The painters share no state beyond constants, and they
// work from back to front, so the order of their steps decides what covers what. DrawHeading and
// GameSlug lie outside the unnamed namespaces because the help pages use them too.
constexpr uint32_t kOutline = 0x1E2430;

// DrawMascot takes the mood as a plain int. A value outside this list falls through to hanging
// arms, open eyes, no brows, the default smile and no extras.
enum Mood { kPlain, kCrying, kSad, kWondering, kHappy, kThrilled, kSly, kStern };

// Strokes a limb from the first point to the second and puts a white hand on the far end. A handR
// of 0 leaves the hand off, as for legs and for an upper arm that a forearm continues. The round
// cap stays set in the context afterwards.
void Limb(cairo_t *cr, double x0, double y0, double x1, double y1, double handR) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  if (handR > 0) {
    // The stroke above emptied the path, so cairo_arc has no current point from which to draw a
    // joining line.
    cairo_arc(cr, x1, y1, handR, 0, 2 * M_PI);
    SetColor(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

void Sparkle(cairo_t *cr, double x, double y, double r, uint32_t rgb) {
  cairo_move_to(cr, x, y - r);
  cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
  cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
  cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
  cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
  cairo_close_path(cr);
  SetColor(cr, rgb);
  cairo_fill_preserve(cr);
  SetColor(cr, Mix(rgb, 0x000000, 0.45));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Draws a tear whose y is neither its tip nor its middle: the tip is 1.8 r above y and the bottom
// 1.2 r below. For r = 3.5 that is 6.3 up and 4.2 down.
void Drop(cairo_t *cr, double x, double y, double r) {
  cairo_move_to(cr, x, y - r * 1.8);
  cairo_curve_to(cr, x + r * 0.3, y - r, x + r, y - r * 0.2, x + r, y + r * 0.2);
  // With y pointing down, angles grow clockwise, so 0 to pi runs from the right side through the
  // bottom to the left, where the next curve climbs back to the tip.
  cairo_arc(cr, x, y + r * 0.2, r, 0, M_PI);
  cairo_curve_to(cr, x - r, y - r * 0.2, x - r * 0.3, y - r, x, y - r * 1.8);
  cairo_close_path(cr);
  SetColor(cr, 0x5BB5F0);
  cairo_fill_preserve(cr);
  SetColor(cr, 0x1D5F93);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

}  // namespace

// The mascot: a cheerful playing card with arms and legs, 120 x 130 at
// scale 1, whose face and pose tell the mood.
void DrawMascot(cairo_t *cr, double x, double y, double scale, int mood) {
  Saved s(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const bool armsUp = mood == kHappy || mood == kThrilled;
  // Legs and shoes.
  Limb(cr, 50, 100, 46, 118, 0);
  Limb(cr, 70, 100, 74, 118, 0);
  for (double fx : {42.0, 78.0}) {
    cairo_save(cr);
    cairo_translate(cr, fx, 121);
    cairo_scale(cr, 1.6, 1);
    cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
    // The path is not part of the state that cairo_restore brings back, and its points were
    // already stretched when added. The shoe stays an ellipse 16 wide and 10 high, while later
    // drawing is unstretched.
    cairo_restore(cr);
    SetColor(cr, 0x2B2F3A);
    cairo_fill(cr);
  }
  // Arms behind the body.
  if (armsUp) {
    // The shoulder ends at x 34 and 86 lie 2 units inside the card, which spans 32 to 88, so the
    // body painted later hides them. The other poses start their arms at the same two x values.
    Limb(cr, 34, 52, 14, 24, 6.5);
    Limb(cr, 86, 52, 106, 24, 6.5);
  } else if (mood == kPlain) {
    Limb(cr, 34, 60, 16, 74, 6.5);
    Limb(cr, 86, 56, 104, 32, 6.5);
  } else if (mood == kWondering) {
    // Scratching its head.
    Limb(cr, 34, 60, 16, 76, 6.5);
    // The upper arm gets no hand, because the forearm below starts at its end point (100, 30). The
    // round caps of the two strokes make the elbow.
    Limb(cr, 86, 50, 100, 30, 0);
    Limb(cr, 100, 30, 90, 14, 6.5);
  } else if (mood == kSly || mood == kStern) {
    Limb(cr, 34, 60, 18, 78, 6.5);
    Limb(cr, 86, 56, 102, 30, 6.5);
  } else {
    Limb(cr, 34, 62, 22, 84, 6.5);
    Limb(cr, 86, 62, 98, 84, 6.5);
  }
  // The body: a card with a heart on it.
  RoundRect(cr, 32, 12, 56, 90, 9);
  FillVertical(cr, 12, 102, 0xFFFFFF, 0xEEF1F6);
  // The outline gets a path of its own: the shape is laid down again after FillVertical, unlike
  // the places where cairo_fill_preserve keeps it.
  RoundRect(cr, 32, 12, 56, 90, 9);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  DrawSuit(cr, 4, 60, 82, 20, kRed);
  TextStyle corner;
  corner.font = "DejaVu Sans Bold";
  corner.px = 11;
  corner.color = kRed;
  DrawTextCentred(cr, "A", 40, 22, corner);
  // Face.
  SetColor(cr, kOutline);
  // Width, cap and outline colour set here serve the eyes, brows and mouth alike. A branch that
  // changes the colour must put kOutline back before the next part of the face is stroked.
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The eyes sit 10 units either side of x = 60, the middle of the card. Brows are placed relative
  // to them, so they follow if the eyes move.
  const double ex = 50, ex2 = 70, ey = 42;
  if (mood == kSly) {
    cairo_move_to(cr, ex - 5, ey);
    cairo_line_to(cr, ex + 5, ey + 1);
    cairo_move_to(cr, ex2 - 5, ey + 1);
    cairo_line_to(cr, ex2 + 5, ey);
    cairo_stroke(cr);
  } else if (mood == kThrilled) {
    for (double cx : {ex, ex2}) {
      // The angles run from 1.1 pi to 1.9 pi through the top of the circle, giving arched eyes
      // squeezed shut with delight.
      cairo_arc(cr, cx, ey + 2, 5, M_PI * 1.1, M_PI * 1.9);
      // Stroking inside the loop empties the path. With both arcs on one path, cairo_arc would
      // join the eyes with a line.
      cairo_stroke(cr);
    }
  } else {
    for (double cx : {ex, ex2}) {
      cairo_save(cr);
      cairo_translate(cr, cx, ey);
      cairo_scale(cr, 1, 1.35);
      cairo_arc(cr, 0, 0, 4, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
    }
    SetColor(cr, 0xFFFFFF);
    cairo_arc(cr, ex + 1.3, ey - 2, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, ex2 + 1.3, ey - 2, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColor(cr, kOutline);
  }
  // Brows.
  if (mood == kStern || mood == kSly) {
    // The inner ends are lower than the outer ones, y 36 against 32, which makes a frown. The sad
    // brows below do the reverse, with 31 inside and 35 outside.
    cairo_move_to(cr, ex - 7, ey - 10);
    cairo_line_to(cr, ex + 5, ey - 6);
    cairo_move_to(cr, ex2 + 7, ey - 10);
    cairo_line_to(cr, ex2 - 5, ey - 6);
    cairo_stroke(cr);
  } else if (mood == kSad || mood == kCrying) {
    cairo_move_to(cr, ex - 6, ey - 7);
    cairo_line_to(cr, ex + 5, ey - 11);
    cairo_move_to(cr, ex2 + 6, ey - 7);
    cairo_line_to(cr, ex2 - 5, ey - 11);
    cairo_stroke(cr);
  } else if (mood == kWondering) {
    // Just the brow over the right-hand eye is drawn, which gives the quizzical look.
    cairo_move_to(cr, ex2 - 5, ey - 12);
    cairo_curve_to(cr, ex2 - 2, ey - 14, ex2 + 3, ey - 14, ex2 + 6, ey - 11);
    cairo_stroke(cr);
  }
  // Mouth.
  const double my = 58;
  switch (mood) {
    case kHappy:
    case kThrilled:
      cairo_move_to(cr, 50, my - 3);
      // Closing the path makes the flat upper lip at y 55. The control points at y 68 pull the
      // curve down by three quarters of the distance, so the open mouth reaches about y 64.75.
      cairo_curve_to(cr, 52, my + 10, 68, my + 10, 70, my - 3);
      cairo_close_path(cr);
      SetColor(cr, 0x8E1B2B);
      cairo_fill_preserve(cr);
      SetColor(cr, kOutline);
      cairo_stroke(cr);
      break;
    case kSad:
    case kCrying:
      // The arc passes through the top of its circle, so the middle of the mouth is at y 58 and
      // the corners drop to about 62.7 minus 1.4, or 61.3. The default smile uses the matching
      // angles through the bottom instead.
      cairo_arc(cr, 60, my + 8, 8, M_PI * 1.2, M_PI * 1.8);
      cairo_stroke(cr);
      break;
    case kStern:
      cairo_move_to(cr, 53, my + 1);
      cairo_line_to(cr, 67, my + 1);
      cairo_stroke(cr);
      break;
    case kSly:
      cairo_move_to(cr, 52, my);
      cairo_curve_to(cr, 58, my + 4, 64, my + 3, 69, my - 3);
      cairo_stroke(cr);
      break;
    case kWondering:
      cairo_arc(cr, 60, my, 3.5, 0, 2 * M_PI);
      cairo_stroke(cr);
      break;
    default:
      cairo_arc(cr, 60, my - 4, 8, M_PI * 0.2, M_PI * 0.8);
      cairo_stroke(cr);
      break;
  }
  // Cheeks on the cheerful faces.
  if (mood == kPlain || mood == kHappy || mood == kThrilled) {
    SetColor(cr, 0xF28CA0, 0.7);
    cairo_arc(cr, 42, 52, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 78, 52, 4, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // Extras that tell the mood at a glance.
  switch (mood) {
    case kCrying:
      // Two tears fall just outside the eyes and a third flies off beside the card. They are drawn
      // after the face so that they lie on top of it.
      Drop(cr, 44, 54, 3.5);
      Drop(cr, 77, 58, 3.5);
      Drop(cr, 24, 30, 4.5);
      break;
    case kSad:
      Drop(cr, 88, 22, 4.5);
      break;
    // The braces give q a scope of its own, so that the case labels further down do not jump over
    // its declaration.
    case kWondering: {
      // With radius 13 around x = 16 the bubble ends at x 29, clear of the card's edge at 32.
      cairo_arc(cr, 16, 18, 13, 0, 2 * M_PI);
      SetColor(cr, 0xFFFFFF);
      cairo_fill_preserve(cr);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      TextStyle q;
      q.font = "DejaVu Sans Bold";
      q.px = 18;
      q.color = 0x2F6FD6;
      DrawTextCentred(cr, "?", 16, 18, q);
      break;
    }
    case kThrilled:
      Sparkle(cr, 12, 8, 8, 0xFFC83D);
      Sparkle(cr, 106, 10, 9, 0xFFC83D);
      Sparkle(cr, 8, 50, 6, 0x7FD1FF);
      // This star's right tip reaches x 112 + 6 = 118, just inside the 120 units of the picture;
      // shifting it further out would cut it off.
      Sparkle(cr, 112, 56, 6, 0xFF8FB1);
      break;
    case kHappy:
      Sparkle(cr, 108, 8, 7, 0xFFC83D);
      break;
    case kSly:
      // A raised finger on the wagging hand.
      cairo_move_to(cr, 102, 26);
      cairo_line_to(cr, 103, 14);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, 6);
      // The same path is stroked twice, 6 wide in the outline colour and then 3 wide in white,
      // leaving a dark edge of 1.5 on each side. The white also covers the hand's outline where
      // the finger leaves it, so the two look like one piece.
      cairo_stroke_preserve(cr);
      SetColor(cr, 0xFFFFFF);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      break;
    case kStern:
      cairo_arc(cr, 104, 16, 12, 0, 2 * M_PI);
      SetColor(cr, 0xFFFFFF);
      cairo_fill_preserve(cr);
      SetColor(cr, 0xD62828);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      cairo_move_to(cr, 96, 8);
      // The bar's ends lie 8 units from the centre on both axes, about 11.3 away, so they
      // disappear into the ring of radius 12.
      cairo_line_to(cr, 112, 24);
      cairo_stroke(cr);
      break;
    default:
      break;
  }
}

namespace {

// Paints the two tails first and the face over them. At 260 x 46 the tails cover y 10 to 45 and
// the face y 2 to 38 from x 14 on, so the tails peep out at the sides and below, as if folded
// behind.
void Ribbon(Canvas &c, const std::string &text, uint32_t colour) {
  cairo_t *cr = c.cr();
  const double w = c.width(), h = c.height();
  // Only adds an outline to the path and leaves painting to the caller, so one fill below colours
  // both tails. A notch moves the middle of that end 8 units inward.
  auto band = [&](double x0, double x1, double y0, double y1, bool notchLeft, bool notchRight) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y0);
    if (notchRight) cairo_line_to(cr, x1 - 8, (y0 + y1) / 2);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x0, y1);
    if (notchLeft) cairo_line_to(cr, x0 + 8, (y0 + y1) / 2);
    cairo_close_path(cr);
  };
  band(1, 30, 10, h - 1, true, false);
  band(w - 30, w - 1, 10, h - 1, false, true);
  SetColor(cr, Mix(colour, 0x000000, 0.35));
  cairo_fill(cr);
  RoundRect(cr, 14, 2, w - 28, h - 10, 4);
  FillVertical(cr, 2, h - 8, Mix(colour, 0xFFFFFF, 0.2), colour);
  RoundRect(cr, 14, 2, w - 28, h - 10, 4);
  SetColor(cr, Mix(colour, 0x000000, 0.5));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  TextStyle t;
  t.font = "DejaVu Serif Bold";
  t.px = 20;
  t = FitText(cr, text, t, w - 44, h - 12);
  const Panel face{14, 2, w - 28, h - 10};
  t.color = Mix(colour, 0x000000, 0.6);
  // The dark copy goes down first, one unit right and down, and the white one over it. Both must
  // use the style that FitText returned, or the shadow would not match the letters.
  DrawTextCentred(cr, text, w / 2 + 1, (h - 8) / 2.0 + 3, t, face);
  t.color = 0xFFFFFF;
  DrawTextCentred(cr, text, w / 2, (h - 8) / 2.0 + 2, t, face);
}

}  // namespace

// Lays out a badge, a text and an underline from the canvas height. At 360 x 48, r is 21, the
// badge is centred at x 23, and text and line start at x 54 with 304 units of room, ending 2 short
// of the right edge.
void DrawHeading(Canvas &c, const std::string &text, uint32_t colour, const std::string &symbol) {
  cairo_t *cr = c.cr();
  const double h = c.height(), r = h / 2 - 3;
  cairo_arc(cr, r + 2, h / 2, r, 0, 2 * M_PI);
  FillVertical(cr, 0, h, Mix(colour, 0xFFFFFF, 0.25), colour);
  cairo_arc(cr, r + 2, h / 2, r, 0, 2 * M_PI);
  SetColor(cr, Mix(colour, 0x000000, 0.45));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  TextStyle icon;
  icon.font = "DejaVu Sans Bold";
  icon.px = r * 1.2;
  icon.color = 0xFFFFFF;
  DrawTextCentred(cr, symbol, r + 2, h / 2, icon);
  TextStyle t;
  t.font = "DejaVu Serif Bold";
  t.px = h * 0.62;
  t.color = Mix(colour, 0x000000, 0.35);
  t = FitText(cr, text, t, c.width() - 2 * r - 14, h);
  // DrawTextCentred wants a middle point, so a left-aligned text needs its width first. It has to
  // be measured after FitText, whose result may have another size.
  Extent e = MeasureInk(cr, text, t);
  DrawTextCentred(cr, text, 2 * r + 12 + e.width / 2, h / 2 - 2, t);
  cairo_rectangle(cr, 2 * r + 12, h - 4, c.width() - 2 * r - 14, 2);
  SetColor(cr, colour, 0.9);
  cairo_fill(cr);
}

namespace {

void GameTitle(Canvas &c, int game) {
  cairo_t *cr = c.cr();
  const double w = c.width(), h = c.height();
  const uint32_t accent = GameAccent(game);
  RoundRect(cr, 1, 1, w - 2, h - 2, 12);
  FillVertical(cr, 0, h, Mix(accent, 0xFFFFFF, 0.15), Mix(accent, 0x000000, 0.25));
  RoundRect(cr, 1, 1, w - 2, h - 2, 12);
  SetColor(cr, 0xE9C46A);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  RoundRect(cr, 5, 5, w - 10, h - 10, 9);
  SetColor(cr, 0xFFFFFF, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Suits 1 and 2 are white, 3 and 4 pink, placed so that the colours sit diagonally across the
  // title. The name is held to w - 80, which keeps 40 units free at each end for them.
  DrawSuit(cr, 1, 24, h / 2 - 8, 14, 0xFFFFFF);
  DrawSuit(cr, 4, 24, h / 2 + 9, 14, 0xFFB3B3);
  DrawSuit(cr, 3, w - 24, h / 2 - 8, 14, 0xFFB3B3);
  DrawSuit(cr, 2, w - 24, h / 2 + 9, 14, 0xFFFFFF);
  TextStyle t;
  t.font = "DejaVu Serif Bold";
  t.px = 30;
  t = FitText(cr, GameName(game), t, w - 80, h - 12);
  t.color = Mix(accent, 0x000000, 0.6);
  DrawTextCentred(cr, GameName(game), w / 2 + 1.5, h / 2 + 1.5, t);
  t.color = 0xFFFFFF;
  DrawTextCentred(cr, GameName(game), w / 2, h / 2, t);
}

void Hand(Canvas &c, bool left) {
  cairo_t *cr = c.cr();
  Saved s(cr);
  if (left) {
    // Together these two calls turn x into width - x: in a picture 64 wide the thumb at 17 lands
    // at 47. The order matters, since scaling first would move the hand off the canvas.
    cairo_translate(cr, c.width(), 0);
    cairo_scale(cr, -1, 1);
  }
  const uint32_t skin = 0xF5CBA0, line = 0x6B3F1D;
  // Draws a rounded bar centred on (x, y) and turned about its own centre. A radius of half the
  // width, such as 4.25 for 8.5, gives the fingers round ends.
  auto shape = [&](double x, double y, double w, double h, double r, double angle) {
    Saved p(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    RoundRect(cr, -w / 2, -h / 2, w, h, r);
    SetColor(cr, skin);
    cairo_fill_preserve(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  };
  // A right hand, palm towards us, thumb on the left; mirrored for the left.
  shape(23, 20, 8.5, 22, 4.25, -0.16);
  shape(31.5, 17, 8.5, 26, 4.25, -0.04);
  shape(40, 18, 8.5, 24, 4.25, 0.08);
  shape(47.5, 23, 8, 19, 4, 0.22);
  shape(17, 42, 9, 22, 4.5, -0.9);
  shape(34, 42, 30, 28, 11, 0);
  // Cover the seams where the fingers meet the palm.
  cairo_rectangle(cr, 21, 29, 27, 6);
  SetColor(cr, skin);
  cairo_fill(cr);
  SetColor(cr, line);
  cairo_set_line_width(cr, 1.2);
  // The patch above also wiped out the gaps between the fingers, so short lines near the midpoints
  // between neighbouring fingers put them back.
  for (double fx : {27.0, 35.5, 43.5}) {
    cairo_move_to(cr, fx, 27);
    cairo_line_to(cr, fx, 33);
  }
  cairo_stroke(cr);
  // The card the hand holds.
  Saved card(cr);
  cairo_translate(cr, 44, 50);
  cairo_rotate(cr, 0.3);
  RoundRect(cr, -8, -11, 16, 22, 3);
  SetColor(cr, 0xFFFFFF);
  cairo_fill_preserve(cr);
  SetColor(cr, 0x222222);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  DrawSuit(cr, 1, 0, 0, 10, kBlack);
}

// Stacks the body under the title by the title's drawn height, so a title that wraps pushes the
// body down. Neither text is fitted to the panel here: the sizes are fixed, and a longer body has
// to be checked against the picture's height.
void HintPanel(Canvas &c, const std::string &title, const std::string &body) {
  cairo_t *cr = c.cr();
  const double w = c.width(), h = c.height();
  RoundRect(cr, 1, 1, w - 2, h - 2, 10);
  SetColor(cr, 0xFFF8DC);
  cairo_fill_preserve(cr);
  SetColor(cr, 0xB7791F);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextStyle t;
  t.font = "DejaVu Sans Bold";
  t.px = 13;
  t.color = 0x7A4A0A;
  t.align = PANGO_ALIGN_CENTER;
  t.width = int(w - 12);
  const Panel inside{3, 3, w - 6, h - 6};
  Extent e = DrawText(cr, title, 6, 8, t, inside);
  TextStyle b;
  b.font = "DejaVu Sans";
  b.px = 10.5;
  b.color = 0x2B2B2B;
  b.width = int(w - 16);
  b.lineSpacing = 1;
  DrawText(cr, body, 8, 12 + e.height, b, inside);
}

// Takes its radius from the width alone, so the canvas must be square. At 32 x 32 the blue disc
// has radius 12 in both states and the glow 15.5; the badge therefore does not shift when one
// picture replaces the other.
void HintBadge(Canvas &c, bool hilite) {
  cairo_t *cr = c.cr();
  const double r = c.width() / 2.0;
  if (hilite) {
    cairo_arc(cr, r, r, r - 0.5, 0, 2 * M_PI);
    SetColor(cr, 0xFFD04A);
    cairo_fill(cr);
  }
  cairo_arc(cr, r, r, r - 4, 0, 2 * M_PI);
  FillVertical(cr, 0, 2 * r, 0x5B8DEF, 0x2150B8);
  cairo_arc(cr, r, r, r - 4, 0, 2 * M_PI);
  SetColor(cr, 0x132F6B);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  TextStyle t;
  t.font = "DejaVu Sans Bold";
  t.px = r * 1.3;
  t.color = 0xFFFFFF;
  DrawTextCentred(cr, "?", r, r, t);
}

void Splash(Canvas &c) {
  cairo_t *cr = c.cr();
  const double w = c.width(), h = c.height();
  // The outer circle's radius is 336 on a 480 x 300 canvas, more than the 283 or so from the
  // centre to a corner, so the gradient runs over the whole picture.
  cairo_pattern_t *g = cairo_pattern_create_radial(w * 0.4, h * 0.45, 20, w * 0.5, h * 0.5, w * 0.7);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.56, 0.34);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.22, 0.13);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  // This drops the function's own reference; the context keeps one for as long as the pattern is
  // its source.
  cairo_pattern_destroy(g);
  // A fan of cards.
  const int fan[5][2] = {{10, 1}, {11, 3}, {12, 2}, {13, 4}, {1, 1}};
  for (int i = 0; i < 5; ++i) {
    Saved s(cr);
    cairo_translate(cr, 130, 250);
    // Turns the cards from -0.4 to 0.4 radians in steps of 0.2 about the point (130, 250). The
    // later calls act on the card first: it is shrunk to about 73 x 102, then lifted 190 above
    // that point, and only then turned, which spreads the fan.
    cairo_rotate(cr, (i - 2) * 0.2);
    cairo_translate(cr, -36, -190);
    cairo_scale(cr, 0.68, 0.68);
    RoundRect(cr, 4, 6, 108, 150, 10);
    SetColor(cr, 0x000000, 0.35);
    cairo_fill(cr);
    RoundRect(cr, 0, 0, 108, 150, 10);
    // The clip trims the face to the rounded corners. It must be undone before the border is
    // stroked, or the outer half of that line would be cut away.
    cairo_save(cr);
    cairo_clip(cr);
    DrawCardFace(cr, fan[i][0], fan[i][1], 0, 0);
    cairo_restore(cr);
    RoundRect(cr, 0, 0, 108, 150, 10);
    SetColor(cr, 0x111111);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  TextStyle title;
  title.font = "DejaVu Serif Bold";
  title.px = 96;
  {
    Saved s(cr);
    TextPathCentred(cr, "TAV", 340, 112, title);
    SetColor(cr, 0x0B2415);
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The 8-wide stroke comes first and the fill covers its inner half, leaving a rim of 4 around
    // unthinned letters.
    cairo_stroke_preserve(cr);
    FillVertical(cr, 60, 160, 0xFFE9A8, 0xD9A421);
  }
  TextStyle sub;
  sub.font = "DejaVu Sans Bold";
  sub.px = 19;
  sub.color = 0xF5F1E3;
  DrawTextCentred(cr, "Patience Card Games", 340, 186, sub);
  sub.font = "DejaVu Sans";
  sub.px = 13;
  sub.color = 0xBFD8C7;
  DrawTextCentred(cr, "FreeCell \u2022 Klondike \u2022 and more", 340, 214, sub);
  DrawTextCentred(cr, "Version 1.0", 340, 268, sub);
}

// Turns a name into part of a file name: letters and digits in lower case, a run of spaces as one
// dash, other characters dropped. "A  B's" gives "a-bs". Leading spaces vanish, but a trailing one
// leaves a dash.
std::string Slug(const std::string &name) {
  std::string out;
  for (char ch : name) {
    // A plain char may be negative, and passing such a value to isalnum or tolower is undefined,
    // hence the casts.
    if (std::isalnum(static_cast<unsigned char>(ch)))
      out += char(std::tolower(static_cast<unsigned char>(ch)));
    else if (ch == ' ' && !out.empty() && out.back() != '-')
      out += '-';
  }
  return out;
}

}  // namespace

// Title pictures here and game pages in the help use the same slug, so their names match for a
// given game. Two names with the same slug would collide.
std::string GameSlug(int game) { return Slug(GameName(game)); }

// Appends to jobs without clearing it. The flag after the size is true for pictures that leave
// part of the canvas unpainted and false for the splash, which covers it all.
void AddDialogJobs(std::vector<Job> &jobs) {
  struct MoodPicture {
    const char *file;
    int mood;
  };
  const MoodPicture moods[] = {
      {"mascot.xpm", kPlain},           {"result-lost-streak.xpm", kCrying}, {"result-lost.xpm", kSad},
      {"result-neutral.xpm", kWondering}, {"result-won.xpm", kHappy},        {"result-won-best.xpm", kThrilled},
      {"result-cheated.xpm", kSly},     {"no-cheating.xpm", kStern},
  };
  for (const MoodPicture &m : moods) {
    // The job outlives this function, while m refers to a local array, so the lambda captures a
    // copy of the number.
    int mood = m.mood;
    jobs.push_back({m.file, 120, 130, true, [mood](Canvas &c) { DrawMascot(c.cr(), 0, 0, 1, mood); }});
  }
  jobs.push_back({"splash.xpm", 480, 300, false, Splash});
  jobs.push_back({"phrase-cheated-win.xpm", 260, 46, true,
                  [](Canvas &c) { Ribbon(c, "A win, with a little help", 0x7B4BB7); }});
  jobs.push_back({"phrase-gave-up.xpm", 260, 46, true, [](Canvas &c) { Ribbon(c, "Better luck next time", 0x3C6E9E); }});
  jobs.push_back({"phrase-won.xpm", 260, 46, true, [](Canvas &c) { Ribbon(c, "You won!", 0x2E9E5B); }});
  for (int g = 0; g < kGameCount; ++g)
    jobs.push_back({"title-" + GameSlug(g) + ".xpm", 320, 60, true, [g](Canvas &c) { GameTitle(c, g); }});
  jobs.push_back({"help-banner.xpm", 180, 48, true, [](Canvas &c) { DrawHeading(c, "Help", 0x2F6FD6, "?"); }});
  jobs.push_back({"heading-backgrounds.xpm", 360, 48, true,
                  [](Canvas &c) { DrawHeading(c, "Choose a Background", 0x2E8B57, "\u2756"); }});
  jobs.push_back({"heading-challenge.xpm", 300, 48, true,
                  [](Canvas &c) { DrawHeading(c, "Challenge Standings", 0xB7791F, "\u2605"); }});
  jobs.push_back({"hand-left.xpm", 64, 64, true, [](Canvas &c) { Hand(c, true); }});
  jobs.push_back({"hand-right.xpm", 64, 64, true, [](Canvas &c) { Hand(c, false); }});
  jobs.push_back({"hint-poker-squares.xpm", 120, 200, true, [](Canvas &c) {
                    HintPanel(c, "Quick Help",
                              "Place each card in the 5 \u00d7 5 grid.\n\nEvery row and column scores as a poker "
                              "hand.\n\nA full grid ends the game.");
                  }});
  jobs.push_back({"hint-quick-help.xpm", 120, 200, true, [](Canvas &c) {
                    HintPanel(c, "Quick Help",
                              "Drag a card to move it.\n\nDouble-click sends a card to a foundation.\n\n"
                              "Space deals from the stock.\n\nBackSpace undoes a move.");
                  }});
  jobs.push_back({"hint-badge.xpm", 32, 32, true, [](Canvas &c) { HintBadge(c, false); }});
  jobs.push_back({"hint-badge-hilite.xpm", 32, 32, true, [](Canvas &c) { HintBadge(c, true); }});
}

}  // namespace art
