#pragma once
// The texts and pictures of the dialog tests (tests/fixtures/dialogs, loaded
// as the resource text with its pixmaps directory), and a current player
// with the sounds the dialogs ask for recorded.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CPlayer.h"
#include "KPLResourceDB.h"
#include "TAVPlayers.h"
#include "TAVSharedState.h"
#include "TAVShellHooks.h"
#include "vexa_paths.h"

class DialogTestData {
public:
    DialogTestData()
    {
        const std::string dir = std::string(TAV_FIXTURE_DIR) + "/dialogs";
        EXPECT_TRUE(InitializeDB((dir + "/TAV.txt").c_str()));
        vexa_setcdrompath(dir.c_str());
    }
    ~DialogTestData()
    {
        vexa_setcdrompath("");
        CloseDB();
    }
    DialogTestData(const DialogTestData &) = delete;
    DialogTestData &operator=(const DialogTestData &) = delete;
};

// While it lives: the voice option as given, a current player of that name
// (statistics empty) and every sound requested noted in `sounds`.
class RecordedSounds {
public:
    explicit RecordedSounds(uint8_t voiceOption, const char *name = "Ann") : fOldVoice(gUseViveraVoice)
    {
        gUseViveraVoice = voiceOption;
        gPlayers[0] = CPlayer{};
        SetText(gPlayers[0].fPlayerName, name);
        gPlayer = &gPlayers[0];
        TAVShellHooks hooks;
        hooks.playSound = [this](int16_t id) { sounds.push_back(id); };
        SetShellHooks(std::move(hooks));
    }
    ~RecordedSounds()
    {
        SetShellHooks({});
        gPlayer = nullptr;
        gUseViveraVoice = fOldVoice;
    }
    RecordedSounds(const RecordedSounds &) = delete;
    RecordedSounds &operator=(const RecordedSounds &) = delete;

    CPlayer &Player() { return *gPlayer; }
    std::vector<int16_t> sounds;

private:
    uint8_t fOldVoice;
};
