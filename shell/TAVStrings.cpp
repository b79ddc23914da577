/*
 * Texts are looked up by id in the string resources and handed out as copies. An id the resources
 * lack is reported through VDebugStr, then answered from the small built-in table, else with the
 * empty text. The family functions only add their offset and go through GetMyString, so they share
 * this fallback. HasMyString asks the resources alone and can be false for an id that GetMyString
 * still answers, such as 100.
 */
#include "TAVStrings.h"

#include "KPLResourceDB.h"
#include "KPLUtilities.h"

namespace {

struct BuiltInText {
    int16_t id;
    const char *text;
};

// The program's own wording for the texts whose absence would leave a
// dialog without buttons or the preferences without a file name.
constexpr BuiltInText kBuiltInTexts[] = {
    {100, "OK"},
    {101, "Cancel"},
    {102, "TAV"},
    {814, "TAV.prefs"},
};

const char *Lookup(int16_t id)
{
    char *text = nullptr;
    if (GetStringResource(id, &text) && text)
        return text;
    return nullptr;
}

} // namespace

bool HasMyString(int16_t id)
{
    return Lookup(id) != nullptr;
}

std::string GetMyString(int16_t id)
{
    if (const char *text = Lookup(id))
        return text;
    VDebugStr("Couldn't read in string resource %d", id);
    for (const BuiltInText &b : kBuiltInTexts)
        if (b.id == id)
            return b.text;
    return {};
}

std::string GetStatsStr(int16_t n)
{
    return GetMyString(static_cast<int16_t>(700 + n));
}

std::string GetUsefulString(int16_t n)
{
    return GetMyString(static_cast<int16_t>(800 + n));
}

std::string GetErrorString(int16_t n)
{
    return GetMyString(static_cast<int16_t>(1000 + n));
}

std::string GetBlurbString(int16_t n)
{
    return GetMyString(static_cast<int16_t>(2001 + n));
}

std::string GetTitleText(int16_t id)
{
    std::string text = GetMyString(id);
    // Only emptiness is tested, so a text that is present but empty is replaced like a missing
    // one.
    return text.empty() ? GetMyString(102) : text;
}

std::string GetMessageText(int16_t id)
{
    std::string text = GetMyString(id);
    if (text.empty())
        text = "Message " + std::to_string(id) + " is missing from the game's texts (TAV.txt).";
    return text;
}
