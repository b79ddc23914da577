#pragma once
#include <cstdint>
#include <string>

// A text of the resource database by id, or the built-in text when the
// database has none (never null). The database's string is not copied.
const char *TextOr(int16_t id, const char *builtIn);

// The text with its one "%s" replaced by value (no other conversions are
// taken from a resource text).
std::string TextWith(const char *text, const std::string &value);
