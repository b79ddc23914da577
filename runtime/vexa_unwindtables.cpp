// The unwind tables of the fully static program.
//
// A static link's start-up code hands the whole .eh_frame to the unwinder's
// registry, which reads and sorts every entry of it on the first stack walk
// or exception: some 3 MB read and a sorted copy made, tens of milliseconds.
// The program is linked with --eh-frame-hdr, and with
// --wrap=__register_frame_info and --wrap=__deregister_frame_info, which
// route the start-up code's two calls here: when the C library can find the
// table's sorted header for the program's own code, the unwinder finds each
// entry there by binary search, and the registry is left empty. Without a
// header the tables are registered as before.
#ifdef TAV_FULLY_STATIC

#include <dlfcn.h>

extern "C" {

void __real___register_frame_info(const void *begin, void *object);
void *__real___deregister_frame_info(const void *begin);

namespace {
void *sUnregistered = nullptr;
}

void __wrap___register_frame_info(const void *begin, void *object)
{
    // Before glibc 2.35 the unwinder looks elsewhere: the tables stay registered.
#ifdef DLFO_STRUCT_HAS_EH_DBASE
    dl_find_object found{};
    if (_dl_find_object(reinterpret_cast<void *>(&__wrap___register_frame_info), &found) == 0 &&
        found.dlfo_eh_frame) {
        sUnregistered = object;
        return;
    }
#endif
    __real___register_frame_info(begin, object);
}

void *__wrap___deregister_frame_info(const void *begin)
{
    if (sUnregistered)
        return sUnregistered;
    return __real___deregister_frame_info(begin);
}

} // extern "C"

#endif
