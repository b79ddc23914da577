#pragma once
#include <cstdint>

// The toolkit's start and its main loop, for code that must not see the
// toolkit itself.

// Takes the toolkit's own options out of the command line (no display is
// opened, so -h and -v work anywhere). The program is an X program.
void KPLParseToolkitArgs(int *argc, char ***argv);
// Opens the display; false when there is none.
bool KPLOpenDisplay(int *argc, char ***argv);
// Error-level log messages end the program through abort (the crash report
// expects the abort signal, where the toolkit would stop on a trap).
void KPLAbortOnFatalLog();

// A main-loop callback: nonzero keeps it installed, 0 removes it.
using KPLSourceFunc = int (*)(void *data);
unsigned KPLAddTimeout(uint32_t ms, KPLSourceFunc func, void *data);
unsigned KPLAddIdle(KPLSourceFunc func, void *data);
void KPLRemoveSource(unsigned id);

// Runs the main loop until KPLQuitMainLoop (at once when the program is
// leaving, see below).
void KPLRunMainLoop();
void KPLQuitMainLoop();
// Leaves the main loop and every loop nested in it: the innermost at once
// (an open modal dialog ends as if cancelled), each one around it as soon as
// control is back in it.
void KPLLeaveAllMainLoops();
// Whether a loop runs inside the main loop (a modal dialog is up).
bool KPLInNestedLoop();
// Whether the program is leaving its loops: a modal dialog now would hold up
// its end.
bool KPLLeaving();
// The end signals (SIGTERM, SIGINT, SIGHUP) call handler from the main loop,
// never in signal context; before any loop runs they wait for the first.
void KPLOnEndSignals(void (*handler)());
// One pass of the main loop; with mayBlock it waits for an event.
void KPLMainLoopIteration(bool mayBlock);
// Handles whatever is pending now, waiting for nothing.
void KPLHandlePendingEvents();
