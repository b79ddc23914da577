#pragma once
#include <cstdint>

#include "KPLMenu.h"
#include "TAVGameTable.h"

// The menu bar and its commands. Lookup keys and commands are the ids of
// the menu table; the Game menu's items are 303 + game index.
class TAVMenu : public KPLMenu {
public:
    TAVMenu() = default;
    ~TAVMenu() override = default;

    void Init(short menuBarId) override;
    void DoCmd(long command) override;

    void FixOptionsMenu();
    void FixEditMenu();
    void FixPlayerMenu();
    // The offset from `first` of the first item from lookup key first to
    // last whose label is `text`; -1 when none.
    int16_t FindMenuItem(const char *text, int16_t first, int16_t last);
    void MyCheckMenuItem(long command, uint8_t on);
    void SetText(long, const char *) {}
};

extern TAVMenu gTAVMenu;
extern int32_t gMenuCallbacksBlocked; // our own changes of check and radio items are under way

inline constexpr long kFirstGameCommand = kGameTable[0].menuLabel;
inline constexpr int kGameCount = kNumGames;

// The Game menu's active item follows gGameChoice.
void FixGameMenu();
void SetUpHelpMenu();
