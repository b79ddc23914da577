/*
 * Keeps the menus as a table of items with label, command and state, and mirrors that table in a
 * GTK menu bar once AttachMenuBar has made one. Calls that change an item's state write the table
 * first and then push it to the widget through SyncWidget. A player's pick travels the other way:
 * GTK's signal reaches Picked, which updates the table and lets Dispatch pass the command to
 * DoCmd. Items are only appended, so an item's slot number stays valid for the menu's life and
 * links the table, the key map and the widgets.
 */
#include "KPLMenu.h"

#include <algorithm>
#include <cstring>

#include <gtk/gtk.h>

#include "KPLGObjectRef.h"
#include "KPLLog.h"
#include "KPLResourceDB.h"
#include "KPLUtilities.h"

constinit KPLMenu *gKPLMenu = nullptr;

namespace {

// The toolkit shows a menu's items only while it holds these widgets.
using Widget = KPLGObjectRef<GtkWidget>;

const char *const kSlotKey = "kpl-menu-slot";

// A missing label yields an empty string, so the item is still added and keeps its slot.
std::string MenuLabel(short id)
{
    char *text = nullptr;
    if (!GetMenuString(id, &text) || !text) {
        VDebugStr("No menu label %d.", id);
        return {};
    }
    return text;
}

// Counts our own changes of the toolkit's items, so that the signals they
// raise are not taken for the player's picks.
class Updating {
public:
    // A counter rather than a flag lets these scopes nest: signals count as picks again only when
    // the outermost scope brings it back to 0.
    explicit Updating(int &counter) : fCounter(counter) { ++fCounter; }
    ~Updating() { --fCounter; }
    Updating(const Updating &) = delete;
    Updating &operator=(const Updating &) = delete;

private:
    int &fCounter;
};

} // namespace

// The indexes run parallel to fMenus and fItems, which holds because BuildWidget appends one title
// and one submenu per menu, in menu order.
struct KPLMenu::Toolkit {
    Widget bar;
    std::vector<Widget> titles;   // per menu
    std::vector<Widget> submenus; // per menu
    std::vector<Widget> items;    // per item slot
};

KPLMenu::KPLMenu()
{
    // The menu constructed last becomes the target of Dispatch. Init is not called here, as a
    // virtual call from this constructor would not reach the derived class.
    gKPLMenu = this;
}

KPLMenu::~KPLMenu()
{
    if (fToolkit) {
        // BuildWidget passed this object as the handlers' data, so they are cut before the widgets
        // go; a widget still held elsewhere then cannot call into a deleted menu.
        for (auto &item : fToolkit->items)
            if (item)
                g_signal_handlers_disconnect_by_data(item.Get(), this);
        if (fToolkit->bar)
            gtk_widget_destroy(fToolkit->bar.Get());
    }
    // A menu constructed later may have taken the pointer over, and it must keep it.
    if (gKPLMenu == this)
        gKPLMenu = nullptr;
}

void KPLMenu::Init(short) {}

void KPLMenu::DoCmd(long) {}

void KPLMenu::AddMenu(short titleId)
{
    fMenus.push_back(Menu{MenuLabel(titleId), {}});
    // Without this, radio items of the new menu would join the last group of the menu before.
    fNewRadioGroup = true;
    if (fToolkit)
        BuildWidget(fMenus.size() - 1, -2);
}

bool KPLMenu::AddItem(short labelId, long key, long command, KPLMenuItemKind kind, bool enabled,
                      bool checked)
{
    if (fMenus.empty()) {
        KPLLog(KPLLogLevel::kWarning, "KPLMenu: item %ld added before any menu", key);
        return false;
    }
    // Separators take no slot, so only real items count towards the limit: with 157 slots, numbers
    // 0 to 156 are used and the next item is refused.
    if (fItems.size() >= kKPLMenuSlots) {
        KPLLog(KPLLogLevel::kWarning, "KPLMenu: no free slot for item %ld", key);
        return false;
    }
    Item item;
    item.label = MenuLabel(labelId);
    item.key = key;
    item.command = command;
    item.kind = kind;
    item.enabled = enabled;
    // A plain item has no mark, so a request to check it is dropped here.
    item.checked = kind != KPLMenuItemKind::kPlain && checked;
    if (kind == KPLMenuItemKind::kRadio) {
        if (fNewRadioGroup) {
            ++fRadioGroup;
            fNewRadioGroup = false;
            // The first item of a group starts checked whatever the caller asked, so that the
            // group has a checked item from the start.
            item.checked = true;
        }
        item.group = fRadioGroup;
    }
    const std::size_t slot = fItems.size();
    fItems.push_back(std::move(item));
    // A key used twice points to the newer item from now on; the older one stays in its menu and
    // can still be picked there, but lookups by key no longer reach it.
    fTable[key] = slot;
    fMenus.back().entries.push_back(static_cast<int>(slot));
    // This takes the mark from items added earlier. With A added first and B added as checked, A
    // is checked at first, then CheckRadio leaves only B checked.
    if (fItems[slot].checked && kind == KPLMenuItemKind::kRadio)
        CheckRadio(slot);
    if (fToolkit) {
        BuildWidget(fMenus.size() - 1, static_cast<int>(slot));
        SyncWidget(slot);
    }
    return true;
}

