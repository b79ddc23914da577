/*
 * Draws a caption in dark grey with Pango, the top left corner of its layout at the given point.
 */
#pragma once
// The caption under or over a picture on a developer's sheet.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

inline void SheetLabel(cairo_t *cr, const std::string &text, double x, double y, double px = 11) {
  PangoLayout *layout = pango_cairo_create_layout(cr);
  PangoFontDescription *desc = pango_font_description_from_string("DejaVu Sans");
  // Absolute sizes are in Pango units of the target, so px = 11 becomes 11 * PANGO_SCALE and the
  // screen's dpi plays no part.
  pango_font_description_set_absolute_size(desc, px * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}
