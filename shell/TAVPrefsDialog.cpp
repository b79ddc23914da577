/*
 * Runs the modal preferences dialog and puts its outcome into force. DoPrefsDialog takes working
 * copies of the options, binds the buttons to those copies and, once the modal run ends, hands
 * them to FinishPrefsDialog, which stores them on OK and drops them on Cancel. The window size
 * takes another path: the size menu resizes the table at once, so the size at opening is kept in
 * order to go back to it. Sizes are indexes from 1 and menu items count from 0, so code passing
 * between the two adds or subtracts one.
 */
#include "TAVPrefsDialog.h"

#include <array>
#include <string>
#include <vector>

#include "CGame.h"
#include "CPlayer.h"
#include "KPLDialog.h"
#include "TAVCardImages.h"
#include "TAVDialogs.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOptions.h"
#include "TAVPlayers.h"
#include "TAVPrefsHooks.h"
#include "TAVStrings.h"
#include "TAVWindow.h"
#include "TAVWindowSizes.h"

namespace {

constexpr const char *kKey = "PrefsDialog";
constexpr int16_t kTitle = 9725, kSizeLabel = 9735;
constexpr int16_t kLeftHandPicture = 32200, kRightHandPicture = 32201;

// Item i labels size index i + 1, so "1024 x 768" at item 4 is size 5. The order must match the
// indexes that GetWindowSizeEntry takes.
constexpr std::array<const char *, 7> kSizeLabels{"512 x 342",   "640 x 400",   "640 x 480",  "800 x 600",
                                                  "1024 x 768", "1280 x 1024", "1600 x 1200"};

// A check box of the dialog: its label and tool tip, and whether the player
// may change it.
struct CheckBox {
    const char *key;
    int16_t label, tooltip;
    // A pointer to member, so that one loop can tie each box to its own working copy.
    int32_t TAVPrefsChoices::*value;
    bool changeable;
};
// The rows appear in the dialog in this order. The last three boxes show their value but are
// greyed, so their copies leave the dialog as Current made them.
constexpr std::array<CheckBox, 6> kCheckBoxes{{
    {"flyingcards", 9728, 3002, &TAVPrefsChoices::flyingCards, true},
    {"statsaftergame", 9729, 3003, &TAVPrefsChoices::statsAfterGame, true},
    {"autoplay", 9730, 3004, &TAVPrefsChoices::autoPlay, true},
    {"showscore", 9731, 3005, &TAVPrefsChoices::showScore, false},
    {"voice", 9732, 3006, &TAVPrefsChoices::voice, false},
    {"cardfaces", 9733, 3007, &TAVPrefsChoices::cardFace, false},
}};

// Tests against zero instead of casting: a plain cast to uint8_t would turn 256 into 0, while this
// gives 1.
uint8_t Flag(int32_t copy)
{
    return copy != 0 ? 1 : 0;
}

// Off-screen 1 gets the background and the game again, and the whole window
// shows it.
void RedrawTable()
{
    if (!gOffscreen1 || !gTheWindow)
        return;
    gDrawView = gOffscreen1;
    // The background is requested before the game draws, because the game belongs on top of it.
    // With no game, the background alone is shown.
    RequestDraw(gOffscreen1, kErase, ViewBounds(gOffscreen1), ViewBounds(gOffscreen1));
    gTheWindow->HideButtons();
    if (gGame)
        gGame->Draw();
    gTheWindow->UpdateButtons();
    gTheWindow->Invalidate(&gTheWindow->bounds);
}

} // namespace

int16_t OfferedWindowSizes(KPLPoint room)
{
    return LargestSizeWithin(room.h, room.v);
}

int16_t ShownWindowSizeItem(int16_t windowSize, int16_t offered)
{
    // A size that is not on offer shows the last item: size 6 with 4 offered gives item 5, which
    // is out of range, so item 3 is shown. Size 0 gives -1 and ends there too.
    const int16_t item = static_cast<int16_t>(windowSize - 1);
    return item >= 0 && item < offered ? item : static_cast<int16_t>(offered - 1);
}

const char *WindowSizeItemLabel(int16_t item)
{
    return item >= 0 && item < static_cast<int16_t>(kSizeLabels.size()) ? kSizeLabels[static_cast<size_t>(item)]
                                                                         : "";
}

TAVPrefsChoices TAVPrefsChoices::Current()
{
    TAVPrefsChoices c;
    // Options without a choice member have no place in this dialog and are skipped, here and when
    // the choices are stored.
    for (const TAVOption &o : kOptions)
        if (o.choice)
            c.*o.choice = *o.global != 0 ? 1 : 0;
    // The card face belongs to the player and not to a global, so it is read separately; without a
    // player it counts as off.
    c.cardFace = gPlayer && gPlayer->fCardFaceOption != 0 ? 1 : 0;
    return c;
}

void FinishPrefsDialog(int32_t result, const TAVPrefsChoices &choices, int16_t sizeAtOpen)
{
    // The options need no undoing, since only copies were edited. Only the size was really
    // changed, and it is set again just when it differs, which spares a needless resize.
    if (result == 0) {
        if (gWindowSize != sizeAtOpen)
            WindowSizeChosen(static_cast<int16_t>(sizeAtOpen - 1));
        return;
    }
    // Compared before the loop below stores the choices in the options' globals; afterwards the
    // old score setting could no longer be told from the new one.
    const bool scoreChanged = Flag(choices.showScore) != gShowScore;
    for (const TAVOption &o : kOptions)
        if (o.choice)
            *o.global = Flag(choices.*o.choice);
    bool faceChanged = false;
    // Both sides are reduced to 0 or 1 first, so a stored value of 5 and a ticked box count as
    // equal and the player's field stays as it is.
    if (gPlayer && Flag(choices.cardFace) != (gPlayer->fCardFaceOption != 0 ? 1 : 0)) {
        gPlayer->fCardFaceOption = gPlayer->fCardFaceOption != 0 ? 0 : 1;
        faceChanged = true;
    }
    // The card view is drawn before the table, so that the game draws after the new faces are in
    // place.
    if (faceChanged && gCardsOffView)
        gCardsOffView->Draw();
    if (scoreChanged || faceChanged)
        RedrawTable();
}

