#pragma once
#include <cstdint>

#include <glib.h>

// The resource text database: every user-visible text, menu label and
// picture or sound file name of the game, looked up by id. Read once from
// TAV.txt; the strings belong to the database and stay valid until CloseDB.
//
// Line syntax:
//   <id> "text"              a text (kept as written between the quotes)
//   <id> MENU "label"        a menu label
//   <id> PIXMAP "file.xpm"   a picture file name
//   <id> SOUND "file.wav"    a sound file name
//   // ...                   a comment (also <id> // ...)
// A backslash at the end of a line continues the value on the next line;
// backslash-n inside a value is a newline. A later record replaces an
// earlier one with the same id and kind; a line that does not start with a
// number belongs to the id of the record before it.

// Loads the file. When it cannot be opened or is not a regular file of at
// most 16 MB, says so on standard output and
// returns false; the caller decides how to end.
bool InitializeDB(const char *path);
void CloseDB();

// Each sets *out to the stored string, or to null and returns false when
// the id is not defined in that table.
bool GetStringResource(int16_t id, char **out);
bool GetPixmapResource(int16_t id, char **out);
bool GetMenuString(int16_t id, char **out);
bool GetSoundResource(int16_t id, char **out);

// Key order of the tables: the first id minus the second.
gint CompareFunction(gconstpointer a, gconstpointer b);
