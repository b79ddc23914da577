#pragma once
// The main window at the largest size (1460 x 850, cards 108 x 150) with its
// off-screen set made from the program's own pictures, on the screen when
// there is a display, and a FreeCell deal drawn on it.
#include <cstdio>
#include <string>

#include <gtk/gtk.h>

#include "BuiltData.h"
#include "CBackgroundManager.h"
#include "CFreeCell.h"
#include "KPLResourceDB.h"
#include "TAVCardDrawing.h"
#include "TAVCardImages.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVSharedRoutines.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"
#include "vexa_paths.h"

// The main window without the rest of the start-up its first expose would
// schedule (the first deal would replace the bench's own).
class BenchWindow : public TAVWindow {
protected:
    void FirstExpose() override {}
};

struct Table {
    BenchWindow window;
    bool onScreen = false;

    explicit Table(bool useDisplay)
    {
        gWindowSize = 7;
        SetWindowSizeGlobals();
        gCardCurve = 8;
        SetUpOffScreenRectArray();
        SetUpColors();
        SetUpCardMask();
        gBGManager.IBGManager();
        gGameChoice = 12;
        gShowScore = 1;
        gFlyingCardsOn = 1;
        if (AllocateEverything() != 0 || UpdateOffscreenViews() != 0)
            std::fprintf(stderr, "the off-screen set could not be made\n");
        window.Init(0);
        if (useDisplay && window.window) {
            window.vbox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
            gtk_container_add(GTK_CONTAINER(window.window), window.vbox);
            window.eventBox = gtk_event_box_new();
            gtk_box_pack_end(GTK_BOX(window.vbox), window.eventBox, TRUE, TRUE, 0);
            GtkWidget *area = gtk_drawing_area_new();
            gtk_container_add(GTK_CONTAINER(window.eventBox), area);
            window.SetDrawingArea(area);
            gtk_widget_show_all(window.vbox);
        }
        window.Size(gWindowWidth, gWindowHeight);
        gTheWindow = &window;
        if (useDisplay && window.window) {
            window.Show();
            for (int i = 0; i < 200 && !(window.drawingArea && gtk_widget_get_realized(window.drawingArea)); ++i) {
                while (gtk_events_pending())
                    gtk_main_iteration();
                g_usleep(5000);
            }
            onScreen = window.drawingArea && gtk_widget_get_realized(window.drawingArea);
        }
    }
    ~Table()
    {
        gTheWindow = nullptr;
        DisposeAllTheOffscreenStuff();
        gBGManager.FREE();
        if (window.window)
            gtk_widget_destroy(window.window);
    }
};

// A FreeCell deal on the table, drawn and shown.
struct Deal {
    CFreeCell game;
    Deal()
    {
        gGame = &game;
        gDoingUndo = 1;
        gAutoPlayUpOn = 0;
        SetRandSeed(11982);
        gDrawView = nullptr;
        game.ITheGame(0);
        game.IGame(0);
        gDoingUndo = 0;
        gDrawView = gOffscreen1;
        game.Draw();
        CopyToWindow(1, gTheWindow->bounds);
    }
    ~Deal() { gGame = nullptr; }
};

