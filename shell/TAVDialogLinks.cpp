/*
 * Keeps one shared set of links, replaced whole by each SetDialogLinks.
 */
#include "TAVDialogLinks.h"

#include <utility>

namespace {
TAVDialogLinks sLinks;
}

void SetDialogLinks(TAVDialogLinks links)
{
    sLinks = std::move(links);
}

const TAVDialogLinks &GetDialogLinks()
{
    return sLinks;
}