void KPLMenu::AddSeparator()
{
    if (fMenus.empty())
        return;
    fMenus.back().entries.push_back(-1);
    if (fToolkit)
        BuildWidget(fMenus.size() - 1, -1);
}

void KPLMenu::StartRadioGroup()
{
    fNewRadioGroup = true;
}

// The pointer leads into fItems, so it must not be kept across AddItem, which may move the
// vector's storage.
KPLMenu::Item *KPLMenu::Find(long key, const char *operation)
{
    auto it = fTable.find(key);
    if (it == fTable.end()) {
        KPLLog(KPLLogLevel::kWarning, "KPLMenu::%s: no item for command %ld", operation, key);
        return nullptr;
    }
    return &fItems[it->second];
}

const KPLMenu::Item *KPLMenu::Find(long key, const char *operation) const
{
    // Casting const away is harmless here, because the other overload only looks the item up and
    // logs.
    return const_cast<KPLMenu *>(this)->Find(key, operation);
}

void KPLMenu::CheckRadio(std::size_t slot)
{
    const int group = fItems[slot].group;
    for (std::size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].kind == KPLMenuItemKind::kRadio && fItems[i].group == group)
            fItems[i].checked = i == slot;
}

void KPLMenu::SetFlags(long key, unsigned short flags)
{
    // Only bit 0 counts: flags 0 and 2 enable the item, 1 and 3 disable it.
    SetEnabled(key, (flags & 1) == 0);
}

void KPLMenu::SetEnabled(long key, bool enabled)
{
    if (Item *item = Find(key, "SetEnabled")) {
        item->enabled = enabled;
        // The item's distance from the start of the vector is its slot number.
        SyncWidget(static_cast<std::size_t>(item - fItems.data()));
    }
}

void KPLMenu::SetChecked(long key, bool on)
{
    Item *item = Find(key, "SetChecked");
    if (!item || item->kind == KPLMenuItemKind::kPlain)
        return;
    const auto slot = static_cast<std::size_t>(item - fItems.data());
    if (item->kind == KPLMenuItemKind::kRadio) {
        // Unchecking a radio item is ignored, since it would leave the group without a checked
        // item.
        if (!on)
            return;
        CheckRadio(slot);
        // The whole group is synced, but SyncWidget activates only the checked item and GTK then
        // switches the others off.
        for (std::size_t i = 0; i < fItems.size(); ++i)
            if (fItems[i].kind == KPLMenuItemKind::kRadio && fItems[i].group == item->group)
                SyncWidget(i);
        return;
    }
    item->checked = on;
    SyncWidget(slot);
}

void KPLMenu::CheckRange(long, long, long key)
{
    // For a radio item SetChecked also clears the rest of its group; for a check item the other
    // items keep their marks.
    SetChecked(key, true);
}

bool KPLMenu::IsEnabled(long key) const
{
    const Item *item = Find(key, "IsEnabled");
    return item && item->enabled;
}

bool KPLMenu::IsChecked(long key) const
{
    const Item *item = Find(key, "IsChecked");
    return item && item->checked;
}

bool KPLMenu::HasItem(long key) const
{
    // Unlike the lookups through Find, this logs no warning, so it suits a test for keys that may
    // be absent.
    return fTable.contains(key);
}

