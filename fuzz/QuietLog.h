#pragma once
// The readers warn about every damaged line; a fuzz run would spend its time
// printing them.
#include <glib.h>

namespace fuzzinput {

inline void QuietLog()
{
    g_log_set_default_handler([](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr);
    g_set_print_handler([](const gchar *) {});
}

} // namespace fuzzinput