int16_t WindowSizeChosen(int16_t item)
{
    // An item without a size entry leaves the window alone. The resize may end at another size
    // than the one asked for, so callers read gWindowSize afterwards instead of trusting the item.
    if (const TAVWindowSizeEntry *e = GetWindowSizeEntry(static_cast<int16_t>(item + 1)))
        ResizeTable(e->width, e->height);
    return 1;
}

void DoPrefsDialog()
{
    KPLDialog d(kKey);
    if (!d.IsOpen())
        return;
    d.ShowMissingPicturesEmpty();
    d.SetTitle(GetTitleText(kTitle));
    d.SetKeys(KPLDialogKeys::kOkCancel);
    d.SetBorderWidth(10);
    d.AddBox("vbox", {.parent = kKey}, true, 20);
    d.AddLabel("title", {.parent = "vbox", .expand = true, .fill = true}, GetMyString(kTitle));
    d.AddBox("columns", {.parent = "vbox", .expand = true, .fill = true}, false, 30);

    // Left: the picture over the size menu.
    d.AddBox("left", {.parent = "columns"}, true, 20);
    d.AddPicture("pixmap", {.parent = "left", .padding = 30, .xAlign = 0.0f, .yAlign = 0.0f}, kMascotPicture);
    d.AddBox("sizebox", {.parent = "left"}, true, 0);
    d.AddLabel("sizelabel", {.parent = "sizebox", .padding = 10}, GetMyString(kSizeLabel));
    const int16_t offered = OfferedWindowSizes(TableRoom());
    std::vector<std::string> sizes;
    for (int16_t i = 0; i < offered; ++i)
        sizes.emplace_back(WindowSizeItemLabel(i));
    // Taken before the menu exists, because the menu's handler changes gWindowSize while the
    // dialog is up.
    const int16_t sizeAtOpen = gWindowSize;
    // The handler may hold d by reference because it is used within this function's modal run.
    // After a resize it sets the menu from gWindowSize: if item 5 was picked but the table ended
    // at size 5, the menu moves to item 4.
    d.AddComboBox("sizemenu", {.parent = "sizebox"}, sizes, ShownWindowSizeItem(gWindowSize, offered),
                  [&d, offered](int item) {
                      if (item < 0)
                          return;
                      WindowSizeChosen(static_cast<int16_t>(item));
                      // Memory may have allowed only a smaller size.
                      d.SetComboActive("sizemenu", ShownWindowSizeItem(gWindowSize, offered));
                  });

    // Right: the hands beside their radio pair, then the check boxes.
    TAVPrefsChoices choices = TAVPrefsChoices::Current();
    d.AddBox("right", {.parent = "columns", .expand = true, .fill = true}, true, 0);
    d.AddBox("hands", {.parent = "right", .expand = true, .fill = true}, false, 0);
    d.AddBox("handpictures", {.parent = "hands"}, true, 0);
    d.AddPicture("lefthandpixmap", {.parent = "handpictures", .expand = true, .fill = true}, kLeftHandPicture);
    d.AddPicture("righthandpixmap", {.parent = "handpictures", .expand = true, .fill = true}, kRightHandPicture);
    d.AddBox("handbuttons", {.parent = "hands"}, true, 0);
    const KPLPlace radio{.parent = "handbuttons", .expand = true, .fill = true};
    // Only gives the second radio button its starting state, the opposite of the left-hand copy.
    // The result is read from choices.leftHanded alone.
    int32_t rightHanded = choices.leftHanded == 0 ? 1 : 0;
    d.AddRadioButton("lefthand", radio, GetMyString(9726), "", &choices.leftHanded);
    d.AddRadioButton("righthand", radio, GetMyString(9727), "lefthand", &rightHanded);
    d.SetTooltip("lefthand", GetMyString(3000));
    d.SetTooltip("righthand", GetMyString(3001));
    for (const CheckBox &box : kCheckBoxes) {
        // The button gets the address of the copy inside choices, so choices must stay in place
        // until RunModal has returned.
        d.AddCheckButton(box.key, {.parent = "right", .expand = true, .fill = true}, GetMyString(box.label),
                         &(choices.*box.value));
        d.SetTooltip(box.key, GetMyString(box.tooltip));
        if (!box.changeable)
            d.SetSensitive(box.key, false);
    }

    d.AddButtonBox("buttons", {.parent = "vbox", .expand = true, .fill = true}, KPLButtonBoxLayout::kSpread, -1,
                   -1);
    const KPLPlace button{.parent = "buttons", .expand = true, .fill = true, .padding = 5};
    d.AddButton("ok", button, GetTitleText(100), KPLKeyAnswer::kOk);
    d.AddButton("cancel", button, GetTitleText(101), KPLKeyAnswer::kCancel);
    const int32_t result = d.RunModal();
    FinishPrefsDialog(result, choices, sizeAtOpen);
}
