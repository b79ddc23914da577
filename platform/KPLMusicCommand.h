#pragma once
#include <string>
#include <sys/types.h>

// The external music program: a command the player names, run without a
// shell with the song's path as its last argument, one song at a time. It
// runs in a process group of its own, so that what it starts in turn is
// paused and ended with it. Nothing here waits for it: a program that is
// stopped is asked to end (SIGTERM) and is killed when it is still there
// after a short grace; it is reaped from the main loop, or by the next call.

// The command, split at blanks (a double-quoted word may hold blanks); null
// or blank: none. Stops a program that plays.
void KPLSetPlayerCommand(const char *command);
bool KPLHasPlayerCommand();
// Starts the command for `song`, stopping the one that plays. The program's
// id, or -1 when it could not be started.
pid_t KPLStartPlayer(const std::string &song);
// Stops the program that plays (only when it is `pid`, unless that is -1).
void KPLStopPlayer(pid_t pid = -1);
// True while the program started last plays (a paused one counts).
bool KPLPlayerRunning();
void KPLPausePlayer(bool pause);
bool KPLPlayerPaused();
// Ends every program started, waiting at most the grace before it kills
// them; for the end of the run.
void KPLEndPlayers();
