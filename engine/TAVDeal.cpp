#include "TAVDeal.h"

namespace {
TAVDeal *sCurrentDeal = nullptr;
}

TAVDeal *TAVCurrentDeal()
{
    return sCurrentDeal;
}

void SetCurrentDeal(TAVDeal *deal)
{
    sCurrentDeal = deal;
}
