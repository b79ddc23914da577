// The menu's command table, without a display.
#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "CaptureLog.h"
#include "KPLApp.h"
#include "KPLMenu.h"
#include "KPLResourceDB.h"
#include "MenuFixture.h"

namespace {

using Kind = KPLMenuItemKind;

// Notes the commands in the order DoCmd receives them and does nothing else. Constructing one also
// makes it gKPLMenu, the object that picks are sent to.
class RecordingMenu : public KPLMenu {
public:
    void DoCmd(long command) override { commands.push_back(command); }
    std::vector<long> commands;
};

// The shared menu, its disabled File item under key 1, and Help: 501.
void Build(KPLMenu &menu)
{
    BuildTestMenu(menu, 1);
    menu.AddMenu(500);
    // The arguments are the text id, the lookup key and the command. They are equal here, but
    // elsewhere key 201 sends command 200.
    menu.AddItem(501, 501, 501);
}

class MenuTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database is opened before the menu is built because the labels come from it. If this
        // fails, SetUp returns at once and the test body doesn't run.
        ASSERT_TRUE(InitializeDB(TAV_FIXTURE_DIR "/menu/TAV.txt"));
        Build(menu);
    }
    void TearDown() override { CloseDB(); }

    std::vector<long> Checked() const
    {
        std::vector<long> on;
        // 203 and 204 are check items, 303 to 305 a radio group. The keys are asked in rising
        // order, so expected lists must be written that way too.
        for (long key : {203L, 204L, 303L, 304L, 305L})
            if (menu.IsChecked(key))
                on.push_back(key);
        return on;
    }

    RecordingMenu menu;
};

TEST_F(MenuTable, LabelsComeFromTheMenuTableOfTheResourceText)
{
    EXPECT_EQ(menu.GetText(0), "New Deal");
    EXPECT_EQ(menu.GetText(201), "Players...");
    EXPECT_EQ(menu.GetText(304), "FreeCell");
    EXPECT_EQ(menu.CountItems(), 10u);
}

