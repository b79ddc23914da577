/*
 * Builds one modal dialog from named boxes, each widget naming its parent, and turns its answer
 * into a name and a 0 or 1. The entry text travels from the closing callback through a local
 * string to the caller's `out`.
 */
#include "TAVNameDialog.h"

#include "KPLDialog.h"
#include "TAVDialogs.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"
#include "TAVStrings.h"

namespace {
constexpr int16_t kNameTextId = 9700;
constexpr int16_t kNameVoice = 14000;
constexpr int16_t kNameLength = 20;
} // namespace

uint8_t GetPlayerName(std::string &out, uint8_t first)
{
    if (first) {
        gUseViveraVoice = 1;
        gSoundOn = 1;
    }
    const std::string defaultName = GetUsefulString(3);
    KPLDialog d("GetNameDlg");
    if (!d.IsOpen()) {
        // Without a window a newcomer still gets a usable name, though the result is 0 as after
        // Cancel.
        if (first)
            out = defaultName;
        return 0;
    }
    d.SetTitle(GetTitleText(kNameTextId));
    d.SetBorderWidth(10);
    d.SetKeys(KPLDialogKeys::kOkCancel);
    d.AddBox("hbox1", {.parent = "GetNameDlg"}, false, 10);
    d.AddPicture("pixmap", {.parent = "hbox1"}, kMascotPicture);
    d.AddBox("vbox1", {.parent = "hbox1", .fill = true, .padding = 10}, true, 0);
    d.AddLabel("message", {.parent = "vbox1", .expand = true}, GetMyString(kNameTextId));
    d.AddEntry("entry", {.parent = "vbox1", .padding = 5}, defaultName, kNameLength);
    d.AddButtonBox("hbox2", {.parent = "vbox1", .padding = 10}, KPLButtonBoxLayout::kSpread, 10, 20);
    const KPLPlace button{.parent = "hbox2", .expand = true, .fill = true, .padding = 5};
    d.AddButton("ok", button, GetTitleText(100), KPLKeyAnswer::kOk);
    d.AddButton("cancel", button, GetTitleText(101), KPLKeyAnswer::kCancel);
    std::string entered;
    // The callback copies the text while the entry still exists; `entered` is captured by
    // reference, so it must outlive RunModal.
    d.SetClosing([&](bool ok) {
        if (ok)
            entered = d.EntryText("entry");
    });
    // Always true for a newcomer, since the option was set above.
    if (gUseViveraVoice == 1)
        TAVPlaySound(kNameVoice);
    const bool ok = d.RunModal() == 1;
    if (ok)
        out = entered.empty() ? defaultName : entered;
    else if (first)
        out = defaultName;
    return ok ? 1 : 0;
}
