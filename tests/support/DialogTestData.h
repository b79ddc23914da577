#pragma once
// The texts and pictures of the dialog tests: tests/fixtures/dialogs, loaded
// as the resource text with its pixmaps directory, and the dialog links
// recording what the dialogs asked of the program.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KPLResourceDB.h"
#include "TAVDialogLinks.h"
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
        SetDialogLinks({});
        vexa_setcdrompath("");
        CloseDB();
    }
    DialogTestData(const DialogTestData &) = delete;
    DialogTestData &operator=(const DialogTestData &) = delete;
};

// Links that note every sound and arrow request, with a voice option and a
// player name of the test's choosing.
struct RecordedLinks {
    std::vector<int16_t> sounds;
    int arrows = 0;

    void Install(uint8_t voiceOption, std::string name = "Ann")
    {
        TAVDialogLinks links;
        links.playSound = [this](int16_t id) { sounds.push_back(id); };
        links.voiceOption = [voiceOption] { return voiceOption; };
        links.showArrowCursor = [this] { ++arrows; };
        links.playerName = [name] { return name; };
        SetDialogLinks(std::move(links));
    }
};
