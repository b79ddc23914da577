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

#include "KPLFileSpec.h" // KPLSetDialogFocusHandler: the focus follow of every dialog

typedef struct _GtkWidget GtkWidget;

// What the keys do in a dialog; only the key release decides, never the press.
enum class KPLDialogKeys : uint8_t {
    kNone,
    kOkCancel, // Return answers OK, Escape Cancel
    kClose,    // Return closes, Escape does nothing
};

enum class KPLKeyAnswer : uint8_t { kNothing, kOk, kCancel };

// The answer a released key gives in a dialog whose keys are `keys`.
KPLKeyAnswer KPLDialogKeyAnswer(KPLDialogKeys keys, uint32_t keyValue);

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

enum class KPLDialogKind : uint8_t {
    kDialog, // a framed dialog window
    kPopup,  // a frameless pop-up (nothing can close it but the dialog)
};

enum class KPLButtonBoxLayout : uint8_t { kDefault, kSpread };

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
    // ends the program ("Couldn't create pixmap", error level).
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
                           int16_t height);
    // A list of text rows under column titles; the columns take the given
    // per cent of the list's width once it has one.
    void AddList(const std::string &key, const KPLPlace &place,
                 const std::vector<std::string> &titles, const std::vector<int> &widthPercents);
    void AppendListRow(const std::string &key, const std::vector<std::string> &cells);
    void SelectListRow(const std::string &key, int row);

    // The text of a label stored under `key` ("" when there is none).
    std::string LabelText(const std::string &key) const;
    GtkWidget *Widget(const std::string &key) const;

    // Shows the window, takes the grab and runs the nested loop until a
    // button, a key, the window manager's close or Quit ends it; then the
    // window is destroyed. Returns the result: 1 after OK, else 0.
    int32_t RunModal();
    // Ends the running loop; ok stores 1 into the result first.
    void Quit(bool ok);

private:
    void Place(const std::string &key, GtkWidget *child, const KPLPlace &place);
    void EnableInput();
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
    std::vector<std::unique_ptr<std::function<void()>>> fClickHandlers;
    uint32_t fInputDelay = 0;
    bool fInputEnabled = true;
    // The last key pressed while the dialog was up: only its release answers,
    // never the release of a key that opened the dialog (Return on a menu item).
    uint32_t fPressedKey = 0;
    bool fRunning = false;
    int32_t fResult = 0;
    unsigned fIdleSource = 0;
    unsigned fDelaySource = 0;
};
