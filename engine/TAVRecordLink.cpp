/*
 * Keeps the link in one file-local object that each set replaces whole.
 */
#include "TAVRecordLink.h"

#include <utility>

namespace {
TAVRecordLink sLink;
}

void SetRecordLink(TAVRecordLink link)
{
    sLink = std::move(link);
}

const TAVRecordLink &GetRecordLink()
{
    return sLink;
}
