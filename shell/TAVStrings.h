#pragma once
// Texts of the resource text by id, handed out as copies the caller owns.
#include <cstdint>
#include <string>

// The text of `id`. When the resource text lacks it: the program's own text
// for the few ids it cannot do without (the button labels, its name, the
// preferences file's name), else the empty text; never a null pointer.
std::string GetMyString(int16_t id);
// Whether the resource text has a text of `id`.
bool HasMyString(int16_t id);

// The text families by offset.
std::string GetStatsStr(int16_t n);     // 700 + n
std::string GetUsefulString(int16_t n); // 800 + n
std::string GetErrorString(int16_t n);  // 1000 + n
std::string GetBlurbString(int16_t n);  // 2001 + n

// Texts a dialog shows, never empty: a missing title becomes the program's
// name (text 102), a missing message a note that names the missing id.
std::string GetTitleText(int16_t id);
std::string GetMessageText(int16_t id);
