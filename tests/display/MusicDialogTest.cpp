// The music preferences dialog on a real X server: the playlist edited
// beside the available songs, previews, the volume and the options, and
// what OK stores and Cancel puts back.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "AudioFiles.h"
#include "DialogDriver.h"
#include "DialogTestData.h"
#include "GtkScreen.h"
#include "KPLDialog.h"
#include "KPLMusic.h"
#include "KPLSound.h"
#include "TAVMusic.h"
#include "TAVMusicDialog.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Rows(GtkWidget *list)
{
    return KPLListRows(list);
}

// Clears the old selection first, so afterwards exactly the given rows are selected; an empty list
// leaves the view with no selection at all. Naming several rows relies on the view allowing
// multiple selection. The path is only read by the select call, so it is freed here each time
// round.
void Select(GtkWidget *window, const char *list, const std::vector<int> &rows)
{
    GtkTreeSelection *selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(Child(window, list)));
    gtk_tree_selection_unselect_all(selection);
    for (int row : rows) {
        GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
        gtk_tree_selection_select_path(selection, path);
        gtk_tree_path_free(path);
    }
}

std::string ButtonLabel(GtkWidget *window, const char *button)
{
    // GTK returns NULL for a button that has no label, and a std::string must not be built from
    // NULL, so that case becomes an empty string.
    const char *label = gtk_button_get_label(GTK_BUTTON(Child(window, button)));
    return label ? label : "";
}

// Each test starts with a.wav, b.wav and c.wav in the player's playlist and d.wav only among the
// available songs, so whichever list a name turns up in shows where it came from.
class MusicDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_);
        for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav"})
            audiofiles::WriteFile(dir_ / name, audiofiles::ToneWav(440, 3));
        SetText(recorded_.Player().fPlayerName, "Ann");
        CPlayer &p = recorded_.Player();
        // Playlist entries are indexes into fSongNames. Every slot is first set to -1, then slots
        // 0 to 2 point at the three names stored below.
        p.fPlaylist.fill(-1);
        const char *names[] = {"a.wav", "b.wav", "c.wav"};
        for (size_t i = 0; i < 3; ++i) {
            SetText(p.fSongNames[i], (dir_ / names[i]).c_str());
            p.fPlaylist[i] = static_cast<int16_t>(i);
        }
        p.fNumSongs = 3;
        p.fPlaylistLength = 3;
        p.fMovieVolume = 180;
        DisposeMusicStuff();
        gSongArray[0] = (dir_ / "d.wav").string();
        gIsOnCD[0] = 0;
        gNumberOfSongs = 1;
        gSoundOn = gMusicOn = 1;
        gMovieInProgress = 0;
        // Neither value the first test accepts after OK, so a song must really have been chosen
        // for it to pass.
        gCurrentSong = -1;
        gMusicFollowsFocus = 0;
        gUseExtMIDIPlayer = 0;
        gMidiCmdLine.fill(0);
        SetTheMovieVolume(180);
        // The comma runs InitSound first and asserts only on the result of KPLMixerOpen. A failure
        // here skips the test body, but TearDown still runs.
        ASSERT_TRUE((InitSound(4), KPLMixerOpen())) << SDL_GetError();
    }
    void TearDown() override
    {
        // These checks come before the cleanup, so they see the state the dialog itself left: no
        // window, no grab and its open flag back at 0.
        EXPECT_EQ(FindDialog(kMusicDialogKey), nullptr);
        EXPECT_EQ(gtk_grab_get_current(), nullptr);
        EXPECT_EQ(music_dialog, 0);
        DisposeSongs();
        KPLSetMusicCommand(nullptr);
        ExitSound();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        DisposeMusicStuff();
        fs::remove_all(dir_);
    }

    // The process id keeps test programs that run at the same time out of each other's files.
    const fs::path dir_ = fs::temp_directory_path() / ("tav-musicdialog-" + std::to_string(getpid()));
    DialogTestData data_;
    RecordedSounds recorded_{1};
};

