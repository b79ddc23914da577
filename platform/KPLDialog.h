#pragma once
// The dialog kit: every dialog of the program is a KPLDialog built in code.
// Its children are stored on the window under string keys (the window under
// the dialog's own key), so a dialog's handlers and the tests find them by
// name. A modal dialog runs in a nested main loop under an input grab.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KPLColor.h"
#include "KPLFileSpec.h" // KPLSetDialogFocusHandler: the focus follow of every dialog
#include "KPLPixels.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkPixbuf GdkPixbuf;

// What the keys do in a dialog; only the key release decides, never the
// press, and only the release of a press the dialog saw.
enum class KPLDialogKeys : uint8_t {
    kNone,
    kOkCancel, // Return answers OK, Escape Cancel
    kClose,    // Return closes, Escape does nothing
    kDismiss,  // Return or Escape closes (a picture shown for reading)
};

enum class KPLKeyAnswer : uint8_t { kNothing, kOk, kCancel };

// The answer a released key gives in a dialog whose keys are `keys`.
KPLKeyAnswer KPLDialogKeyAnswer(KPLDialogKeys keys, uint32_t keyValue);

// A text as the toolkit can show it: bytes that are not UTF-8 replaced.
std::string KPLValidText(const std::string &text);
// The first texts of a list's rows, in order.
std::vector<std::string> KPLListRows(GtkWidget *list);

// The shared check-box handler: 0 becomes 1, any other value 0.
void KPLToggleFlag(int32_t *flag);

// Called every 50 ms while a modal dialog runs (the shell keeps the music
// going). Null: nothing is called.
using KPLDialogIdleHandler = void (*)();
void KPLSetDialogIdleHandler(KPLDialogIdleHandler handler);

// Where a child goes: into the container stored under `parent` (the
// dialog's own key names the window). In a box it is packed with expand,
// fill and padding, at the end when atEnd; in a table it takes the cell at
// column and row, expanding and filling as asked, with padding all round;
// in any other container it is the single child with padding all round.
// xAlign and yAlign (0 start, 0.5 centre, 1 end; negative: as the packing
// says) place a child that does not fill its room.
struct KPLPlace {
    std::string parent;
    bool expand = false;
    bool fill = false;
    int16_t padding = 0;
    bool atEnd = false;
    int16_t column = 0;
    int16_t row = 0;
    float xAlign = -1.0f;
    float yAlign = -1.0f;
};

// Object data of a picture widget: its picture id.
inline constexpr const char *kKPLPictureIdData = "kpl-picture-id";

// What a column of a list shows.
enum class KPLListColumnKind : uint8_t {
    kText,      // a text
    kPicture,   // a picture of the list's picture size (an empty square when a row has none)
    kTextColor, // no cell of its own: the colour of the row's texts
};

struct KPLListColumn {
    KPLListColumnKind kind = KPLListColumnKind::kText;
    std::string title;
    // Per cent of the list's width once it has one; negative: its own width.
    int widthPercent = -1;
};

// A list. One with a picture column is a column of rows the keyboard focus
// follows (the rows scroll into view); others are tables of text.
struct KPLList {
    std::vector<KPLListColumn> columns;
    bool titles = false;      // the column titles are shown
    bool multiple = false;    // several rows can be selected
    bool reorderable = false; // rows can be dragged to a new place
    int16_t pictureWidth = 0;
    int16_t pictureHeight = 0;
};

// The cells of a row: the texts of the text columns in order, the picture
// and the text colour of those columns (null: none, the usual colour).
struct KPLListRow {
    std::vector<std::string> texts;
    const KPLPixels *picture = nullptr;
    const KPLColor *color = nullptr;
};

enum class KPLDialogKind : uint8_t {
    kDialog, // a framed dialog window
    kPopup,  // a frameless pop-up (nothing can close it but the dialog)
};

enum class KPLButtonBoxLayout : uint8_t { kDefault, kSpread };

// When a scroll bar of a scrolled window shows.
enum class KPLScrollBar : uint8_t { kAlways, kAutomatic, kNever };

class KPLDialog {
public:
    // Creates the window, stored on itself under `key`, centred and
    // transient for the main window when there is one. Without a display
    // nothing is created: every call does nothing and RunModal returns 0.
    explicit KPLDialog(std::string key, KPLDialogKind kind = KPLDialogKind::kDialog);
    ~KPLDialog(); // destroys the window (which ends its grab)
    KPLDialog(const KPLDialog &) = delete;
    KPLDialog &operator=(const KPLDialog &) = delete;

    bool IsOpen() const { return fWindow != nullptr; }
    const std::string &Key() const { return fKey; }

