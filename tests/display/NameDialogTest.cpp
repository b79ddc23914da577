// The player-name dialog on a real X server: what it offers, what each way
// out leaves in the name, the options a newcomer gets and the voice that
// greets it, heard through SDL's disk audio driver.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "AudioFiles.h"
#include "DialogDriver.h"
#include "GtkScreen.h"
#include "KPLSDL.h"
#include "KPLSound.h"
#include "TableFixture.h"
#include "TAVGlobals.h"
#include "TAVNameDialog.h"
#include "TAVShellHooks.h"
#include "TAVSound.h"

namespace {

using namespace tabletest;
using gtkscreen::Pump;

// Used both to make the voice sample and to measure the recording, so the two cannot drift apart.
constexpr double kVoiceHz = 700;

GtkWidget *Entry(GtkWidget *w)
{
    return Child(w, "entry");
}

std::string EntryText(GtkWidget *w)
{
    // The text belongs to the entry widget, so it is copied before the widget can change or free
    // it.
    return gtk_entry_get_text(GTK_ENTRY(Entry(w)));
}

// Keys typed into the dialog as the X server would deliver them.
void Type(GtkWidget *w, const std::string &letters)
{
    // One keyval is made per char, so the letters must be plain ASCII; a multibyte UTF-8 character
    // would be split into several wrong keys.
    for (char c : letters)
        TapKey(w, gdk_unicode_to_keyval(static_cast<guint32>(c)));
}

void ClearEntry(GtkWidget *w)
{
    // An end position of -1 means up to the end of the text.
    gtk_editable_delete_text(GTK_EDITABLE(Entry(w)), 0, -1);
}

// The picture directory is built once and shared by the whole suite, while the hooks and the two
// sound options are set up and put back around each test. By default a requested sound is only
// recorded by its id in sounds, not played.
class NameDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new PictureDir;
        dir->Solid(23000, 40, 50, 0x3060C0);
        dir->Text(9700, "What is your name?");
        dir->Text(803, "Newcomer");
        dir->Text(100, "OK");
        dir->Text(101, "Cancel");
        dir->Sound(14000, audiofiles::ToneWav(kVoiceHz, 0.6, 8000));
        dir->Install();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        oldSound_ = gSoundOn;
        oldVoice_ = gUseViveraVoice;
        TAVShellHooks hooks;
        // The hook captures this fixture, so TearDown has to replace it before the object is
        // destroyed.
        hooks.playSound = [this](int16_t id) { sounds.push_back(id); };
        SetShellHooks(std::move(hooks));
    }
    void TearDown() override
    {
        SetShellHooks({});
        gSoundOn = oldSound_;
        gUseViveraVoice = oldVoice_;
        // Lets pending GTK events run, so that the checks below see the dialog's final state.
        Pump(5);
        EXPECT_EQ(FindDialog("GetNameDlg"), nullptr);
        EXPECT_EQ(gtk_grab_get_current(), nullptr) << "no grab is left behind";
    }

    static PictureDir *dir;
    std::vector<int16_t> sounds;

private:
    uint8_t oldSound_ = 0, oldVoice_ = 0;
};
PictureDir *NameDialog::dir = nullptr;

TEST_F(NameDialog, ItOffersTheDefaultNameBesideItsPictureAndQuestion)
{
    gSoundOn = gUseViveraVoice = 1;
    std::string name = "Old";
    DialogDriver driver("GetNameDlg", {Do([](GtkWidget *w) {
                                           EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(w)), "What is your name?");
                                           EXPECT_EQ(LabelOf(Child(w, "message")), "What is your name?");
                                           EXPECT_EQ(PictureIdOf(Child(w, "pixmap")), 23000);
                                           EXPECT_EQ(EntryText(w), "Newcomer");
                                           // This limit is what cuts the 25 typed letters to 20 in
                                           // the next test.
                                           EXPECT_EQ(gtk_entry_get_max_length(GTK_ENTRY(Entry(w))), 20);
                                           EXPECT_TRUE(gtk_widget_is_focus(Entry(w))) << "typing goes to the name";
                                           EXPECT_EQ(gtk_grab_get_current(), w);
                                           EXPECT_EQ(gtk_button_get_label(GTK_BUTTON(Child(w, "ok"))), std::string("OK"));
                                           EXPECT_EQ(gtk_button_get_label(GTK_BUTTON(Child(w, "cancel"))),
                                                     std::string("Cancel"));
                                       }),
                                       Do([](GtkWidget *w) { Click(w, "ok"); })});
    EXPECT_EQ(GetPlayerName(name, 0), 1);
    EXPECT_TRUE(driver.AllStepsRan());
    EXPECT_EQ(name, "Newcomer");
    // Comparing the whole vector proves that the voice was asked for exactly once and that no
    // other sound was.
    EXPECT_EQ(sounds, std::vector<int16_t>{14000});
}

