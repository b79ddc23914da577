// Card faces (normal and the two highlighted looks), card backs, the
// empty-pile emblem and the hidden-mode face.
#include <cmath>

#include "Art.h"
#include "CardTints.h"

namespace art {

namespace {

constexpr int kCardW = 108, kCardH = 150;

const char *RankText(int value) {
  static const char *const kRanks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  return kRanks[value];
}

// The corner index: rank and suit side by side, so that the top strip a
// covering card leaves visible names the card.
void DrawIndex(cairo_t *cr, int value, int suit, double x, double y) {
  TextStyle rank;
  rank.font = "DejaVu Sans Condensed Bold";
  rank.px = 34;
  rank.color = SuitColor(suit);
  const std::string text = RankText(value);
  Extent ink = MeasureInk(cr, text, rank);
  const double midY = y + 20;
  DrawTextCentred(cr, text, x + 6 + ink.width / 2, midY, rank);
  DrawSuit(cr, suit, x + 6 + ink.width + 4 + 11, midY, 23, SuitColor(suit));
}

void DrawPips(cairo_t *cr, int value, int suit, double x, double y) {
  struct Pip {
    double col, row;  // col 0 left, 1 middle, 2 right; row 0 top to 1 bottom
  };
  static const std::vector<Pip> kLayouts[11] = {
      {},
      {},
      {{1, 0}, {1, 1}},
      {{1, 0}, {1, 0.5}, {1, 1}},
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}},
      {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}},
      {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}},
      {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}},
      {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}},
      {{0, 0}, {2, 0}, {0, 1 / 3.0}, {2, 1 / 3.0}, {1, 0.5}, {0, 2 / 3.0}, {2, 2 / 3.0}, {0, 1}, {2, 1}},
      {{0, 0},
       {2, 0},
       {1, 1 / 6.0},
       {0, 1 / 3.0},
       {2, 1 / 3.0},
       {0, 2 / 3.0},
       {2, 2 / 3.0},
       {1, 5 / 6.0},
       {0, 1},
       {2, 1}},
  };
  const double cols[3] = {x + 30, x + 54, x + 78};
  const double top = y + 57, bottom = y + 131;
  for (const Pip &p : kLayouts[value]) {
    double cx = cols[int(p.col)], cy = top + (bottom - top) * p.row;
    Saved s(cr);
    cairo_translate(cr, cx, cy);
    if (p.row > 0.55) cairo_rotate(cr, M_PI);
    DrawSuit(cr, suit, 0, 0, 23.5, SuitColor(suit));
  }
}

void Crown(cairo_t *cr, double cx, double base, int value, uint32_t jewel) {
  const uint32_t gold = 0xF2C230, goldDark = 0x8A6512;
  cairo_new_path(cr);
  if (value == 13) {
    cairo_move_to(cr, cx - 17, base);
    cairo_line_to(cr, cx - 19, base - 20);
    cairo_line_to(cr, cx - 9, base - 10);
    cairo_line_to(cr, cx, base - 24);
    cairo_line_to(cr, cx + 9, base - 10);
    cairo_line_to(cr, cx + 19, base - 20);
    cairo_line_to(cr, cx + 17, base);
    cairo_close_path(cr);
  } else if (value == 12) {
    cairo_move_to(cr, cx - 15, base);
    cairo_curve_to(cr, cx - 16, base - 10, cx - 10, base - 14, cx - 8, base - 10);
    cairo_curve_to(cr, cx - 6, base - 18, cx + 6, base - 18, cx + 8, base - 10);
    cairo_curve_to(cr, cx + 10, base - 14, cx + 16, base - 10, cx + 15, base);
    cairo_close_path(cr);
  } else {
    // A soft cap with a feather.
    cairo_move_to(cr, cx - 18, base);
    cairo_curve_to(cr, cx - 18, base - 16, cx + 14, base - 20, cx + 19, base - 2);
    cairo_close_path(cr);
    SetColor(cr, jewel);
    cairo_fill_preserve(cr);
    SetColor(cr, 0x2A1A10);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + 4, base - 12);
    cairo_curve_to(cr, cx + 14, base - 26, cx + 26, base - 26, cx + 30, base - 30);
    cairo_curve_to(cr, cx + 24, base - 18, cx + 14, base - 12, cx + 6, base - 9);
    cairo_close_path(cr);
    SetColor(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetColor(cr, 0x2A1A10);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return;
  }
  SetColor(cr, gold);
  cairo_fill_preserve(cr);
  SetColor(cr, goldDark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, cx, base - 6, 3, 0, 2 * M_PI);
  SetColor(cr, jewel);
  cairo_fill(cr);
}

