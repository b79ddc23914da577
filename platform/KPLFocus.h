#pragma once
#include "KPLGeometry.h"

// Anything that takes input: the views, the window and the application.
class KPLFocus {
public:
    virtual ~KPLFocus() = default;
    virtual short KeyStroke(short /*key*/, short /*modifiers*/) { return 0; }
    virtual short Click(KPLPoint /*where*/, unsigned long /*when*/, short /*modifiers*/) { return 0; }
    virtual void Idle() {}
};
