#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

enum class KPLMenuItemKind : uint8_t {
    kPlain,
    kCheck,
    kRadio, // one of a group of which exactly one is checked
};

// Items a menu bar can hold.
inline constexpr std::size_t kKPLMenuSlots = 157;

// Base of the program's single menu bar. The derived Init describes the bar
// (menus left to right, items top to bottom, labels by menu-label id); the
// command table maps each item's lookup key to its item, and picking an item
// calls DoCmd with its command through gKPLMenu. The table works without a
// display; AttachMenuBar makes the toolkit's bar from it and keeps the two
// in step. Keys missing from the table are ignored with a warning.
class KPLMenu {
public:
    KPLMenu();
    virtual ~KPLMenu();
    KPLMenu(const KPLMenu &) = delete;
    KPLMenu &operator=(const KPLMenu &) = delete;

    virtual void Init(short menuBarId);
    virtual void DoCmd(long command);

    // Building. AddMenu starts a menu titled with menu label `titleId`;
    // AddItem appends to the last menu and returns false when there is no
    // menu yet or every slot is taken. A radio item joins the current group
    // (each menu and StartRadioGroup begin a new one); the first of a group is
    // checked until another is added checked or is checked later.
    void AddMenu(short titleId);
    bool AddItem(short labelId, long key, long command, KPLMenuItemKind kind = KPLMenuItemKind::kPlain,
                 bool enabled = true, bool checked = false);
    void AddSeparator();
    void StartRadioGroup();

    // Makes the toolkit's menu bar (once) and packs it at the start of
    // `container` when that is a box (no expansion), else adds it. False
    // without a display or a container.
    bool AttachMenuBar(GtkWidget *container);
    GtkWidget *GetMenuBar() const;
    GtkWidget *GetItemWidget(long key) const;

    // Item state by lookup key. Changes made here never call DoCmd.
    void SetFlags(long key, unsigned short flags); // bit 0 set: insensitive
    void SetEnabled(long key, bool enabled);
    void SetChecked(long key, bool on);          // a radio item cannot be unchecked
    void CheckRange(long first, long last, long key); // checks `key`; the range is unused
    bool IsEnabled(long key) const;
    bool IsChecked(long key) const;
    bool HasItem(long key) const;
    std::size_t CountItems() const { return fItems.size(); }

    // The item's label, cut to fit `text` and always terminated (empty for a
    // missing key).
    void GetText(long key, std::span<char> text) const;
    void GetText(long key, char *text, std::size_t size) const { GetText(key, std::span<char>(text, size)); }
    std::string GetText(long key) const;

    void Delete(long key); // not supported: warns

    // As if the player picked the item: a check item toggles, a radio item
    // becomes the checked one of its group, then its command goes to DoCmd.
    // Disabled items, and a radio item already checked, do nothing.
    void Select(long key);

private:
    struct Item {
        std::string label;
        long key = 0;
        long command = 0;
        KPLMenuItemKind kind = KPLMenuItemKind::kPlain;
        int group = 0;
        bool enabled = true;
        bool checked = false;
    };
    struct Menu {
        std::string title;
        std::vector<int> entries; // item slots; -1 is a separator
    };
    struct Toolkit;

    Item *Find(long key, const char *operation);
    const Item *Find(long key, const char *operation) const;
    void CheckRadio(std::size_t slot);
    void Dispatch(const Item &item);
    void SyncWidget(std::size_t slot);
    void BuildWidget(std::size_t menu, int entry);
    static void OnActivate(GtkWidget *widget, void *data);
    static void OnToggled(GtkWidget *widget, void *data);
    void Picked(std::size_t slot, bool activeNow);

    std::vector<Item> fItems;
    std::vector<Menu> fMenus;
    std::map<long, std::size_t> fTable; // lookup key -> item slot
    int fRadioGroup = 0;
    bool fNewRadioGroup = true;
    int fUpdating = 0; // toolkit signals are our own changes while above 0
    std::unique_ptr<Toolkit> fToolkit;
};

extern KPLMenu *gKPLMenu;
