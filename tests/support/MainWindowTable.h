#pragma once
// The main window at size 3 over its table, made from the standard table
// pictures and a splash picture, as the program has it after start-up.
#include <cstdint>

#include <gtest/gtest.h>

#include "CBackgroundManager.h"
#include "CGame.h"
#include "KPLUtilities.h"
#include "KPLPixels.h"
#include "TableFixture.h"
#include "TableViews.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"
#include "ResetWorld.h"

namespace tabletest {

inline constexpr uint32_t kSplash = 0xA0522D; // the splash picture (32100), 20 x 10

template <class Window = TAVWindow>
class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new PictureDir;
        AddTablePictures(*dir, 48, 68);
        dir->Solid(32100, 20, 10, kSplash);
        dir->Install();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        window.Init(0);
        gTheWindow = &window;
        gWindowSize = 3;
        window.FixWindowSize();
        PrepareTableDrawing();
        ASSERT_TRUE(MakeTableViews());
        gDoUpdateDraw = 0;
    }
    void TearDown() override
    {
        KPLSetPixelMemoryLimit(0);
        DisposeAllTheOffscreenStuff();
        gBGManager.FREE();
        gTheWindow = nullptr;
        gGame = nullptr; // the deal was lent by the test
        ResetWorld();
        gDoUpdateDraw = 0;
        gErrorCode = 0;
    }

    // A deal of the game from the seed, drawn on off-screen 1; the current game.
    static void Deal(CGame &game, uint32_t seed)
    {
        gGame = &game;
        gDrawView = gOffscreen1;
        SetRandSeed(seed);
        game.ITheGame(0);
        game.IGame(0);
    }

    Window window;
    static inline PictureDir *dir = nullptr;
};

} // namespace tabletest
