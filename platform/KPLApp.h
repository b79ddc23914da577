#pragma once
#include <cstdint>

#include "KPLFileSpec.h"
#include "KPLFocus.h"
#include "KPLGeometry.h"

// Base of the program's single application object. Constructing it
// registers it in gKPLApp (the toolkit's tick reaches Idle through it) and
// notes the working directory in gAppsFolder.
class KPLApp : public KPLFocus {
public:
    KPLApp();
    ~KPLApp() override;
    KPLApp(const KPLApp &) = delete;
    KPLApp &operator=(const KPLApp &) = delete;

    short KeyStroke(short key, short modifiers) override;
    virtual void Init() {}
    virtual void Suspend() {}
    virtual void Resume() {}
};

extern KPLApp *gKPLApp;
extern uint8_t gSuspended;
extern KPLRect gGrowLimit;
extern KPLRect gDragLimit;
