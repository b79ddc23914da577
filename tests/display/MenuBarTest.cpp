// The menu bar on the toolkit: labels, states and picks.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "GtkScreen.h"
#include "KPLApp.h"
#include "KPLMenu.h"
#include "KPLResourceDB.h"
#include "MenuFixture.h"

namespace {

using Kind = KPLMenuItemKind;

// The application object receives every command the menu runs.
class TestApp : public KPLApp {
public:
    std::vector<long> commands;
};

class TestMenu : public KPLMenu {
public:
    // The cast holds only while gKPLApp is a TestApp, so each test needs its TestApp alive before
    // the menu runs a command.
    void DoCmd(long command) override { static_cast<TestApp *>(gKPLApp)->commands.push_back(command); }
};

void Build(KPLMenu &menu)
{
    BuildTestMenu(menu, 2);
}

// Reads the items in their order on screen, with "-" for a separator, which has no label to
// compare. The list from GTK is the caller's to free, but the widgets in it still belong to the
// shell.
std::vector<std::string> Labels(GtkWidget *shell)
{
    std::vector<std::string> labels;
    GList *children = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList *l = children; l; l = l->next) {
        if (GTK_IS_SEPARATOR_MENU_ITEM(l->data))
            labels.emplace_back("-");
        else
            labels.emplace_back(gtk_menu_item_get_label(GTK_MENU_ITEM(l->data)));
    }
    g_list_free(children);
    return labels;
}

// Radio items are check items too, so this serves the games as well as the options. A plain item
// such as key 0 would fail the cast, which is why the callers test the key or the type first.
bool Active(const KPLMenu &menu, long key)
{
    return gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(menu.GetItemWidget(key)));
}

bool Sensitive(const KPLMenu &menu, long key)
{
    return gtk_widget_get_sensitive(menu.GetItemWidget(key));
}

class MenuBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resource text must be open before Build, which takes the labels from it.
        ASSERT_TRUE(InitializeDB(TAV_FIXTURE_DIR "/menu/TAV.txt"));
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        table = gtk_event_box_new();
        // The table is packed before the bar is attached, so that the first test can see the bar
        // placed above a child that was there earlier.
        gtk_box_pack_start(GTK_BOX(box), table, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(window), box);
        Build(menu);
        ASSERT_TRUE(menu.AttachMenuBar(box));
        gtk_widget_show_all(window);
    }
    void TearDown() override
    {
        // The window goes while the menu member is still alive; the menu is destroyed only with
        // the fixture.
        gtk_widget_destroy(window);
        CloseDB();
    }

    // Declared before the menu so that it is built first and destroyed last: the menu's commands
    // go to it.
    TestApp app;
    TestMenu menu;
    GtkWidget *window = nullptr;
    GtkWidget *box = nullptr;
    GtkWidget *table = nullptr;
};

TEST_F(MenuBar, BuildsAboveTheTableWithTheLabelsOfTheResourceText)
{
    GtkWidget *bar = menu.GetMenuBar();
    ASSERT_TRUE(GTK_IS_MENU_BAR(bar));
    GList *children = gtk_container_get_children(GTK_CONTAINER(box));
    ASSERT_EQ(g_list_length(children), 2u);
    EXPECT_EQ(children->data, bar);
    EXPECT_EQ(children->next->data, table);
    g_list_free(children);
    // Both start as the opposite of what is expected, so the checks pass only if the query wrote
    // them. The bar keeps its natural height and the table takes the rest.
    gboolean expand = TRUE, fill = FALSE;
    gtk_box_query_child_packing(GTK_BOX(box), bar, &expand, &fill, nullptr, nullptr);
    EXPECT_FALSE(expand);
    EXPECT_TRUE(fill);

    EXPECT_EQ(Labels(bar), (std::vector<std::string>{"File", "Options", "Game"}));
    GList *titles = gtk_container_get_children(GTK_CONTAINER(bar));
    const std::vector<std::vector<std::string>> items = {
        {"New Deal", "Replay Deal", "-", "Quit"},
        {"Players...", "Show Playable Cards", "Sound Effects"},
        {"Klondike", "FreeCell", "Spider"},
    };
    int m = 0;
    for (GList *l = titles; l; l = l->next, ++m)
        EXPECT_EQ(Labels(gtk_menu_item_get_submenu(GTK_MENU_ITEM(l->data))), items[m]);
    g_list_free(titles);
    EXPECT_TRUE(GTK_IS_CHECK_MENU_ITEM(menu.GetItemWidget(203)));
    EXPECT_TRUE(GTK_IS_RADIO_MENU_ITEM(menu.GetItemWidget(304)));
    EXPECT_EQ(menu.GetText(304), "FreeCell");
}

