/*
 * Switches a fill between solid levels and a repeated tile, dropping any old tile through Reset
 * before the new state is set.
 */
#include "KPLPattern.h"

#include <string>

#include "KPLImage.h"
#include "KPLUtilities.h"
#include "KPLXpm.h"

void KPLPattern::SetLevel(uint16_t level)
{
    Reset();
    red = green = blue = level;
}

void KPLPattern::Reset()
{
    if (isPixmap) {
        tile.reset();
        isPixmap = 0;
        return;
    }
    red = green = blue = 0;
}

void KPLPattern::Load(int16_t id)
{
    std::string path;
    bool known = KPLPicturePath(id, &path);
    // Comes before the read, so a failed load leaves white if the pattern was solid, the old
    // levels if tiled.
    Reset();
    std::shared_ptr<KPLPixels> pixels;
    if (!known || !KPLReadXpm(path.c_str(), &pixels, nullptr)) {
        VDebugStr("Pattern pixmap image %s could not be allocated.", known ? path.c_str() : "(no name)");
        return;
    }
    tile = std::move(pixels);
    isPixmap = 1;
}