void KPLMenu::GetText(long key, std::span<char> text) const
{
    if (text.empty())
        return;
    const Item *item = Find(key, "GetText");
    const std::string_view label = item ? std::string_view(item->label) : std::string_view("");
    // One byte is kept for the terminator: a label of 7 characters in a span of 5 gives 4
    // characters and the zero.
    const std::size_t n = std::min(label.size(), text.size() - 1);
    std::copy_n(label.data(), n, text.data());
    text[n] = '\0';
}

std::string KPLMenu::GetText(long key) const
{
    const Item *item = Find(key, "GetText");
    return item ? item->label : std::string();
}

void KPLMenu::Delete(long)
{
    KPLLog(KPLLogLevel::kWarning, "KPLMenu::Delete not implemented.");
}

// The table changes before the command is dispatched, so DoCmd already sees the new state. The
// widget changes made on the way are guarded by Updating, so they do not dispatch the command a
// second time.
void KPLMenu::Select(long key)
{
    Item *item = Find(key, "Select");
    if (!item || !item->enabled)
        return;
    const auto slot = static_cast<std::size_t>(item - fItems.data());
    switch (item->kind) {
    case KPLMenuItemKind::kPlain:
        break;
    case KPLMenuItemKind::kCheck:
        item->checked = !item->checked;
        SyncWidget(slot);
        break;
    case KPLMenuItemKind::kRadio:
        if (item->checked)
            return;
        SetChecked(key, true);
        break;
    }
    Dispatch(fItems[slot]);
}

void KPLMenu::Dispatch(const Item &item)
{
    // The command goes to the current global menu, which need not be this object; with none set it
    // is dropped.
    if (gKPLMenu)
        gKPLMenu->DoCmd(item.command);
}

// ---- The toolkit's menu bar ----

bool KPLMenu::AttachMenuBar(GtkWidget *container)
{
    if (!container || !GTK_IS_CONTAINER(container)) {
        KPLLog(KPLLogLevel::kWarning, "KPLMenu: no container for the menu bar");
        return false;
    }
    if (!gdk_display_get_default()) {
        KPLLog(KPLLogLevel::kWarning, "KPLMenu: no display for the menu bar");
        return false;
    }
    // The bar is built once by replaying the table. Each title comes before its entries, because
    // BuildWidget needs the submenu to append to. Items and menus added later build their own
    // widgets.
    if (!fToolkit) {
        fToolkit = std::make_unique<Toolkit>();
        fToolkit->bar = Widget(gtk_menu_bar_new());
        for (std::size_t m = 0; m < fMenus.size(); ++m) {
            BuildWidget(m, -2);
            for (int entry : fMenus[m].entries)
                BuildWidget(m, entry);
        }
        // New widgets carry GTK's default state, so enabled and checked are copied over once the
        // radio groups are complete.
        for (std::size_t slot = 0; slot < fItems.size(); ++slot)
            SyncWidget(slot);
    }
    GtkWidget *bar = fToolkit->bar.Get();
    // A GTK widget has one parent at a time, so the bar leaves its old container before it enters
    // another. A repeated call with the same container only shows it.
    if (GtkWidget *parent = gtk_widget_get_parent(bar); parent != container) {
        if (parent)
            gtk_container_remove(GTK_CONTAINER(parent), bar);
        if (GTK_IS_BOX(container)) {
            gtk_box_pack_start(GTK_BOX(container), bar, FALSE, TRUE, 0);
            // Packing puts the bar behind the children already in the box; this moves it to the
            // front.
            gtk_box_reorder_child(GTK_BOX(container), bar, 0);
        } else {
            gtk_container_add(GTK_CONTAINER(container), bar);
        }
    }
    gtk_widget_show(bar);
    return true;
}

GtkWidget *KPLMenu::GetMenuBar() const
{
    return fToolkit ? fToolkit->bar.Get() : nullptr;
}

GtkWidget *KPLMenu::GetItemWidget(long key) const
{
    auto it = fTable.find(key);
    if (!fToolkit || it == fTable.end() || it->second >= fToolkit->items.size())
        return nullptr;
    return fToolkit->items[it->second].Get();
}

