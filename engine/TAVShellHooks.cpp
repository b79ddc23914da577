#include "TAVShellHooks.h"

#include <utility>

namespace {
// Reached from static objects' constructors too, so built on first use.
TAVShellHooks &Hooks()
{
    static TAVShellHooks hooks;
    return hooks;
}
} // namespace

void SetShellHooks(TAVShellHooks hooks)
{
    Hooks() = std::move(hooks);
}

const TAVShellHooks &GetShellHooks()
{
    return Hooks();
}

void TAVPlaySound(int16_t id)
{
    if (Hooks().playSound)
        Hooks().playSound(id);
}

void MusicIdle()
{
    if (Hooks().musicIdle)
        Hooks().musicIdle();
}
