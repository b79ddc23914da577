// A user profile read from any file, then every key it set read back in
// each form.
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "vexa_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzinput::File file(data, size, "userprofile.txt");
    vexa_readprofile(file.Path());
    // The keys the game reads, and the first one of the file.
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string first = text.substr(0, text.find('='));
    for (const char *key : {"nosound", "nocdrom", "fullscreen", "cdrom", "midicmd", first.c_str()}) {
        const char *value = vexa_getconfig_str(key);
        fuzzinput::Expect(value != nullptr, "a key reads as a string");
        (void)vexa_getconfig_bool(key);
        (void)vexa_getconfig_int(key);
        (void)vexa_getconfig_float(key);
    }
    vexa_clearconfig();
    return 0;
}