// Builds the widget of menu `menu`'s title (entry -2), of a separator
// (entry -1) or of item slot `entry`, appended to the bar or the menu.
void KPLMenu::BuildWidget(std::size_t menu, int entry)
{
    Toolkit &tk = *fToolkit;
    if (entry == -2) {
        GtkWidget *title = gtk_menu_item_new_with_label(fMenus[menu].title.c_str());
        GtkWidget *submenu = gtk_menu_new();
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), submenu);
        gtk_menu_shell_append(GTK_MENU_SHELL(tk.bar.Get()), title);
        gtk_widget_show(title);
        tk.titles.emplace_back(title);
        tk.submenus.emplace_back(submenu);
        return;
    }
    GtkWidget *shell = tk.submenus[menu].Get();
    if (entry == -1) {
        GtkWidget *separator = gtk_separator_menu_item_new();
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), separator);
        gtk_widget_show(separator);
        return;
    }
    const auto slot = static_cast<std::size_t>(entry);
    const Item &item = fItems[slot];
    GtkWidget *widget = nullptr;
    switch (item.kind) {
    case KPLMenuItemKind::kPlain:
        widget = gtk_menu_item_new_with_label(item.label.c_str());
        break;
    case KPLMenuItemKind::kCheck:
        widget = gtk_check_menu_item_new_with_label(item.label.c_str());
        break;
    case KPLMenuItemKind::kRadio: {
        GtkWidget *groupMate = nullptr;
        // This ends with the last earlier widget of the group. One member is enough, since GTK
        // links the new item to the member's whole group.
        for (std::size_t i = 0; i < slot && i < tk.items.size(); ++i)
            if (fItems[i].kind == KPLMenuItemKind::kRadio && fItems[i].group == item.group && tk.items[i])
                groupMate = tk.items[i].Get();
        Updating updating(fUpdating);
        widget = groupMate ? gtk_radio_menu_item_new_with_label_from_widget(GTK_RADIO_MENU_ITEM(groupMate),
                                                                            item.label.c_str())
                           : gtk_radio_menu_item_new_with_label(nullptr, item.label.c_str());
        break;
    }
    }
    if (tk.items.size() <= slot)
        tk.items.resize(slot + 1);
    tk.items[slot] = Widget(widget);
    // The slot is stored as a pointer-sized number, not as an address, and OnActivate reads it
    // back to find the item.
    g_object_set_data(G_OBJECT(widget), kSlotKey, GSIZE_TO_POINTER(slot));
    // A radio item listens to "toggled", which is raised both for the item switched on and for the
    // one switched off; Picked sorts them out.
    if (item.kind == KPLMenuItemKind::kRadio)
        g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), this);
    else
        g_signal_connect(widget, "activate", G_CALLBACK(OnActivate), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
    gtk_widget_show(widget);
}

void KPLMenu::SyncWidget(std::size_t slot)
{
    if (!fToolkit || slot >= fToolkit->items.size() || !fToolkit->items[slot])
        return;
    GtkWidget *widget = fToolkit->items[slot].Get();
    const Item &item = fItems[slot];
    // Setting a check or radio item active raises the same signals as a click, so the guard must
    // cover the calls below.
    Updating updating(fUpdating);
    gtk_widget_set_sensitive(widget, item.enabled);
    // Setting a radio item off is the toolkit's business: checking its
    // group mate turns it off.
    if (item.kind == KPLMenuItemKind::kCheck || (item.kind == KPLMenuItemKind::kRadio && item.checked))
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item.checked);
}

void KPLMenu::OnActivate(GtkWidget *widget, void *data)
{
    auto *menu = static_cast<KPLMenu *>(data);
    const auto slot = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(widget), kSlotKey));
    const bool active = GTK_IS_CHECK_MENU_ITEM(widget) && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget));
    menu->Picked(slot, active);
}

void KPLMenu::OnToggled(GtkWidget *widget, void *data)
{
    OnActivate(widget, data);
}

// The player picked an item in the toolkit's menu, which has already turned
// a check or radio item over.
void KPLMenu::Picked(std::size_t slot, bool activeNow)
{
    // Signals caused by SyncWidget or BuildWidget end here, because the table already holds that
    // state.
    if (fUpdating > 0 || slot >= fItems.size())
        return;
    Item &item = fItems[slot];
    switch (item.kind) {
    case KPLMenuItemKind::kPlain:
        break;
    case KPLMenuItemKind::kCheck:
        item.checked = activeNow;
        break;
    case KPLMenuItemKind::kRadio:
        // The item switched off signals too; its group mate carries the pick.
        if (!activeNow)
            return;
        CheckRadio(slot);
        break;
    }
    // State is stored before the command runs, so DoCmd can ask IsChecked and get the new answer.
    if (item.enabled)
        Dispatch(item);
}