TEST_F(MenuBar, ItemsShowTheTableState)
{
    struct Row {
        long key;
        bool sensitive;
        bool active;
    };
    // The active column is compared only from key 203 up; for keys 0 and 2 it is a filler, as
    // those are plain items.
    const Row built[] = {{0, true, false}, {2, false, false}, {203, true, true}, {204, false, false},
                         {303, true, false}, {304, true, true}, {305, true, false}};
    for (const auto &r : built) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(Sensitive(menu, r.key), r.sensitive);
        if (r.key >= 203) {
            EXPECT_EQ(Active(menu, r.key), r.active);
        }
    }

    menu.SetFlags(0, 1);
    menu.SetEnabled(204, true);
    menu.SetChecked(203, false);
    menu.SetChecked(204, true);
    // Moves the mark from 304 to 305. The range runs on to 325 although the Game menu ends at 305,
    // so keys without an item must do no harm.
    menu.CheckRange(303, 325, 305);
    const Row changed[] = {{0, false, false}, {204, true, true}, {203, true, false},
                           {303, true, false}, {304, true, false}, {305, true, true}};
    for (const auto &r : changed) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(Sensitive(menu, r.key), r.sensitive);
        if (r.key >= 203) {
            EXPECT_EQ(Active(menu, r.key), r.active);
        }
    }
    // GTK sends the same activate signal when code changes a check item as when the player picks
    // it. The menu has to tell the two apart, or SetChecked and CheckRange would run commands.
    EXPECT_TRUE(app.commands.empty()) << "the program's own changes run no command";
}

// Activating the toolkit's item is the player's pick.
TEST_F(MenuBar, ActivatingAnItemSendsItsCommandToTheApplication)
{
    struct Case {
        long key;
        std::vector<long> commands;
        bool checkedAfter;
    };
    // The cases share one menu, so their order counts. Item 203 starts checked: the first pick
    // clears it and the second sets it again. Item 201 shows that a key and its command may
    // differ, as it sends 200.
    const Case cases[] = {
        {0, {0}, false},
        {201, {200}, false},
        {203, {203}, false},
        {203, {203}, true},
        {305, {305}, true},
        {305, {}, true}, // already the game in force
        {2, {}, false},  // insensitive
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        app.commands.clear();
        gtk_menu_item_activate(GTK_MENU_ITEM(menu.GetItemWidget(c.key)));
        EXPECT_EQ(app.commands, c.commands);
        // The menu's own record and the toolkit's item are checked separately, since either could
        // change without the other.
        EXPECT_EQ(menu.IsChecked(c.key), c.checkedAfter);
        if (GTK_IS_CHECK_MENU_ITEM(menu.GetItemWidget(c.key))) {
            EXPECT_EQ(Active(menu, c.key), c.checkedAfter);
        }
    }
    // Picking 305 must also have cleared 304, the game checked at the start, in both places.
    EXPECT_FALSE(menu.IsChecked(304));
    EXPECT_FALSE(Active(menu, 304));
}

TEST_F(MenuBar, SelectKeepsTheToolkitItemsInStep)
{
    // Select runs the command and changes the check as a pick does: 203 goes off, and the mark
    // moves from 304 to 303. Each command must appear once, even though updating the toolkit's
    // items sends signals of its own.
    menu.Select(203);
    menu.Select(303);
    EXPECT_FALSE(Active(menu, 203));
    EXPECT_TRUE(Active(menu, 303));
    EXPECT_FALSE(Active(menu, 304));
    EXPECT_EQ(app.commands, (std::vector<long>{203, 303}));
}

TEST_F(MenuBar, ItemsAddedAfterAttachingAppearAtOnce)
{
    menu.AddMenu(500);
    menu.AddItem(501, 501, 501);
    GList *titles = gtk_container_get_children(GTK_CONTAINER(menu.GetMenuBar()));
    // The widget outlives the freed list because the bar still owns it.
    GtkWidget *help = GTK_WIDGET(g_list_last(titles)->data);
    g_list_free(titles);
    EXPECT_EQ(std::string(gtk_menu_item_get_label(GTK_MENU_ITEM(help))), "Help");
    EXPECT_EQ(Labels(gtk_menu_item_get_submenu(GTK_MENU_ITEM(help))).size(), 1u);
    gtk_menu_item_activate(GTK_MENU_ITEM(menu.GetItemWidget(501)));
    EXPECT_EQ(app.commands, (std::vector<long>{501}));
}

// The window may go first at shutdown; the menu still lets go cleanly.
TEST(MenuBarLifetime, TheWindowMayBeDestroyedBeforeTheMenu)
{
    ASSERT_TRUE(InitializeDB(TAV_FIXTURE_DIR "/menu/TAV.txt"));
    TestApp app;
    {
        // The inner block ends the menu after its window but before the application and the
        // resource text.
        TestMenu menu;
        Build(menu);
        GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_container_add(GTK_CONTAINER(window), box);
        ASSERT_TRUE(menu.AttachMenuBar(box));
        GtkWidget *item = menu.GetItemWidget(0);
        gtk_widget_destroy(window);
        // Destroying the window takes the bar and its items down with it, so the menu needs
        // references of its own for this pointer to stay usable in the calls that follow.
        EXPECT_EQ(menu.GetItemWidget(0), item);
        menu.SetEnabled(0, false);
        // A command still reaches the application with no bar on the screen.
        menu.Select(5);
    }
    EXPECT_EQ(app.commands, (std::vector<long>{5}));
    // The menu's end must clear the global pointer, or it would point at a destroyed object.
    EXPECT_EQ(gKPLMenu, nullptr);
    CloseDB();
}

} // namespace
