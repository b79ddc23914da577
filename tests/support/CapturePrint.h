#pragma once
#include <string>

#include <glib.h>

// Collects what the toolkit's print function writes while it lives: traces
// and debug lines end up there.
class CapturePrint {
public:
    CapturePrint()
    {
        sText.clear();
        fOld = g_set_print_handler([](const gchar *text) { sText += text; });
    }
    ~CapturePrint() { g_set_print_handler(fOld); }
    CapturePrint(const CapturePrint &) = delete;
    CapturePrint &operator=(const CapturePrint &) = delete;

    const std::string &Text() const { return sText; }

private:
    // The print function takes no user data, so the text has one home.
    static inline std::string sText;
    GPrintFunc fOld;
};
