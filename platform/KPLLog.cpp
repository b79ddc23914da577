/*
 * Formats a printf-style message and routes it by level: debug and trace lines to g_print,
 * messages and warnings to GLib's log.
 */
#include "KPLLog.h"

#include <glib.h>

#include "KPLUtilities.h"

void KPLLogV(KPLLogLevel level, const char *format, va_list args)
{
    // Tested before formatting, so a suppressed debug line allocates nothing; trace lines ignore
    // this switch.
    if (level == KPLLogLevel::kDebug && !bDebugMessages)
        return;
    gchar *text = g_strdup_vprintf(format, args);
    switch (level) {
    case KPLLogLevel::kDebug:
    case KPLLogLevel::kTrace:
        g_print("%s\n", text);
        break;
    case KPLLogLevel::kMessage:
        // Passed through "%s" because a percent sign in the finished text would otherwise be read
        // as a conversion.
        g_log(nullptr, G_LOG_LEVEL_MESSAGE, "%s", text);
        break;
    case KPLLogLevel::kWarning:
        g_log(nullptr, G_LOG_LEVEL_WARNING, "%s", text);
        break;
    }
    g_free(text);
}

void KPLLog(KPLLogLevel level, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KPLLogV(level, format, args);
    va_end(args);
}
