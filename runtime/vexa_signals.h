#pragma once

// The crash report: installs vexa_signalhandler for the abort and the
// segmentation-fault signals, on a stack of its own so that a stack
// overflow is reported as well. A file size limit makes writes fail rather
// than end the program.
void vexa_initsignals();

// The address that the crash report asks the player to write to.
extern const char vexa_supportaddress[];

// Writes the crash report to standard error and ends the process: status 6
// after an abort, 255 after a segmentation fault or a crash in the report.
[[noreturn]] void vexa_signalhandler(int signal);
