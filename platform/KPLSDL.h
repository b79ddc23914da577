#pragma once
#include <string>

// Starts SDL and registers its shutdown as an exit handler. SDL 2 has no
// CD-ROM part (the runtime library lists the drives), so no subsystem is
// started here whether or not the CD-ROM is wanted; the audio part opens
// with the mixer. SDL installs no signal handlers: SIGINT and SIGTERM keep
// ending the program. False, with SDL's error text in *error, when SDL fails.
bool KPLStartSDL(bool withCDROM, std::string *error);

// Points the mixer's MIDI synthesiser at the instrument map in `dir`.
void KPLSetMidiInstrumentDir(const char *dir);
