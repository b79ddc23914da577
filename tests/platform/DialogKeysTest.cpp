// The dialog kit's decisions that need no window: what a released key
// answers and what a check box does to its flag.
#include <gtest/gtest.h>

#include "KPLDialog.h"

namespace {

TEST(DialogKit, ReleasedKeysAnswerByTheDialogsKeys)
{
    constexpr uint32_t kReturn = 0xFF0D, kEscape = 0xFF1B, kEnterOnKeypad = 0xFF8D, kSpace = 0x20, kA = 0x61;
    struct Case {
        KPLDialogKeys keys;
        uint32_t key;
        KPLKeyAnswer answer;
    };
    const Case cases[] = {
        {KPLDialogKeys::kOkCancel, kReturn, KPLKeyAnswer::kOk},
        {KPLDialogKeys::kOkCancel, kEscape, KPLKeyAnswer::kCancel},
        {KPLDialogKeys::kOkCancel, kSpace, KPLKeyAnswer::kNothing},
        {KPLDialogKeys::kOkCancel, kA, KPLKeyAnswer::kNothing},
        {KPLDialogKeys::kOkCancel, kEnterOnKeypad, KPLKeyAnswer::kNothing},
        {KPLDialogKeys::kClose, kReturn, KPLKeyAnswer::kCancel},
        {KPLDialogKeys::kClose, kEscape, KPLKeyAnswer::kNothing},
        {KPLDialogKeys::kClose, kSpace, KPLKeyAnswer::kNothing},
        {KPLDialogKeys::kDismiss, kReturn, KPLKeyAnswer::kCancel},
        {KPLDialogKeys::kDismiss, kEscape, KPLKeyAnswer::kCancel},
        {KPLDialogKeys::kDismiss, kA, KPLKeyAnswer::kNothing},
        {KPLDialogKeys::kNone, kReturn, KPLKeyAnswer::kNothing},
        {KPLDialogKeys::kNone, kEscape, KPLKeyAnswer::kNothing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KPLDialogKeyAnswer(c.keys, c.key), c.answer)
            << "keys " << static_cast<int>(c.keys) << ", key " << std::hex << c.key;
}

TEST(DialogKit, ACheckBoxFlipsItsFlag)
{
    struct Case {
        int32_t before, after;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {5, 0}, {-1, 0}};
    for (const Case &c : cases) {
        int32_t flag = c.before;
        KPLToggleFlag(&flag);
        EXPECT_EQ(flag, c.after) << "from " << c.before;
    }
    KPLToggleFlag(nullptr); // no flag: nothing to flip, no crash
}

// Without a display a dialog is built from nothing and answers no.
TEST(DialogKit, WithoutADisplayADialogAnswersNo)
{
    KPLDialog d("AreYouSure");
    EXPECT_FALSE(d.IsOpen());
    d.AddBox("vbox1", {.parent = "AreYouSure"}, true, 10);
    d.AddLabel("message", {.parent = "vbox1"}, "text");
    EXPECT_EQ(d.Widget("vbox1"), nullptr);
    EXPECT_EQ(d.LabelText("message"), "");
    EXPECT_EQ(d.RunModal(), 0);
}

} // namespace
