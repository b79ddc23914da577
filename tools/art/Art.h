// Shared drawing vocabulary of the picture generator: a canvas per picture,
// colours, shapes, suit symbols and Pango text.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TAVGameTable.h"

namespace art {

// One picture being drawn: an ARGB surface with its cairo context.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;

  cairo_t *cr() const { return fCr; }
  cairo_surface_t *surface() const { return fSurface; }
  int width() const { return fWidth; }
  int height() const { return fHeight; }

 private:
  int fWidth, fHeight;
  cairo_surface_t *fSurface;
  cairo_t *fCr;
};

// Saves the cairo state for a scope.
class Saved {
 public:
  explicit Saved(cairo_t *cr) : fCr(cr) { cairo_save(cr); }
  ~Saved() { cairo_restore(fCr); }
  Saved(const Saved &) = delete;
  Saved &operator=(const Saved &) = delete;

 private:
  cairo_t *fCr;
};

// A picture of the data set: its file, size, whether transparent pixels
// become "None", and the code that draws it.
struct Job {
  std::string file;
  int width, height;
  bool masked;
  std::function<void(Canvas &)> paint;
};

void SetColor(cairo_t *cr, uint32_t rgb, double alpha = 1.0);
uint32_t Mix(uint32_t a, uint32_t b, double t);  // t = 0 gives a
void RoundRect(cairo_t *cr, double x, double y, double w, double h, double r);
void FillRoundRect(cairo_t *cr, double x, double y, double w, double h, double r, uint32_t rgb);
// Vertical linear gradient over the current path's area, top to bottom.
void FillVertical(cairo_t *cr, double y0, double y1, uint32_t top, uint32_t bottom);

// Suits 1 spades, 2 clubs, 3 diamonds, 4 hearts; size is the symbol height.
void SuitPath(cairo_t *cr, int suit, double cx, double cy, double size);
void DrawSuit(cairo_t *cr, int suit, double cx, double cy, double size, uint32_t rgb);
uint32_t SuitColor(int suit);
constexpr uint32_t kRed = 0xC8102E;
constexpr uint32_t kBlack = 0x15171C;

struct TextStyle {
  std::string font = "DejaVu Sans";  // family and style words as Pango reads them
  double px = 12;                    // absolute size in pixels
  uint32_t color = 0x000000;
  PangoAlignment align = PANGO_ALIGN_LEFT;
  int width = -1;  // wrap width in pixels; -1 for none
  bool markup = false;
  double lineSpacing = 0;  // extra pixels between lines
};

struct Extent {
  double width, height;
};

// A panel that text is set in, in the drawing's own coordinates. An empty
// one stands for the whole picture.
struct Panel {
  double x = 0, y = 0, width = 0, height = 0;
};

// Layout check: every text run is measured against its panel as it is
// drawn; one that reaches past it is reported under the picture being drawn
// on this thread.
void BeginPicture(const std::string &file);
// Every report so far, one line each ("file: text ... runs past its panel").
std::vector<std::string> LayoutFaults();
Extent MeasureText(cairo_t *cr, const std::string &text, const TextStyle &style);
// Size of the inked part only (no line gaps).
Extent MeasureInk(cairo_t *cr, const std::string &text, const TextStyle &style);
// Draws with the layout's top-left at (x, y); returns the size drawn.
Extent DrawText(cairo_t *cr, const std::string &text, double x, double y, const TextStyle &style,
                const Panel &panel = {});
// Shrinks style.px until the text fits in maxWidth x maxHeight.
TextStyle FitText(cairo_t *cr, const std::string &text, TextStyle style, double maxWidth,
                  double maxHeight);
// Draws a single line centred on (cx, cy) by its ink extents.
void DrawTextCentred(cairo_t *cr, const std::string &text, double cx, double cy, const TextStyle &style,
                     const Panel &panel = {});
// The same as a path, for outlined lettering.
void TextPathCentred(cairo_t *cr, const std::string &text, double cx, double cy, const TextStyle &style);

// Picture families, each adding its jobs to the list.
void AddCardJobs(std::vector<Job> &jobs);
void AddTableJobs(std::vector<Job> &jobs);
void AddBackgroundJobs(std::vector<Job> &jobs);
void AddDialogJobs(std::vector<Job> &jobs);
void AddHelpJobs(std::vector<Job> &jobs);

// Shared pieces that several families draw.
void DrawCardFace(cairo_t *cr, int value, int suit, double x, double y);  // one 108 x 150 face
void DrawCardBack(cairo_t *cr, int game, double x, double y);           // one 108 x 150 back
void DrawMascot(cairo_t *cr, double x, double y, double scale, int mood);
uint32_t GameAccent(int game);
const char *GameName(int game);
std::string GameSlug(int game);  // file-name form of the game name
// A heading: an icon disc with a symbol, the words, and a rule underneath.
void DrawHeading(Canvas &c, const std::string &text, uint32_t colour, const std::string &symbol);
constexpr int kGameCount = kNumGames;

}  // namespace art