TEST_F(MusicDialog, EditsThePlaylistAndOkStoresIt)
{
    // The steps are handed over before the dialog is shown, because DisplayMusicPreferences
    // returns only after one of them has answered it. What OK stored is therefore checked after
    // that call.
    DialogDriver driver(kMusicDialogKey, {
        Do([](GtkWidget *w) {
            EXPECT_EQ(music_dialog, 1);
            EXPECT_EQ(Rows(Child(w, "srclist")), (std::vector<std::string>{"d.wav"}));
            EXPECT_EQ(Rows(Child(w, "dstlist")), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
            EXPECT_EQ(LabelOf(Child(w, "dstlabel")), "Ann's playlist");
            EXPECT_EQ(PictureIdOf(Child(w, "header")), 9603);
            Select(w, "srclist", {});
            Select(w, "dstlist", {1});
            Click(w, "addbutton");
            EXPECT_EQ(Rows(Child(w, "dstlist")).size(), 3u) << "nothing selected to add";
            // Row 1 of the playlist is still selected from above, so d.wav goes in before b.wav:
            // a, b, c becomes a, d, b, c.
            Select(w, "srclist", {0});
            Click(w, "addbutton");
            EXPECT_EQ(Rows(Child(w, "dstlist")), (std::vector<std::string>{"a.wav", "d.wav", "b.wav", "c.wav"}));
            // Of a, d, b, c the rows 0, 2 and 3 are selected. Row 1 breaks the run after row 0, so
            // just a.wav goes and d, b, c remain.
            Select(w, "dstlist", {0, 2, 3});
            Click(w, "removebutton");
            EXPECT_EQ(Rows(Child(w, "dstlist")), (std::vector<std::string>{"d.wav", "b.wav", "c.wav"}))
                << "only the run from the first selected row goes";
            // Row 2 is now c.wav, which leaves d.wav and b.wav to be stored.
            Select(w, "dstlist", {2});
            Click(w, "removebutton");
            Select(w, "dstlist", {0});
            Click(w, "plyrplaybutton");
            EXPECT_EQ(ButtonLabel(w, "plyrplaybutton"), "Stop");
            EXPECT_TRUE(KPLMusicPlaying()) << "the preview plays";
            Click(w, "ok");
        }),
    });
    DisplayMusicPreferences();
    EXPECT_TRUE(driver.AllStepsRan());

    const CPlayer &p = recorded_.Player();
    ASSERT_EQ(p.fPlaylistLength, 2);
    // The table held three names and d.wav makes four; a.wav and c.wav keep their places in it
    // although they left the playlist. The names below are thus looked up through the playlist's
    // indexes.
    ASSERT_EQ(p.fNumSongs, 4) << "the available song was added to the song table";
    EXPECT_EQ(std::string(p.fSongNames[static_cast<size_t>(p.fPlaylist[0])].data()), (dir_ / "d.wav").string());
    EXPECT_EQ(std::string(p.fSongNames[static_cast<size_t>(p.fPlaylist[1])].data()), (dir_ / "b.wav").string());
    EXPECT_TRUE(gCurrentSong == 0 || gCurrentSong == 1);
    EXPECT_EQ(gMovieInProgress, 1) << "the music restarts from the new playlist";
}

TEST_F(MusicDialog, CancelPutsTheVolumeAndFocusBackAndStartsNoMusic)
{
    DialogDriver driver(kMusicDialogKey, {
        Do([](GtkWidget *w) {
            // 180 * 100 / 256 is 70.3, which the slider holds as 70.
            EXPECT_EQ(gtk_range_get_value(GTK_RANGE(Child(w, "hscale"))), 70) << "180 of 256";
            gtk_range_set_value(GTK_RANGE(Child(w, "hscale")), 50);
            EXPECT_EQ(gPlayer->fMovieVolume, 128) << "the slider acts at once";
            // 69 * 256 / 100 is 176.64 and the fraction is dropped, whereas 50 above converts
            // exactly to 128.
            gtk_range_set_value(GTK_RANGE(Child(w, "hscale")), 69);
            EXPECT_EQ(gPlayer->fMovieVolume, 176);
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Child(w, "usefocuscheck")), TRUE);
            EXPECT_EQ(gMusicFollowsFocus, 1);
            Click(w, "srcplaybutton");
            EXPECT_EQ(ButtonLabel(w, "srcplaybutton"), "Stop");
            EXPECT_TRUE(KPLMusicPlaying());
            Select(w, "dstlist", {0});
            Click(w, "plyrplaybutton");
            EXPECT_EQ(ButtonLabel(w, "srcplaybutton"), "Play") << "one preview at a time";
            TapKey(w, GDK_KEY_Escape);
        }),
    });
    DisplayMusicPreferences();
    EXPECT_TRUE(driver.AllStepsRan());
    // Recomputing from the slider's first position would give 70 * 256 / 100 = 179, so getting 180
    // shows that the original value itself was put back.
    EXPECT_EQ(gPlayer->fMovieVolume, 180);
    EXPECT_EQ(gMusicFollowsFocus, 0);
    EXPECT_EQ(gPlayer->fPlaylistLength, 3) << "Cancel keeps the playlist";
    EXPECT_FALSE(KPLMusicPlaying()) << "the preview stops and no music starts";
    EXPECT_EQ(gMovieInProgress, 0);
}

TEST_F(MusicDialog, TheExternalPlayerOptionSwapsTheControlsAndReturnStoresTheCommand)
{
    DialogDriver driver(kMusicDialogKey, {
        Do([](GtkWidget *w) {
            EXPECT_FALSE(gtk_widget_get_sensitive(Child(w, "cmdlineentry")));
            EXPECT_TRUE(gtk_widget_get_sensitive(Child(w, "hscale")));
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Child(w, "extmidicheck")), TRUE);
            EXPECT_TRUE(gtk_widget_get_sensitive(Child(w, "cmdlineentry")));
            EXPECT_FALSE(gtk_widget_get_sensitive(Child(w, "hscale")));
            // Unlike the volume slider and the focus option, which act at once, this option only
            // changes the controls until the dialog is accepted.
            EXPECT_EQ(gUseExtMIDIPlayer, 0) << "nothing changes before OK";
            gtk_entry_set_text(GTK_ENTRY(Child(w, "cmdlineentry")), "/usr/bin/true -q");
            TapKey(w, GDK_KEY_Return);
        }),
    });
    DisplayMusicPreferences();
    EXPECT_TRUE(driver.AllStepsRan());
    EXPECT_EQ(gUseExtMIDIPlayer, 1);
    EXPECT_STREQ(gMidiCmdLine.data(), "/usr/bin/true -q");
}

} // namespace
