#pragma once
#include <cstdarg>

// How far a report goes. Reports of the platform, engine and shell go out
// through KPLLog so that one place knows the channels.
enum class KPLLogLevel {
    kDebug,   // developer diagnostic: printed only while bDebugMessages is set
    kTrace,   // plain line on standard output
    kMessage, // note, e.g. a record store repaired or a question nobody could answer
    kWarning, // recoverable problem
};

// Writes one report line; the line end is added here.
void KPLLog(KPLLogLevel level, const char *format, ...) __attribute__((format(printf, 2, 3)));
void KPLLogV(KPLLogLevel level, const char *format, va_list args) __attribute__((format(printf, 2, 0)));
