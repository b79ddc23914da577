// A picture read from any file: the pixels and the mask agree in size, and
// the colour parser takes any text.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "KPLBitmap.h"
#include "KPLPixels.h"
#include "KPLXpm.h"
#include "QuietLog.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzinput::QuietLog();
    // The program's own cap on picture memory keeps a header's claimed size
    // from taking the fuzzer's whole allowance.
    KPLSetPixelMemoryLimit(64u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 64) {
        KPLColor c;
        KPLParseColor(std::string(reinterpret_cast<const char *>(data), size).c_str(), &c);
    }
    fuzzinput::File file(data, size, "picture.xpm");
    std::shared_ptr<KPLPixels> pixels;
    std::shared_ptr<KPLBitmap> mask;
    if (KPLReadXpm(file.Path(), &pixels, &mask)) {
        fuzzinput::Expect(pixels && mask, "a read picture has pixels and a mask");
        fuzzinput::Expect(pixels->Width() == mask->Width() && pixels->Height() == mask->Height(),
                          "pixels and mask agree in size");
        if (pixels->Width() > 0 && pixels->Height() > 0)
            (void)pixels->Get(pixels->Width() - 1, pixels->Height() - 1);
    }
    return 0;
}