    // Window settings.
    void SetTitle(const std::string &title);
    void SetBorderWidth(int16_t width);
    // The player may resize the window (else it keeps its natural size).
    void SetResizable(bool resizable);
    void SetKeys(KPLDialogKeys keys);
    // Until `ms` have passed after RunModal starts, neither keys nor clicks
    // answer the dialog.
    void SetInputDelay(uint32_t ms) { fInputDelay = ms; }

    // Children, stored under `key` and shown.
    void AddBox(const std::string &key, const KPLPlace &place, bool vertical, int16_t spacing,
                bool homogeneous = false);
    // Buttons added to it get at least the child size.
    void AddButtonBox(const std::string &key, const KPLPlace &place, KPLButtonBoxLayout layout,
                      int16_t childWidth, int16_t childHeight);
    void AddLabel(const std::string &key, const KPLPlace &place, const std::string &text,
                  float xAlign = 0.5f, float yAlign = 0.5f);
    // The picture of a pixmap resource id. A picture that cannot be loaded
    // ends the program ("Couldn't create pixmap", error level) unless the
    // dialog shows missing pictures empty.
    void AddPicture(const std::string &key, const KPLPlace &place, int16_t pictureId,
                    bool withMask = true);
    // A button that answers OK (the result becomes 1) or closes the dialog.
    void AddButton(const std::string &key, const KPLPlace &place, const std::string &label,
                   KPLKeyAnswer answer, int16_t width = -1, int16_t height = -1);
    // A button that runs `clicked`.
    void AddButton(const std::string &key, const KPLPlace &place, const std::string &label,
                   std::function<void()> clicked, int16_t width = -1, int16_t height = -1);
    // A check box showing *flag (non-zero: ticked); each toggle flips it.
    void AddCheckButton(const std::string &key, const KPLPlace &place, const std::string &label,
                        int32_t *flag);
    void AddTable(const std::string &key, const KPLPlace &place, int16_t rows, int16_t columns,
                  bool homogeneous);
    // A box that catches clicks; with closeOnClick a released button closes
    // the dialog.
    void AddEventBox(const std::string &key, const KPLPlace &place, bool closeOnClick);
    void AddScrolledWindow(const std::string &key, const KPLPlace &place, int16_t width,
                           int16_t height, KPLScrollBar horizontal = KPLScrollBar::kAlways,
                           KPLScrollBar vertical = KPLScrollBar::kAlways);
    // A list of rows, each with the cells its columns say (see KPLList).
    void AddList(const std::string &key, const KPLPlace &place, const KPLList &list);
    // Puts a row before `row` (at the end when row is negative or past it).
    void InsertRow(const std::string &key, int row, const KPLListRow &cells);
    void AppendRow(const std::string &key, const KPLListRow &cells) { InsertRow(key, -1, cells); }
    void RemoveRow(const std::string &key, int row);
    // The first text of every row, in order.
    std::vector<std::string> ListRows(const std::string &key) const;
    // Selects the row alone; -1 clears the selection. A list of pictures
    // also gives the row the keyboard focus.
    void Select(const std::string &key, int row);
    // The selected rows in list order.
    std::vector<int> Selected(const std::string &key) const;
    // Runs `selected` with the row the player moved to: in a list of several
    // selected rows the row of the cursor (nothing while there is none), in
    // any other the selected row, -1 when the selection is cleared.
    void OnSelect(const std::string &key, std::function<void(int row)> selected);

    // A drop-down list of texts showing item `active`; the player's choice
    // of another item (by the pointer, or by the arrow keys while it has
    // the focus) runs `chosen` with its index.
    void AddComboBox(const std::string &key, const KPLPlace &place, const std::vector<std::string> &items,
                     int active, std::function<void(int)> chosen);
    // Shows item `item` without running the handler.
    void SetComboActive(const std::string &key, int item);
    // A radio button, in the group of the radio button stored under `group`
    // (a new group when there is none), on when *on is non-zero; *on
    // follows it: 1 while it is the chosen one of its group, else 0.
    void AddRadioButton(const std::string &key, const KPLPlace &place, const std::string &label,
                        const std::string &group, int32_t *on);

    // Puts another picture into the picture stored under `key`.
    void SetPicture(const std::string &key, int16_t pictureId, bool withMask = true);
    // Pictures that cannot be loaded are left empty (with one warning per
    // picture id in a run) instead of ending the program.
    void ShowMissingPicturesEmpty() { fMissingPictureEmpty = true; }
    void SetShown(const std::string &key, bool shown);
    void SetSensitive(const std::string &key, bool sensitive);
    void SetTooltip(const std::string &key, const std::string &text);

