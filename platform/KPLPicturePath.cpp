#include "KPLImage.h"

#if __has_include("KPLResourceDB.h") && __has_include("vexa_paths.h")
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
#else
// The resource text and the data paths are not in this tree yet: no picture
// can be found by id.
bool KPLPicturePath(int16_t, std::string *)
{
    return false;
}
#endif