// What each way out leaves in the name, which starts as "Old".
TEST_F(NameDialog, EachWayOutLeavesTheNameItShould)
{
    // Five letters more than the entry takes, so a to t should remain and u to y be dropped.
    const std::string twentyFive = "abcdefghijklmnopqrstuvwxy";
    struct Case {
        const char *what;
        uint8_t first;
        std::function<void(GtkWidget *)> answer;
        std::string name;
        uint8_t result;
    } cases[] = {
        {"a typed name and OK", 0,
         [](GtkWidget *w) {
             // The entry opens holding the default name, so it is emptied first to make the typed
             // text the whole name.
             ClearEntry(w);
             Type(w, "Zoe 2");
             Click(w, "ok");
         },
         "Zoe 2", 1},
        {"25 letters typed, Return", 0,
         [&](GtkWidget *w) {
             ClearEntry(w);
             Type(w, twentyFive);
             TapKey(w, GDK_KEY_Return);
         },
         twentyFive.substr(0, 20), 1},
        {"an empty entry and OK", 0,
         [](GtkWidget *w) {
             // An empty entry still counts as OK, with result 1, but the default name is used in
             // place of an empty one.
             ClearEntry(w);
             Click(w, "ok");
         },
         "Newcomer", 1},
        {"a typed name and Cancel", 0,
         [](GtkWidget *w) {
             Type(w, "Zed");
             Click(w, "cancel");
         },
         "Old", 0},
        {"Escape", 0, [](GtkWidget *w) { TapKey(w, GDK_KEY_Escape); }, "Old", 0},
        {"a newcomer's Cancel", 1,
         [](GtkWidget *w) {
             // With first set, Cancel yields the default name rather than "Old" or the typed text.
             // The result is still 0, so callers can tell this from OK.
             ClearEntry(w);
             Type(w, "Zed");
             Click(w, "cancel");
         },
         "Newcomer", 0},
        {"a newcomer closing the window", 1,
         [](GtkWidget *w) {
             // Imitates the window manager's close button by passing a delete event through GTK's
             // normal event handling.
             GdkEvent *event = gdk_event_new(GDK_DELETE);
             // gdk_event_free drops a reference to the event's window, so the event needs one of
             // its own; otherwise the dialog's reference would be released.
             event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(w)));
             gtk_main_do_event(event);
             gdk_event_free(event);
         },
         "Newcomer", 0},
        {"a newcomer's typed name and OK", 1,
         [](GtkWidget *w) {
             ClearEntry(w);
             Type(w, "Ida");
             TapKey(w, GDK_KEY_Return);
         },
         "Ida", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "Old";
        // Each case gets a fresh driver and a name reset to "Old", so one case's answer cannot
        // pass for another's.
        DialogDriver driver("GetNameDlg", {Do(c.answer)});
        EXPECT_EQ(GetPlayerName(name, c.first), c.result);
        EXPECT_TRUE(driver.AllStepsRan());
        EXPECT_EQ(name, c.name);
        Pump(5);
    }
}

