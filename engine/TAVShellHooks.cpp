#include "TAVShellHooks.h"

#include <utility>

namespace {
TAVShellHooks sHooks;
}

void SetShellHooks(TAVShellHooks hooks)
{
    sHooks = std::move(hooks);
}

const TAVShellHooks &GetShellHooks()
{
    return sHooks;
}

void TAVPlaySound(int16_t id)
{
    if (sHooks.playSound)
        sHooks.playSound(id);
}

void MusicIdle()
{
    if (sHooks.musicIdle)
        sHooks.musicIdle();
}
