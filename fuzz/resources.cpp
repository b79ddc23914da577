// The resource text read from any file, then looked up in every table.
#include <cstdint>
#include <cstring>

#include "FuzzInput.h"
#include "KPLResourceDB.h"
#include "QuietLog.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzinput::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzinput::File file(data, size, "TAV.txt");
    if (!InitializeDB(file.Path()))
        return 0;
    // The ids the game uses lie in a few ranges; the ends of the id range and
    // the first ids cover the conversions.
    static const int16_t kIds[] = {-32768, -1, 0, 1, 2, 3, 7, 10, 99, 100, 128, 200, 255, 256,
                                   1000, 4464, 10000, 32000, 32201, 32767};
    for (int16_t id : kIds)
        for (auto lookup : {GetStringResource, GetPixmapResource, GetMenuString, GetSoundResource}) {
            char *text = nullptr;
            if (lookup(id, &text))
                fuzzinput::Expect(text != nullptr && std::strlen(text) < size + 1, "a found text is a string");
            else
                fuzzinput::Expect(text == nullptr, "a missing text is null");
        }
    CloseDB();
    return 0;
}
