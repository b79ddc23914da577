#include <glib.h>

#include "KPLView.h"

void KPLOffView::SetImage(KPLImage *img)
{
    if (!img || !img->HasBits())
        g_error("No memory in image");
    image = img;
    drawable = img->pixels; // shared: the view keeps the buffer it draws into
    bounds = img->bounds;
}

void KPLOffView::Set1Pixel(int16_t x, int16_t y, const KPLColor *c)
{
    if (drawable)
        KPLBlit::SetPixel(*drawable, gc.clip, CurrentFill(KPLPixelOf(*c)), x, y);
}