// Each row starts from the built state: the pick, what DoCmd receives and
// which check and radio items are on afterwards.
TEST_F(MenuTable, SelectTogglesAndDispatchesLikeAPick)
{
    struct Case {
        const char *what;
        std::vector<long> picks;
        std::vector<long> commands;
        std::vector<long> checked;
    };
    const Case cases[] = {
        {"plain item", {0}, {0}, {203, 304}},
        {"lookup key differs from command", {201}, {200}, {203, 304}},
        {"disabled item does nothing", {1, 204}, {}, {203, 304}},
        {"check item toggles off then on", {203, 203}, {203, 203}, {203, 304}},
        {"check item toggled once", {203}, {203}, {304}},
        {"radio item takes the group", {305}, {305}, {203, 305}},
        {"checked radio item does nothing", {304}, {}, {203, 304}},
        {"missing command is ignored", {999}, {}, {203, 304}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new menu for each row brings back the starting checks, 203 and 304. Being constructed
        // last, it is also the registered one, so its picks land in its own list and not in the
        // fixture's.
        RecordingMenu fresh;
        Build(fresh);
        for (long key : c.picks)
            fresh.Select(key);
        EXPECT_EQ(fresh.commands, c.commands);
        std::vector<long> on;
        for (long key : {203L, 204L, 303L, 304L, 305L})
            if (fresh.IsChecked(key))
                on.push_back(key);
        EXPECT_EQ(on, c.checked);
    }
}

TEST_F(MenuTable, StateChangesByTheProgramNeverRunACommand)
{
    // A flag of 1 disables the item and 0 enables it again.
    menu.SetFlags(0, 1);
    EXPECT_FALSE(menu.IsEnabled(0));
    menu.Select(0);
    menu.SetFlags(0, 0);
    EXPECT_TRUE(menu.IsEnabled(0));
    menu.SetEnabled(204, true);
    EXPECT_TRUE(menu.IsEnabled(204));

    menu.SetChecked(203, false);
    menu.SetChecked(204, true);
    // Turning 303 on turns 304 off, the radio item that was on since the menu was built.
    menu.CheckRange(303, 325, 303);
    EXPECT_EQ(Checked(), (std::vector<long>{204, 303}));
    menu.SetChecked(303, false); // a radio group always keeps one item on
    menu.SetChecked(0, true);    // a plain item has no check
    EXPECT_EQ(Checked(), (std::vector<long>{204, 303}));
    EXPECT_FALSE(menu.IsChecked(0));
    // The single Select above came while item 0 was disabled, so an entry here could only stem
    // from a change of state.
    EXPECT_TRUE(menu.commands.empty());
}

TEST_F(MenuTable, MissingCommandsAreIgnoredWithAWarning)
{
    CaptureLog log;
    menu.SetFlags(42, 1);
    menu.SetChecked(42, true);
    menu.CheckRange(0, 0, 42);
    menu.Select(42);
    EXPECT_FALSE(menu.IsEnabled(42));
    EXPECT_FALSE(menu.IsChecked(42));
    EXPECT_FALSE(menu.HasItem(42));
    // The buffer starts full of text, so an empty string afterwards shows that a terminator was
    // written for the missing item.
    char text[8] = "garbage";
    menu.GetText(42, text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(menu.commands.empty());
    // The total covers all calls above: eight of them name 42 and seven lines are expected. Adding
    // a call that warns means raising it.
    EXPECT_EQ(log.Lines().size(), 7u);
    EXPECT_TRUE(log.Has("no item for command 42"));
}

// A label is cut to the caller's buffer and always terminated; the bytes
// past the buffer stay untouched.
TEST_F(MenuTable, GetTextBoundsEveryCopy)
{
    const std::string label = "A label much longer than the small buffers that some callers hand over";
    ASSERT_EQ(menu.GetText(501), label);
    // The label has 70 characters, so 71 is the smallest size that holds it with its terminator.
    // Size 1 leaves room for the terminator alone, and size 10 keeps nine characters, "A label m".
    for (std::size_t size : {1u, 2u, 10u, 71u, 72u, 200u}) {
        // The four extra bytes are guards that GetText isn't told about.
        std::vector<char> buffer(size + 4, '#');
        menu.GetText(501, buffer.data(), size);
        const std::size_t kept = std::min(label.size(), size - 1);
        EXPECT_EQ(std::string(buffer.data()), label.substr(0, kept)) << size;
        EXPECT_EQ(std::string(buffer.end() - 4, buffer.end()), "####") << size;
    }
    char untouched = '#';
    // With size 0 not even a terminator may be written. This stands apart from the loop because
    // size - 1 would wrap around there.
    menu.GetText(501, &untouched, 0);
    EXPECT_EQ(untouched, '#');
}

TEST_F(MenuTable, BuildingRefusesWhatItCannotHoldAndToleratesMissingLabels)
{
    CaptureLog log;
    RecordingMenu orphan;
    // No AddMenu came before, so there is no menu to put the item in.
    EXPECT_FALSE(orphan.AddItem(1, 0, 0));
    EXPECT_FALSE(orphan.HasItem(0));

    RecordingMenu full;
    full.AddMenu(7); // id 7 is a text, not a label: the title is empty
    // Fills the table to its last slot with keys from 0 up, so that the next item is refused. Key
    // 1000 stays unused only while kKPLMenuSlots is at most 1000.
    for (long key = 0; key < static_cast<long>(kKPLMenuSlots); ++key)
        ASSERT_TRUE(full.AddItem(9999, key, key));
    EXPECT_FALSE(full.AddItem(1, 1000, 1000));
    EXPECT_FALSE(full.HasItem(1000));
    EXPECT_EQ(full.GetText(0), "");
    // Two refused items account for both lines, so the missing labels went by without a warning
    // for each.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(MenuRadioGroups, EachMenuAndEachNewGroupKeepsOneItemOn)
{
    RecordingMenu menu;
    menu.AddMenu(0);
    menu.AddItem(1, 1, 1, Kind::kRadio);
    menu.AddItem(1, 2, 2, Kind::kRadio);
    menu.StartRadioGroup();
    menu.AddItem(1, 3, 3, Kind::kRadio);
    menu.AddItem(1, 4, 4, Kind::kRadio, true, true);
    menu.AddMenu(0);
    menu.AddItem(1, 5, 5, Kind::kRadio);
    // The groups are {1, 2}, {3, 4} and {5}. The first item of a group comes on by itself, which
    // leaves 5 on; 4 is added as checked and replaces 3; this pick replaces 1 with 2.
    menu.Select(2);
    std::vector<long> on;
    for (long key = 1; key <= 5; ++key)
        if (menu.IsChecked(key))
            on.push_back(key);
    EXPECT_EQ(on, (std::vector<long>{2, 4, 5}));
}

TEST(MenuGlobals, ConstructionRegistersAndDestructionClears)
{
    {
        RecordingMenu first;
        EXPECT_EQ(gKPLMenu, &first);
        {
            RecordingMenu second;
            EXPECT_EQ(gKPLMenu, &second);
        }
        // The first menu is still alive but isn't registered again: the global holds one pointer
        // and no history. A menu made while another lives therefore leaves none registered when it
        // goes.
        EXPECT_EQ(gKPLMenu, nullptr);
    }
    EXPECT_EQ(gKPLMenu, nullptr);
}

// Picks go to DoCmd through gKPLMenu, the program's one menu object.
TEST(MenuGlobals, PicksReachTheRegisteredMenu)
{
    RecordingMenu builder;
    builder.AddMenu(0);
    builder.AddItem(1, 7, 70);
    RecordingMenu registered;
    // The key is looked up in builder, but the command goes to the menu constructed last.
    builder.Select(7);
    EXPECT_TRUE(builder.commands.empty());
    EXPECT_EQ(registered.commands, (std::vector<long>{70}));
}

TEST(AppGlobals, TheApplicationRegistersItselfAndNotesTheWorkingDirectory)
{
    // Both globals get values that the constructor must change, so leftovers from earlier can't
    // pass for its work.
    gAppsFolder.SetFileName("");
    gSuspended = 1;
    {
        KPLApp app;
        EXPECT_EQ(gKPLApp, &app);
        EXPECT_EQ(gSuspended, 0);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        EXPECT_EQ(std::string(gAppsFolder.GetPath()), std::string(cwd) + "/");
        EXPECT_EQ(app.KeyStroke('a', 0), 0);
        EXPECT_EQ(app.Click(KPLPoint{}, 0, 0), 0);
    }
    EXPECT_EQ(gKPLApp, nullptr);
    // The four limits joined by OR give 0 only if all of them are 0.
    EXPECT_EQ(gGrowLimit.bottom | gGrowLimit.right | gDragLimit.bottom | gDragLimit.right, 0);
}

} // namespace
