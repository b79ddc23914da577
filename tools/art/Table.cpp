// Pictures drawn on the table: score box and digits, the in-window buttons,
// the redeal button and its counts, stack sides, the corner grip and the
// window icon.
#include <cmath>

#include "Art.h"

namespace art {

namespace {

constexpr uint32_t kDigitInk = 0x1B2A4A;

// In a cell 36 high the centre comes to 2 + 34 / 2 = 19, one pixel below the middle.
void DrawDigit(Canvas &c, const std::string &glyph) {
  TextStyle t;
  t.font = "DejaVu Sans Condensed Bold";
  t.px = 36;
  t.color = kDigitInk;
  // Row 0 stays clear: the score box's white area starts one row below
  // the digit cells.
  DrawTextCentred(c.cr(), glyph, c.width() / 2.0, 2 + (c.height() - 2) / 2.0, t);
}

// The raised button is lighter at the top than at the bottom. The pressed one takes more black at
// the top, loses the inner highlight and moves its label one pixel right and down.
void DrawButton(Canvas &c, const std::string &label, uint32_t base, bool pressed) {
  cairo_t *cr = c.cr();
  const double w = c.width(), h = c.height();
  const uint32_t top = pressed ? Mix(base, 0x000000, 0.35) : Mix(base, 0xFFFFFF, 0.28);
  const uint32_t bottom = pressed ? Mix(base, 0x000000, 0.15) : Mix(base, 0x000000, 0.12);
  // The half-pixel inset puts the centre of the 1-wide border on pixel centres, so its straight
  // sides cover one whole pixel row or column instead of blurring over two.
  RoundRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
  FillVertical(cr, 0, h, top, bottom);
  RoundRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
  SetColor(cr, Mix(base, 0x000000, 0.55));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (!pressed) {
    // This highlight lies one pixel inside the border, with the radius cut from 6 to 5 to follow
    // it. It uses the line width set for the border.
    RoundRect(cr, 1.5, 1.5, w - 3, h - 3, 5);
    SetColor(cr, 0xFFFFFF, 0.35);
    cairo_stroke(cr);
  }
  TextStyle t;
  t.font = "DejaVu Sans Condensed Bold";
  t.px = 12;
  // The label may take 48 - 6 = 42 pixels on these buttons. FitText hands back a whole style, so
  // the colours are set on the result afterwards.
  t = FitText(cr, label, t, w - 6, h);
  const double shift = pressed ? 1 : 0;
  // The dark copy goes down first, one pixel lower, and the white one over it. In the other order
  // the shadow would cover the letters.
  t.color = Mix(base, 0x000000, 0.6);
  DrawTextCentred(cr, label, w / 2 + shift, h / 2 + 1 + shift, t);
  t.color = 0xFFFFFF;
  DrawTextCentred(cr, label, w / 2 + shift, h / 2 + shift, t);
}

void DrawRedeal(Canvas &c, bool hilited) {
  cairo_t *cr = c.cr();
  const double cx = 18, cy = 18;
  // Radius 16.5 plus half of the 2-wide rim reaches 17.5 from the centre, which just stays inside
  // the 36-pixel picture.
  cairo_arc(cr, cx, cy, 16.5, 0, 2 * M_PI);
  SetColor(cr, hilited ? 0xFFD04A : 0xF3F7F4);
  cairo_fill_preserve(cr);
  SetColor(cr, hilited ? 0x8A5A00 : 0x23463A);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // A circular arrow: deal the waste back onto the stock.
  const uint32_t ink = hilited ? 0x6B4200 : 0x2E7D4F;
  SetColor(cr, ink);
  cairo_set_line_width(cr, 4);
  // Cairo's angles grow clockwise on screen because y points down. The arc runs from just below
  // three o'clock through the bottom and left to just past twelve, 270 degrees, leaving the upper
  // right open.
  cairo_arc(cr, cx, cy, 9, M_PI * 0.05, M_PI * 1.55);
  cairo_stroke(cr);
  // The arrow head sits on the end of the arc, here about (19.4, 9.1). Its point lies 7 pixels to
  // the right and its base 3 to the left, 12 high.
  double a = M_PI * 1.55, tipX = cx + 9 * cos(a), tipY = cy + 9 * sin(a);
  cairo_move_to(cr, tipX + 7, tipY);
  cairo_line_to(cr, tipX - 3, tipY - 6);
  cairo_line_to(cr, tipX - 3, tipY + 6);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void DrawCount(Canvas &c, int n) {
  cairo_t *cr = c.cr();
  RoundRect(cr, 0, 0, c.width(), c.height(), 3);
  SetColor(cr, 0xD62828);
  cairo_fill(cr);
  TextStyle t;
  t.font = "DejaVu Sans Condensed Bold";
  t.px = 11;
  t.color = 0xFFFFFF;
  DrawTextCentred(cr, std::to_string(n), c.width() / 2.0, c.height() / 2.0, t);
}

}  // namespace

// Only queues the work: main.cpp runs the paint functions later on several threads, so a lambda
// must hold copies of what it needs and no references to locals. File names must be unique over
// all the job lists, or main stops before drawing.
void AddTableJobs(std::vector<Job> &jobs) {
  jobs.push_back({"score-box.xpm", 90, 46, false, [](Canvas &c) {
                    cairo_t *cr = c.cr();
                    SetColor(cr, 0x31475A);
                    cairo_paint(cr);
                    // Each rectangle is one pixel smaller on every side than the one before, which
                    // leaves three one-pixel frames inside the outer colour. The white field ends
                    // up at (4, 4) with 90 - 8 = 82 by 46 - 8 = 38 pixels.
                    cairo_rectangle(cr, 1, 1, 88, 44);
                    SetColor(cr, 0x6F8FA6);
                    cairo_fill(cr);
                    cairo_rectangle(cr, 2, 2, 86, 42);
                    SetColor(cr, 0x3F5A70);
                    cairo_fill(cr);
                    cairo_rectangle(cr, 3, 3, 84, 40);
                    SetColor(cr, 0x1B2733);
                    cairo_fill(cr);
                    cairo_rectangle(cr, 4, 4, 82, 38);
                    SetColor(cr, 0xFFFFFF);
                    cairo_fill(cr);
                  }});
  for (int d = 0; d <= 9; ++d)
    jobs.push_back({"digit-" + std::to_string(d) + ".xpm", 24, 36, true,
                    [d](Canvas &c) { DrawDigit(c, std::to_string(d)); }});
  jobs.push_back({"digit-colon.xpm", 12, 36, true, [](Canvas &c) { DrawDigit(c, ":"); }});
  // This is the real minus sign, U+2212, not the ASCII hyphen, in a cell as wide as a digit's.
  jobs.push_back({"digit-minus.xpm", 24, 36, true, [](Canvas &c) { DrawDigit(c, "\u2212"); }});

  struct ButtonDef {
    const char *file, *label;
    uint32_t colour;
    int height;
  };
  const ButtonDef buttons[] = {{"button-deal", "Deal", 0x2E9E5B, 25},
                               {"button-give-up", "Give Up", 0xD4452A, 25},
                               {"button-help", "Help", 0x2F6FD6, 20}};
  for (const ButtonDef &b : buttons)
    for (bool pressed : {false, true}) {
      std::string file = std::string(b.file) + (pressed ? "-pressed.xpm" : ".xpm");
      // The table of buttons is gone when the job is painted, so the label and colour are copied
      // into locals that the lambda captures by value.
      std::string label = b.label;
      uint32_t colour = b.colour;
      jobs.push_back({file, 48, b.height, true,
                      [label, colour, pressed](Canvas &c) { DrawButton(c, label, colour, pressed); }});
    }

  jobs.push_back({"redeal.xpm", 36, 36, true, [](Canvas &c) { DrawRedeal(c, false); }});
  jobs.push_back({"redeal-hilite.xpm", 36, 36, true, [](Canvas &c) { DrawRedeal(c, true); }});
  jobs.push_back({"redeals-left-1.xpm", 10, 12, true, [](Canvas &c) { DrawCount(c, 1); }});
  jobs.push_back({"redeals-left-2.xpm", 10, 12, true, [](Canvas &c) { DrawCount(c, 2); }});

  // Stack sides: the edges of the cards below a squared pile's top card.
  for (bool side : {true, false})
    jobs.push_back({side ? "stack-side.xpm" : "stack-bottom.xpm", 8, 8, false, [side](Canvas &c) {
                      cairo_t *cr = c.cr();
                      SetColor(cr, 0xFFFFFF);
                      cairo_paint(cr);
                      SetColor(cr, 0x9AA3AA);
                      // The grey lines lie at 1, 3, 5 and 7, so the pattern goes on unbroken when
                      // the 8-pixel tiles are laid next to each other.
                      for (int i = 1; i < 8; i += 2)
                        cairo_rectangle(cr, side ? i : 0, side ? 0 : i, side ? 1 : 8, side ? 8 : 1);
                      cairo_fill(cr);
                    }});

  jobs.push_back({"corner.xpm", 15, 15, true, [](Canvas &c) {
                    cairo_t *cr = c.cr();
                    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                    for (int i = 0; i < 3; ++i) {
                      // The offsets are 3, 7.5 and 12, so the slanted lines get shorter towards
                      // the bottom right corner.
                      double o = 3 + i * 4.5;
                      cairo_move_to(cr, 14, o);
                      cairo_line_to(cr, o, 14);
                      SetColor(cr, 0x22302A);
                      cairo_set_line_width(cr, 3);
                      // The path is kept so that the same line can be stroked again in the light
                      // colour. The dark stroke shows 0.9 pixels on either side of it.
                      cairo_stroke_preserve(cr);
                      SetColor(cr, 0xE8EEEA);
                      cairo_set_line_width(cr, 1.2);
                      cairo_stroke(cr);
                    }
                  }});

  jobs.push_back({"icon.xpm", 48, 48, true, [](Canvas &c) {
                    cairo_t *cr = c.cr();
                    // The transforms act on a point in reverse order: the 108 by 150 card is
                    // centred on the origin, shrunk to about 29 by 40 pixels, turned, then moved
                    // to its place. Neither they nor the clip may carry over to the next card,
                    // hence the Saved scope.
                    auto card = [cr](double cx, double cy, double angle, bool face) {
                      Saved s(cr);
                      cairo_translate(cr, cx, cy);
                      cairo_rotate(cr, angle);
                      cairo_scale(cr, 0.27, 0.27);
                      cairo_translate(cr, -54, -75);
                      RoundRect(cr, 0, 0, 108, 150, 12);
                      cairo_clip_preserve(cr);
                      if (face)
                        DrawCardFace(cr, 1, 1, 0, 0);
                      else
                        DrawCardBack(cr, 12, 0, 0);
                      // The outline is built afresh after the card drawing. The clip hides the
                      // outer half of the stroke, so 3.5 * 0.27, about one pixel, remains.
                      RoundRect(cr, 0, 0, 108, 150, 12);
                      SetColor(cr, 0x111111);
                      cairo_set_line_width(cr, 7);
                      cairo_stroke(cr);
                    };
                    // The back is drawn first so that the face overlaps it.
                    card(18, 24, -0.3, false);
                    card(30, 24, 0.18, true);
                  }});
}

}  // namespace art