    // Editable controls. A check box that runs `toggled` after each change.
    void AddCheckButton(const std::string &key, const KPLPlace &place, const std::string &label, bool active,
                        std::function<void()> toggled);
    // A one-line text entry of at most maxLength characters.
    void AddEntry(const std::string &key, const KPLPlace &place, const std::string &text, int16_t maxLength);
    std::string EntryText(const std::string &key) const;
    // A horizontal slider from lower to upper showing its value; `changed`
    // gets every new value while it moves.
    void AddSlider(const std::string &key, const KPLPlace &place, double lower, double upper, double step,
                   double value, std::function<void(double)> changed);
    // A button showing an arrow (stored under arrowKey) pointing right or left.
    void AddArrowButton(const std::string &key, const std::string &arrowKey, const KPLPlace &place, bool right,
                        std::function<void()> clicked);
    void SetButtonLabel(const std::string &key, const std::string &label);
    // An integer kept on a child under `name` (0 until set).
    void SetNumber(const std::string &key, const char *name, int value);
    int Number(const std::string &key, const char *name) const;

    // A notebook; its pages are added with AddScrolledPage.
    void AddNotebook(const std::string &key, const KPLPlace &place);
    // A page of the notebook under a tab label: a scrolled window (scroll
    // bars when needed, at least `height` high) for a single child.
    void AddScrolledPage(const std::string &notebook, const std::string &scrolledKey, const std::string &tabKey,
                         const std::string &tabText, int16_t height);
    void ShowPage(const std::string &notebook, int page);
    // `switched` runs with the number of every page the notebook turns to.
    void OnPageSwitch(const std::string &notebook, std::function<void(int page)> switched);
    // An area of width x height showing pixels from its top-left, or only its
    // background while it has none.
    void AddPixelArea(const std::string &key, const KPLPlace &place, int16_t width, int16_t height);
    void SetPixelArea(const std::string &key, const KPLPixels *pixels);

    // A dialog that is not modal: shows the window, takes the grab, starts
    // the dialog tick and returns at once. Keys answer as SetKeys says and the
    // window manager's close answers Cancel, each through `answered`; a key
    // answers only when it was also pressed in the dialog, so the release of
    // the key that opened it does not.
    void Open(std::function<void(KPLKeyAnswer)> answered);
    // Ends what Open began: the tick, the grab and the window go (the window
    // is destroyed once the handler that called Close has returned).
    void Close();

    // The text of a label stored under `key` ("" when there is none).
    std::string LabelText(const std::string &key) const;
    GtkWidget *Widget(const std::string &key) const;
    // The widget of this key when it is of the toolkit's type `type` (a
    // GType), else null.
    GtkWidget *WidgetOf(const std::string &key, unsigned long type) const;

    // Shows the window, takes the grab and runs the nested loop until a
    // button, a key, the window manager's close or Quit ends it; then the
    // window is destroyed. Returns the result: 1 after OK, else 0.
    int32_t RunModal();
    // Ends the running loop; ok stores 1 into the result first.
    void Quit(bool ok);
    // Runs as the loop is ended, while the children still exist (with true
    // for OK), so that the dialog can read what the player set.
    void SetClosing(std::function<void(bool ok)> closing) { fClosing = std::move(closing); }

private:
    void Place(const std::string &key, GtkWidget *child, const KPLPlace &place);
    // The picture of `pictureId` as the toolkit wants it, or null.
    GdkPixbuf *PictureOf(int16_t pictureId, bool withMask) const;
    void EnableInput();
    // A dialog larger than the work area shows its contents in a scrolled
    // window of the room there is.
    void FitToScreen();
    void Answer(KPLKeyAnswer answer);

    static int OnKeyPress(GtkWidget *, void *event, void *self);
    static int OnKeyRelease(GtkWidget *, void *event, void *self);
    static int OnButtonRelease(GtkWidget *, void *event, void *self);
    static int OnDelete(GtkWidget *, void *event, void *self);
    static void OnDestroy(GtkWidget *, void *self);
    static int OnIdle(void *self);
    static int OnInputDelay(void *self);

    std::string fKey;
    GtkWidget *fWindow = nullptr; // owned: one reference, destroyed with the dialog
    KPLDialogKeys fKeys = KPLDialogKeys::kNone;
    uint32_t fPressedKey = 0; // the answering key whose press came last
    std::function<void(bool)> fClosing;
    bool fMissingPictureEmpty = false;
    std::function<void(KPLKeyAnswer)> fAnswered; // set while open without a modal loop
    uint32_t fInputDelay = 0;
    bool fInputEnabled = true;
    bool fRunning = false;
    int32_t fResult = 0;
    unsigned fIdleSource = 0;
    unsigned fDelaySource = 0;
};