// A bold, simple court figure: robe, head, crown or cap and the suit on
// the chest, framed in a tinted panel.
void DrawCourt(cairo_t *cr, int value, int suit, double x, double y) {
  const bool red = suit >= 3;
  const uint32_t ink = SuitColor(suit);
  const double px = x + 10, py = y + 38, pw = 88, ph = 106;
  FillRoundRect(cr, px, py, pw, ph, 8, red ? 0xFBE7E2 : 0xE3EAF4);
  {
    Saved s(cr);
    RoundRect(cr, px, py, pw, ph, 8);
    cairo_clip(cr);
    const double cx = x + 54;
    const uint32_t robe = value == 13   ? (red ? 0xC8102E : 0x1E3A8A)
                          : value == 12 ? (red ? 0xD1477A : 0x5B2A86)
                                        : (red ? 0xD9700A : 0x1F7A4D);
    const uint32_t skin = 0xF7D2AC, outline = 0x3A2616;
    // Long hair behind the queen's head.
    if (value == 12) {
      RoundRect(cr, cx - 21, y + 80, 42, 44, 14);
      SetColor(cr, 0xB8651F);
      cairo_fill(cr);
    }
    // Robe with a gold collar.
    cairo_move_to(cr, cx - 40, py + ph);
    cairo_curve_to(cr, cx - 38, y + 118, cx - 30, y + 110, cx, y + 110);
    cairo_curve_to(cr, cx + 30, y + 110, cx + 38, y + 118, cx + 40, py + ph);
    cairo_close_path(cr);
    SetColor(cr, robe);
    cairo_fill_preserve(cr);
    SetColor(cr, outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 22, y + 112);
    cairo_line_to(cr, cx, y + 126);
    cairo_line_to(cr, cx + 22, y + 112);
    SetColor(cr, 0xF2C230);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_arc(cr, cx, y + 131, 9.5, 0, 2 * M_PI);
    SetColor(cr, 0xFFFFFF);
    cairo_fill_preserve(cr);
    SetColor(cr, outline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    DrawSuit(cr, suit, cx, y + 131, 12, ink);
    // Head.
    const double hy = y + 92;
    cairo_arc(cr, cx, hy, 15, 0, 2 * M_PI);
    SetColor(cr, skin);
    cairo_fill_preserve(cr);
    SetColor(cr, outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (value == 13) {
      // Beard.
      cairo_move_to(cr, cx - 14, hy + 2);
      cairo_curve_to(cr, cx - 12, hy + 22, cx + 12, hy + 22, cx + 14, hy + 2);
      cairo_curve_to(cr, cx + 6, hy + 8, cx - 6, hy + 8, cx - 14, hy + 2);
      SetColor(cr, 0x6B4A2B);
      cairo_fill(cr);
    }
    SetColor(cr, outline);
    cairo_arc(cr, cx - 5.5, hy - 2, 2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + 5.5, hy - 2, 2, 0, 2 * M_PI);
    cairo_fill(cr);
    if (value != 13) {
      cairo_arc(cr, cx, hy + 3, 6, M_PI * 0.2, M_PI * 0.8);
      cairo_set_line_width(cr, 1.8);
      cairo_stroke(cr);
    }
    Crown(cr, cx, hy - 11, value, value == 11 ? robe : (red ? 0x1E3A8A : 0xC8102E));
  }
  RoundRect(cr, px + 1.5, py + 1.5, pw - 3, ph - 3, 7);
  SetColor(cr, ink);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void DrawAce(cairo_t *cr, int suit, double x, double y) {
  const double cx = x + 54, cy = y + 94;
  cairo_arc(cr, cx, cy, 42, 0, 2 * M_PI);
  SetColor(cr, suit >= 3 ? 0xFCEDEA : 0xEDF1F7);
  cairo_fill(cr);
  DrawSuit(cr, suit, cx, cy, 62, SuitColor(suit));
}

// The face sheet: 13 columns ace to king, rows spades, clubs, diamonds, hearts.
void DrawFaceSheet(cairo_t *cr) {
  for (int suit = 1; suit <= 4; ++suit)
    for (int value = 1; value <= 13; ++value)
      DrawCardFace(cr, value, suit, (value - 1) * kCardW, (suit - 1) * kCardH);
}

// A highlighted look: the faces tinted and ringed, so that a highlighted
// card stands out at every card size while staying readable.
void DrawHighlightSheet(Canvas &c, uint32_t tint, uint32_t ring) {
  cairo_t *cr = c.cr();
  DrawFaceSheet(cr);
  {
    Saved s(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    SetColor(cr, tint);
    cairo_paint(cr);
  }
  SetColor(cr, ring);
  cairo_set_line_width(cr, 5);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 13; ++col) {
      cairo_rectangle(cr, col * kCardW + 2.5, row * kCardH + 2.5, kCardW - 5, kCardH - 5);
      cairo_stroke(cr);
    }
}

enum class Motif { Lattice, Stripes, Checks, Dots, Chevrons, Frames, Scales, Stars, Waves, Plaid, Sunburst, Suits };

struct BackStyle {
  Motif motif;
  uint32_t base, alt, accent;
};

// One back per game index, ordered as the game menu lists the games.
const BackStyle kGames[kGameCount] = {
    {Motif::Dots, 0x0F766E, 0x2BB5A3, 0xF0FDFA},
    {Motif::Checks, 0x8A3A0C, 0xB65A1B, 0xFDE68A},
    {Motif::Frames, 0x334155, 0x64748B, 0xE2E8F0},
    {Motif::Scales, 0x065F46, 0x19A874, 0xD1FAE5},
    {Motif::Sunburst, 0x111827, 0x3F4756, 0xFBBF24},
    {Motif::Plaid, 0x1E3A8A, 0x3B82F6, 0xFDE047},
    {Motif::Stripes, 0x5B21B6, 0x8B5CF6, 0xEDE9FE},
    {Motif::Suits, 0x7F1D1D, 0xA83232, 0xFCD34D},
    {Motif::Waves, 0x0C4A6E, 0x2A9BD6, 0xE0F2FE},
    {Motif::Chevrons, 0x9A3412, 0xE0611C, 0xFFEDD5},
    {Motif::Lattice, 0x1B3A8C, 0x4F7FE0, 0xDBEAFE},
    {Motif::Dots, 0x166534, 0x3DBB6A, 0xDCFCE7},
    {Motif::Lattice, 0x9F1239, 0xE2466C, 0xFFE4E6},
    {Motif::Stars, 0x312E81, 0x5B5BD6, 0xFDE68A},
    {Motif::Checks, 0x134E4A, 0x1F8F85, 0xCCFBF1},
    {Motif::Chevrons, 0x7A4A0A, 0xC48A12, 0xFEF9C3},
    {Motif::Scales, 0x4A0E0E, 0x9B2222, 0xFCA5A5},
    {Motif::Waves, 0x3F3F46, 0x7C7C86, 0xF4F4F5},
    {Motif::Plaid, 0x14532D, 0x2E8B4E, 0xFDE68A},
    {Motif::Sunburst, 0x075985, 0x38A8DD, 0xF0F9FF},
    {Motif::Frames, 0x7C2D12, 0xC2410C, 0xFED7AA},
    {Motif::Stripes, 0x334155, 0x8796AA, 0xF8FAFC},
    {Motif::Stars, 0x0F3D3E, 0x2A8C86, 0xFEF08A},
};

void Star(cairo_t *cr, double cx, double cy, double r) {
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    if (i == 0)
      cairo_move_to(cr, cx + rr * cos(a), cy + rr * sin(a));
    else
      cairo_line_to(cr, cx + rr * cos(a), cy + rr * sin(a));
  }
  cairo_close_path(cr);
}

// Fills the back's inner panel (ax, ay, aw, ah) with the game's motif; the
// periods stay above 12 pixels so that shrunken backs do not shimmer.
void DrawMotif(cairo_t *cr, const BackStyle &st, double ax, double ay, double aw, double ah) {
  SetColor(cr, st.base);
  cairo_paint(cr);
  const double cx = ax + aw / 2, cy = ay + ah / 2;
  switch (st.motif) {
    case Motif::Lattice: {
      SetColor(cr, st.alt);
      cairo_set_line_width(cr, 3);
      for (double d = -ah; d < aw + ah; d += 16) {
        cairo_move_to(cr, ax + d, ay);
        cairo_line_to(cr, ax + d + ah, ay + ah);
        cairo_move_to(cr, ax + d, ay);
        cairo_line_to(cr, ax + d - ah, ay + ah);
      }
      cairo_stroke(cr);
      // A dot on every crossing of the lattice.
      SetColor(cr, st.accent);
      for (double yy = ay; yy <= ay + ah; yy += 8)
        for (double xx = ax + (int((yy - ay) / 8) % 2 ? 0 : 8); xx <= ax + aw; xx += 16) {
          cairo_arc(cr, xx, yy, 1.8, 0, 2 * M_PI);
          cairo_fill(cr);
        }
      break;
    }
    case Motif::Stripes:
      SetColor(cr, st.alt);
      cairo_set_line_width(cr, 7);
      for (double d = -ah; d < aw + ah; d += 16) {
        cairo_move_to(cr, ax + d, ay);
        cairo_line_to(cr, ax + d + ah, ay + ah);
      }
      cairo_stroke(cr);
      SetColor(cr, st.accent, 0.6);
      cairo_set_line_width(cr, 1.5);
      for (double d = -ah + 8; d < aw + ah; d += 16) {
        cairo_move_to(cr, ax + d, ay);
        cairo_line_to(cr, ax + d + ah, ay + ah);
      }
      cairo_stroke(cr);
      break;
    case Motif::Checks:
      SetColor(cr, st.alt);
      for (int r = 0; r * 12 < ah; ++r)
        for (int c = 0; c * 12 < aw; ++c)
          if ((r + c) % 2) cairo_rectangle(cr, ax + c * 12, ay + r * 12, 12, 12);
      cairo_fill(cr);
      SetColor(cr, st.accent, 0.55);
      cairo_set_line_width(cr, 1);
      for (int c = 0; c * 12 <= aw; c += 2) {
        cairo_move_to(cr, ax + c * 12 + 6, ay);
        cairo_line_to(cr, ax + c * 12 + 6, ay + ah);
      }
      cairo_stroke(cr);
      break;
    case Motif::Dots:
      for (int r = 0; r * 13 < ah + 13; ++r)
        for (int c = 0; c * 14 < aw + 14; ++c) {
          double x = ax + c * 14 + (r % 2 ? 7 : 0), y = ay + r * 13;
          cairo_arc(cr, x, y, 4.5, 0, 2 * M_PI);
          SetColor(cr, (r + c) % 3 ? st.alt : st.accent);
          cairo_fill(cr);
        }
      break;
    case Motif::Chevrons:
      cairo_set_line_width(cr, 6);
      for (int i = 0; i * 14 < ah + 28; ++i) {
        double y = ay - 14 + i * 14;
        for (double x = ax - 14; x < ax + aw + 14; x += 28) {
          if (x == ax - 14)
            cairo_move_to(cr, x, y);
          else
            cairo_line_to(cr, x, y);
          cairo_line_to(cr, x + 14, y + 10);
        }
        SetColor(cr, i % 2 ? st.alt : st.accent);
        cairo_stroke(cr);
      }
      break;
    case Motif::Frames:
      cairo_set_line_width(cr, 4);
      for (int i = 0; i < 9; ++i) {
        RoundRect(cr, ax + 4 + i * 7, ay + 4 + i * 7, aw - 8 - i * 14, ah - 8 - i * 14, 6);
        SetColor(cr, i % 2 ? st.accent : st.alt);
        cairo_stroke(cr);
        if (aw - 8 - i * 14 < 20) break;
      }
      break;
    case Motif::Scales:
      cairo_set_line_width(cr, 2.5);
      for (int r = 0; r * 10 < ah + 20; ++r)
        for (int c = -1; c * 20 < aw + 20; ++c) {
          double x = ax + c * 20 + (r % 2 ? 10 : 0), y = ay + r * 10;
          cairo_new_path(cr);
          cairo_arc(cr, x, y, 10, 0, M_PI);
          cairo_close_path(cr);
          SetColor(cr, (r % 2) ? st.alt : Mix(st.alt, st.base, 0.4));
          cairo_fill_preserve(cr);
          SetColor(cr, st.accent, 0.8);
          cairo_stroke(cr);
        }
      break;
    case Motif::Stars:
      for (int r = 0; r * 20 < ah + 20; ++r)
        for (int c = 0; c * 20 < aw + 20; ++c) {
          double x = ax + c * 20 + (r % 2 ? 10 : 0), y = ay + r * 20;
          Star(cr, x, y, r % 2 ? 5 : 7);
          SetColor(cr, r % 2 ? st.alt : st.accent);
          cairo_fill(cr);
        }
      break;
    case Motif::Waves:
      cairo_set_line_width(cr, 3.5);
      for (int i = 0; i * 12 < ah + 24; ++i) {
        double y0 = ay - 6 + i * 12;
        cairo_move_to(cr, ax - 2, y0);
        for (double x = ax - 2; x <= ax + aw + 2; x += 2) cairo_line_to(cr, x, y0 + 4 * sin((x - ax) / 24 * 2 * M_PI));
        SetColor(cr, i % 3 == 0 ? st.accent : st.alt);
        cairo_stroke(cr);
      }
      break;
    case Motif::Plaid:
      SetColor(cr, st.alt, 0.55);
      for (double x = ax; x < ax + aw; x += 24) cairo_rectangle(cr, x, ay, 10, ah);
      cairo_fill(cr);
      SetColor(cr, st.alt, 0.55);
      for (double y = ay; y < ay + ah; y += 24) cairo_rectangle(cr, ax, y, aw, 10);
      cairo_fill(cr);
      SetColor(cr, st.accent);
      cairo_set_line_width(cr, 1.5);
      for (double x = ax + 17; x < ax + aw; x += 24) {
        cairo_move_to(cr, x, ay);
        cairo_line_to(cr, x, ay + ah);
      }
      for (double y = ay + 17; y < ay + ah; y += 24) {
        cairo_move_to(cr, ax, y);
        cairo_line_to(cr, ax + aw, y);
      }
      cairo_stroke(cr);
      break;
    case Motif::Sunburst:
      for (int i = 0; i < 28; i += 2) {
        double a0 = i * 2 * M_PI / 28, a1 = (i + 1) * 2 * M_PI / 28;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 200 * cos(a0), cy + 200 * sin(a0));
        cairo_line_to(cr, cx + 200 * cos(a1), cy + 200 * sin(a1));
        cairo_close_path(cr);
      }
      SetColor(cr, st.alt);
      cairo_fill(cr);
      break;
    case Motif::Suits:
      for (int r = 0; r * 20 < ah + 20; ++r)
        for (int c = 0; c * 20 < aw + 20; ++c)
          DrawSuit(cr, 1 + (r * 2 + c) % 4, ax + c * 20 + (r % 2 ? 10 : 0), ay + r * 20, 11,
                   (r + c) % 2 ? st.alt : Mix(st.alt, st.accent, 0.35));
      break;
  }
  // The medallion in the middle ties the set together.
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, 1.3);
  cairo_arc(cr, 0, 0, 21, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, st.accent);
  cairo_fill_preserve(cr);
  SetColor(cr, st.base);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  DrawSuit(cr, 1, cx, cy, 26, st.base);
}

}  // namespace

