/*
 * Finds texts with a built-in fallback and fills in a value; only the first "%s" is replaced, and
 * one inside the value stays.
 */
#include "TAVPrefsText.h"

#include "KPLResourceDB.h"

const char *TextOr(int16_t id, const char *builtIn)
{
    char *text = nullptr;
    if (GetStringResource(id, &text) && text)
        return text;
    return builtIn;
}

std::string TextWith(const char *text, const std::string &value)
{
    std::string out = text;
    if (const size_t at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, value);
    return out;
}
