#pragma once

// The fully static program carries its own copy of every library it uses. A
// module of the host (a GIO extension, an OpenGL driver, an input-method or
// picture loader, a sound plug-in) would bring a second C library and toolkit
// into its process, so that program steers the libraries away from every
// module before the toolkit starts, and refuses to load any file that is
// asked for nevertheless. The dynamically linked program leaves the host's
// modules as they are.

// True in the fully static program.
bool KPLIsFullyStatic();

// Points the libraries away from the host's modules; called before the
// toolkit reads its options.
void KPLKeepHostModulesOut();

// The compiled settings schemas the toolkit's dialogs read lie in schemas/ of
// the data directory of the fully static program.
void KPLUseOwnSchemas(const char *dataPath);

// Whether the file chooser can be made: it ends the program when the
// toolkit's settings schemas are not installed.
bool KPLFileChooserAvailable();