// The table's names are string literals, so their data ends in a nul.
const char *GameName(int game) { return kGameTable[game].name.data(); }
uint32_t GameAccent(int game) { return kGames[game].base; }

void DrawCardFace(cairo_t *cr, int value, int suit, double x, double y) {
  Saved s(cr);
  cairo_rectangle(cr, x, y, kCardW, kCardH);
  cairo_clip(cr);
  SetColor(cr, 0xFFFFFF);
  cairo_paint(cr);
  DrawIndex(cr, value, suit, x, y);
  if (value == 1)
    DrawAce(cr, suit, x, y);
  else if (value <= 10)
    DrawPips(cr, value, suit, x, y);
  else
    DrawCourt(cr, value, suit, x, y);
}

void DrawCardBack(cairo_t *cr, int game, double x, double y) {
  const BackStyle &st = kGames[game];
  Saved s(cr);
  cairo_rectangle(cr, x, y, kCardW, kCardH);
  cairo_clip(cr);
  SetColor(cr, 0xFFFFFF);
  cairo_paint(cr);
  const double ax = x + 7, ay = y + 7, aw = kCardW - 14, ah = kCardH - 14;
  {
    Saved inner(cr);
    RoundRect(cr, ax, ay, aw, ah, 5);
    cairo_clip(cr);
    DrawMotif(cr, st, ax, ay, aw, ah);
  }
  RoundRect(cr, ax + 3.5, ay + 3.5, aw - 7, ah - 7, 4);
  SetColor(cr, st.accent);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void AddCardJobs(std::vector<Job> &jobs) {
  jobs.push_back({"faces.xpm", 13 * kCardW, 4 * kCardH, false, [](Canvas &c) { DrawFaceSheet(c.cr()); }});
  jobs.push_back({"faces-hilite-light.xpm", 13 * kCardW, 4 * kCardH, false,
                  [](Canvas &c) { DrawHighlightSheet(c, kLightHighlightTint, 0x3F7FD8); }});
  jobs.push_back({"faces-hilite-strong.xpm", 13 * kCardW, 4 * kCardH, false,
                  [](Canvas &c) { DrawHighlightSheet(c, kStrongHighlightTint, 0xD97706); }});
  for (int g = 0; g < kGameCount; ++g) {
    std::string file = "back-" + GameSlug(g) + ".xpm";
    jobs.push_back({file, kCardW, kCardH, false, [g](Canvas &c) { DrawCardBack(c.cr(), g, 0, 0); }});
  }
  // Only a 4-pixel ring of the emblem shows on the table (scaled to the
  // card), so its outer band carries the look: a dark line, then a pale band.
  jobs.push_back({"empty-pile.xpm", 48, 68, false, [](Canvas &c) {
                    cairo_t *cr = c.cr();
                    SetColor(cr, 0xE4EEE7);
                    cairo_paint(cr);
                    cairo_rectangle(cr, 0.5, 0.5, 47, 67);
                    SetColor(cr, 0x1D3A2C);
                    cairo_set_line_width(cr, 1);
                    cairo_stroke(cr);
                    cairo_rectangle(cr, 7, 7, 34, 54);
                    SetColor(cr, 0xCCDDD2);
                    cairo_fill(cr);
                    DrawSuit(cr, 1, 24, 34, 18, 0xA9C2B2);
                  }});
  jobs.push_back({"hidden-face.xpm", kCardW, kCardH, false, [](Canvas &c) {
                    cairo_t *cr = c.cr();
                    cairo_rectangle(cr, 0, 0, kCardW, kCardH);
                    FillVertical(cr, 0, kCardH, 0xFFF7E0, 0xFFE3EC);
                    DrawMascot(cr, 6, 20, 0.8, 4);
                    TextStyle t;
                    t.font = "DejaVu Sans Bold";
                    t.px = 22;
                    t.color = 0xC8102E;
                    DrawTextCentred(cr, "?", 14, 18, t);
                    DrawTextCentred(cr, "?", kCardW - 14, kCardH - 18, t);
                  }});
}

}  // namespace art
