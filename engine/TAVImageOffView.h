#pragma once
#include <cstdint>
#include <new>

#include "KPLImage.h"
#include "KPLUtilities.h"
#include "KPLView.h"

// An off-screen view that owns the image it draws into.
class TAVImageOffView : public KPLOffView {
public:
    KPLImage fImage;
};

// The low 16 bits of the recorded error code: what a failed creator returns.
inline int16_t ErrorCodeResult()
{
    return static_cast<int16_t>(gErrorCode & 0xFFFF);
}

// The one way every off-screen view is made: the view, then its image of
// imageWidth x imageHeight with its bits, attached, placed at (0, 0) and given
// the view size. Gives up when an error is already recorded (-108) or when a
// step records one (that code); *out is set only on success (0).
template <class View>
int16_t CreateImageOffView(View **out, int16_t depth, int16_t imageWidth, int16_t imageHeight,
                           int16_t viewWidth, int16_t viewHeight)
{
    View *view = new (std::nothrow) View();
    if (!view)
        SetErrorCode(-108);
    if (gErrorCode != 0) {
        delete view;
        return -108;
    }
    view->Init(depth);
    view->fImage.Init(nullptr, imageWidth, imageHeight, depth);
    if (gErrorCode == 0)
        view->fImage.AllocateBits();
    if (gErrorCode != 0) {
        delete view;
        return ErrorCodeResult();
    }
    view->SetImage(&view->fImage);
    view->Move(0, 0);
    view->Size(viewWidth, viewHeight);
    *out = view;
    return 0;
}