// With `first` the options are switched on before the voice is asked for;
// without it they are left alone and the voice follows them.
TEST_F(NameDialog, ANewcomerGetsSoundAndVoiceOn)
{
    // The request follows the voice option alone: sound on with voice off asks for nothing, while
    // voice on with sound off still asks for 14000.
    struct Case {
        uint8_t first, sound, voice;
        uint8_t soundAfter, voiceAfter;
        std::vector<int16_t> asked;
    } cases[] = {
        {1, 0, 0, 1, 1, {14000}},
        {0, 0, 0, 0, 0, {}},
        {0, 1, 0, 1, 0, {}},
        {0, 0, 1, 0, 1, {14000}}, // asked, and the sound option keeps it silent
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << int(c.first) << " sound " << int(c.sound) << " voice "
                                        << int(c.voice));
        gSoundOn = c.sound;
        gUseViveraVoice = c.voice;
        // The vector belongs to the fixture and would otherwise carry requests over from the
        // previous case.
        sounds.clear();
        std::string name;
        DialogDriver driver("GetNameDlg", {Do([](GtkWidget *w) { Click(w, "cancel"); })});
        GetPlayerName(name, c.first);
        EXPECT_TRUE(driver.AllStepsRan());
        EXPECT_EQ(gSoundOn, c.soundAfter);
        EXPECT_EQ(gUseViveraVoice, c.voiceAfter);
        EXPECT_EQ(sounds, c.asked);
        Pump(5);
    }
}

// The voice as the mixer plays it: a newcomer hears it even with both
// options off; a player whose voice option is off does not.
TEST_F(NameDialog, TheVoiceIsHeardAsItOpens)
{
    const std::filesystem::path heard = dir->Path() + "/heard.raw";
    const bool hadDriver = getenv("SDL_AUDIODRIVER") != nullptr;
    // Copied into a string because the setenv calls below may invalidate the pointer that getenv
    // returned. hadDriver is kept apart so that an unset variable is not restored as an empty one.
    const std::string oldDriver = hadDriver ? getenv("SDL_AUDIODRIVER") : "";
    struct Case {
        uint8_t first;
        uint8_t voice;
        bool heard;
    } cases[] = {{1, 0, true}, {0, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << int(c.first));
        // SDL reads these variables when it opens the audio device, so both must be set before
        // InitSound.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
        // Replaces the recording hook from SetUp with the real player, so the request reaches the
        // mixer.
        TAVShellHooks hooks;
        hooks.playSound = PlayCachedSound;
        SetShellHooks(std::move(hooks));
        InitSound(4);
        ASSERT_EQ(gSDLMixerEnabled, 1);
        // Off in both cases, so in the first one the voice can be heard only if the newcomer path
        // switches sound on.
        gSoundOn = 0;
        gUseViveraVoice = c.voice;
        std::string name;
        // The dialog stays up long enough for the whole voice to be played.
        const guint64 opened = g_get_monotonic_time();
        DialogDriver driver("GetNameDlg", {[opened](GtkWidget *w) {
                                // Returning false leaves the step to be tried again. The clock
                                // counts microseconds, so OK is clicked after 0.9 s, longer than
                                // the 0.6 s voice.
                                if (g_get_monotonic_time() - opened < 900000)
                                    return false;
                                Click(w, "ok");
                                return true;
                            }});
        GetPlayerName(name, c.first);
        EXPECT_TRUE(driver.AllStepsRan());
        // The cached sounds are dropped while the mixer is still open. Audio is then shut down
        // before the recording is read, so the file is complete, and the flag is zeroed so the
        // next case's assertion proves a new start.
        gSoundCache.Clear();
        ExitSound();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gSDLMixerEnabled = 0;
        const std::vector<int16_t> samples = audiofiles::ReadDiskAudio(heard);
        ASSERT_GT(samples.size(), 22050u) << "the mixer wrote less than half a second";
        // The tone's strength over half a second from the first sound.
        const auto loud = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 50; });
        // Takes at most 22050 samples but never runs past the end: with 10000 left after the first
        // loud one, 10000 are copied. If nothing exceeds 50, the copy is empty.
        const std::vector<int16_t> voice(loud, loud + std::min<ptrdiff_t>(22050, samples.end() - loud));
        const double level = audiofiles::ToneLevel(voice, kVoiceHz);
        // The silent case looks at the peak of the whole recording instead of the tone, so a sound
        // of any pitch would fail it.
        if (c.heard)
            EXPECT_GT(level, 4000) << "the name voice was not played";
        else
            EXPECT_LT(audiofiles::PeakOf(samples), 50) << "something was played";
    }
    // The environment belongs to the whole process, so it is put back for tests that run later.
    unsetenv("SDL_DISKAUDIOFILE");
    hadDriver ? setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
}

} // namespace
