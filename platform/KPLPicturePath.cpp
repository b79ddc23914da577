/*
 * Builds a pixmap's path from the CD-ROM root when there is one, else the data root; *path changes
 * only on success.
 */
#include "KPLImage.h"
#include "KPLResourceDB.h"
#include "vexa_paths.h"

bool KPLPicturePath(int16_t id, std::string *path)
{
    char *name = nullptr;
    if (!GetPixmapResource(id, &name) || !name)
        return false;
    const char *base = vexa_hascdrompath() ? vexa_getcdrompath() : vexa_getdatapath();
    *path = std::string(base ? base : "") + "/pixmaps/" + name;
    return true;
}
