#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "KPLApp.h"
#include "KPLFileSpec.h"

// The application object: start-up, the 50 ms tick and the keys that reach
// the application.
class TAVApp : public KPLApp {
public:
    TAVApp() = default;
    ~TAVApp() override = default;

    short KeyStroke(short key, short modifiers) override;
    void Idle() override;
    void Init() override;
    virtual void DoKeyUp(short key);

    KPLFileSpec fFileSpec{std::string_view{}}; // the working directory, set by Init
};

extern TAVApp gApp;

extern int32_t gInitTime;  // 1 while the splash picture is up
extern uint8_t gDoneFlag;  // the player asked to quit
extern int16_t gVerlaIndex;
extern int16_t gThreeShufflesIndex;

// The program from the opened display to the end of the main loop: the
// window, the start-up sequence, the tick and the shutdown. The result is
// the program's exit status.
// Starts reading the splash and card-face pictures on a worker thread (see
// KPLReadPicturesAhead); main calls it once the resource texts are loaded.
void ReadStartUpPicturesAhead();
int RunTAV();

// Connects the engine to the program's menus, sounds and dialogs.
void InstallShellHooks();
void InitStuff();
// Whether the resource texts hold what the table cannot be shown without:
// the title, the name of the first game dealt and the card faces' picture.
bool HasTableTexts();
bool IsDataMissing();
void CheckForCDROM();
// The rest of the start-up, run once from the first expose of the table.
void ScheduleFinishInit();
int FinishInit(void *data);
int GtkIdle(void *data);
// The quit command: the main loop (and any dialog open in it) is left, and
// the shutdown saves the deal, its undo history and the statistics. The end
// signals take the same way out.
void QuitTAV();
void CleanupTAV();

// How the start-up asks a question; replaced in tests. Answers 1 for OK.
using TAVQuestion = uint8_t (*)(int picture, const char *title, const char *message);
void SetStartupQuestion(TAVQuestion question);
// The drives the start-up searches and the mount table it reads; replaced in
// tests. An empty table puts the system's drives and table back.
void SetStartupDrives(std::vector<std::string> devices, std::string mountTable);
