/*
 * Builds the modal message boxes from KPLDialog and puts voice, cursor and texts around them.
 * AreYouSure turns an id into a table row with FindConfirmation and hands its texts to
 * AreYouSureDialog; errors pass through ShowErrorMessage to DisplayOkDialog, and the about box and
 * the goodies end in ShowImageDialog. Voices are started before the dialog, since the modal run
 * holds the caller until it is closed. QuestionVoice and DisplayNoCheatDialog reseed the shared
 * random generator when voices are on, so its sequence does not carry on across them.
 */
#include "TAVDialogs.h"

#include <array>
#include <cstring>

#include "KPLDialog.h"
#include "KPLLog.h"
#include "KPLUtilities.h"
#include "TAVCursors.h"
#include "TAVPlayers.h"
#include "TAVSharedState.h"
#include "TAVShellHooks.h"
#include "TAVStrings.h"

namespace {

constexpr int16_t kQuestionVoice = 10000;
constexpr int16_t kErrorVoice = 14500;

bool VoiceOn()
{
    return gUseViveraVoice == 1;
}

std::string PlayerName()
{
    if (!gPlayer)
        return {};
    const auto &name = gPlayer->fPlayerName;
    // strnlen stops at the end of the array, so a name that fills it without a terminator is not
    // read past.
    return std::string(name.data(), strnlen(name.data(), name.size()));
}

// A fresh seed from the frame clock, then one of `count` sounds from base.
int16_t RandomSoundID(int16_t base, int16_t count)
{
    // This drops whatever seed was set before, the deal's included. With base 10000 and count 2
    // the result is 10000 or 10001.
    SetRandSeed(GetFrameCounter() & 0xFFFF);
    return static_cast<int16_t>(base + GetRandom(static_cast<uint16_t>(count)));
}

void QuestionVoice()
{
    if (VoiceOn())
        TAVPlaySound(RandomSoundID(kQuestionVoice, 2));
}

} // namespace

uint8_t AreYouSureDialog(int16_t picture, const std::string &title, const std::string &message)
{
    KPLDialog d("AreYouSure");
    // A question that cannot be shown goes to the log and counts as a no, so nothing is done
    // without the player's consent.
    if (!d.IsOpen()) {
        KPLLog(KPLLogLevel::kWarning, "%s: %s", title.c_str(), message.c_str());
        return 0;
    }
    d.SetTitle(title);
    d.SetBorderWidth(10);
    d.SetKeys(KPLDialogKeys::kOkCancel);
    // Both branches end with a box called vbox1, beside the picture or straight in the dialog, so
    // the label and buttons below need no case of their own.
    if (picture != 0) {
        d.AddBox("hbox1", {.parent = "AreYouSure"}, false, 10);
        d.AddPicture("pixmap", {.parent = "hbox1"}, picture);
        d.AddBox("vbox1", {.parent = "hbox1", .fill = true, .padding = 10}, true, 0);
    } else {
        d.AddBox("vbox1", {.parent = "AreYouSure"}, true, 10);
    }
    d.AddLabel("message", {.parent = "vbox1", .expand = true}, message);
    d.AddButtonBox("hbox2", {.parent = "vbox1", .padding = 10}, KPLButtonBoxLayout::kSpread, 10, 20);
    const KPLPlace button{.parent = "hbox2", .expand = true, .fill = true, .padding = 5};
    d.AddButton("ok", button, GetTitleText(100), KPLKeyAnswer::kOk);
    d.AddButton("cancel", button, GetTitleText(101), KPLKeyAnswer::kCancel);
    return static_cast<uint8_t>(d.RunModal() & 0xFF);
}

void DisplayOkDialog(int16_t picture, const std::string &title, const std::string &message)
{
    // The cursor changes before the dialog is opened, so it is the arrow even when only the log
    // gets the message.
    MyShowArrowCursor();
    KPLDialog d("ErrorDialog");
    if (!d.IsOpen()) {
        KPLLog(KPLLogLevel::kWarning, "%s: %s", title.c_str(), message.c_str());
        return;
    }
    d.SetTitle(title);
    d.SetKeys(KPLDialogKeys::kClose);
    d.AddBox("hbox1", {.parent = "ErrorDialog"}, false, 10);
    d.AddPicture("pixmap", {.parent = "hbox1"}, picture);
    d.AddBox("vbox1", {.parent = "hbox1", .expand = true, .fill = true, .padding = 10}, true, 0);
    d.AddLabel("message", {.parent = "vbox1", .expand = true}, message);
    d.AddButtonBox("buttons", {.parent = "vbox1", .padding = 10}, KPLButtonBoxLayout::kDefault, 50, 25);
    // The one button gives the cancel answer; the result of RunModal is not looked at, so any
    // answer will do.
    d.AddButton("ok", {.parent = "buttons", .padding = 5}, GetTitleText(100), KPLKeyAnswer::kCancel);
    d.RunModal();
}

void ShowImageDialog(int16_t picture, int16_t titleId, uint32_t delayMs)
{
    // The delay has two effects: any value but 0 selects the pop-up kind here, and the same value
    // is passed on as the input delay below.
    KPLDialog d("ImageDialog", delayMs != 0 ? KPLDialogKind::kPopup : KPLDialogKind::kDialog);
    if (!d.IsOpen())
        return;
    d.SetTitle(HasMyString(titleId) ? GetMyString(titleId) : GetTitleText(102));
    d.SetKeys(KPLDialogKeys::kDismiss);
    d.SetInputDelay(delayMs);
    d.AddEventBox("eventbox", {.parent = "ImageDialog"}, true);
    d.AddPicture("pixmap", {.parent = "eventbox", .expand = true, .fill = true}, picture, false);
    d.RunModal();
}

// Three ids have rows of their own; 11100 to 11122 stand for game indexes 0 to 22. Id 11115 gives
// k 15, message 11105 and title 11103, and the player's answer counts. Id 11114 gives k 14,
// message 11102 and title 11100, and the answer is always no.
std::optional<TAVConfirmation> FindConfirmation(int16_t id)
{
    switch (id) {
    case 11000:
        return TAVConfirmation{kQuestionPicture, 9710, 9711, false};
    case 11004:
        return TAVConfirmation{kQuestionPicture, 9712, 9713, false};
    case 11005:
        return TAVConfirmation{kQuestionPicture, 9714, 9715, false};
    default:
        break;
    }
    if (id < 11100 || id > 11122)
        return std::nullopt;
    // The cheat questions of the 23 games, by game index.
    const int k = id - 11100;
    // The message for the games without a case below: id 11101 gives k 1 and keeps 11104.
    int16_t message = 11104;
    switch (k) {
    case 0: message = 11101; break;
    case 14: message = 11102; break;
    case 6: case 15: message = 11105; break;
    case 7: case 11: case 12: message = 11106; break;
    case 5: message = 11108; break;
    case 13: message = 11109; break;
    case 18: message = 11110; break;
    default: break;
    }
    const bool noCheat = k == 0 || k == 14;
    return TAVConfirmation{kCheatPicture, static_cast<int16_t>(noCheat ? 11100 : 11103), message, noCheat};
}

uint8_t AreYouSure(int16_t id, uint8_t withVoice)
{
    if (id == 0)
        return 1;
    const std::optional<TAVConfirmation> question = FindConfirmation(id);
    if (!question) {
        VDebugStr("No confirmation %d", id);
        return 0;
    }
    MyShowArrowCursor();
    if (withVoice == 1)
        QuestionVoice();
    // The dialog runs for an alwaysNo row too, so the player still reads the message; the answer
    // is dropped only afterwards.
    const uint8_t answer =
        AreYouSureDialog(question->picture, GetTitleText(question->titleId), GetMessageText(question->messageId));
    return question->alwaysNo ? 0 : answer;
}

void ShowErrorMessage(const std::string &message)
{
    if (VoiceOn())
        TAVPlaySound(kErrorVoice);
    DisplayOkDialog(kErrorPicture, GetTitleText(9722), message);
}

void DoMyError(int16_t n)
{
    ShowErrorMessage(GetMessageText(static_cast<int16_t>(1000 + n)));
}

void DisplayNoCheatDialog()
{
    if (VoiceOn()) {
        SetRandSeed(GetFrameCounter() & 0xFFFF);
        // Draws 0 to 49 of 100 pick 14003 and the rest the error voice, about half each.
        TAVPlaySound(GetRandom(100) < 50 ? 14003 : kErrorVoice);
    }
    DisplayOkDialog(kNoCheatPicture, GetTitleText(11100), GetMessageText(9795));
}

uint8_t AreYouSureDeletePlayer(int16_t)
{
    QuestionVoice();
    // The name stands between text 9717 and the question mark. Without a current player it is
    // empty and the question is asked all the same.
    return AreYouSureDialog(kQuestionPicture, GetTitleText(9716), GetMyString(9717) + PlayerName() + "?");
}

uint8_t AreYouSureClearStatistics(int16_t)
{
    QuestionVoice();
    return AreYouSureDialog(kQuestionPicture, GetTitleText(9718),
                            GetMyString(9719) + PlayerName() + GetMyString(831));
}

void MyCheckError()
{
    if (gErrorCode == 0)
        return;
    Beep();
    VDebugStr("Error #%d", gErrorCode);
    // Cleared after the trace, which still needs the number; the next call then returns at once
    // unless a new error was recorded.
    gErrorCode = 0;
}

void ShowAboutBox(uint16_t)
{
    ShowImageDialog(kAboutPicture, 102, 0);
}

// The draw is an index into the table of its kind. For kind 0, draws 3 and 4 both give 12200,
// which makes that voice twice as likely as each of the others. A draw past the table or another
// kind gives 0.
int16_t GoodyVoice(uint8_t kind, uint16_t draw)
{
    static constexpr std::array<int16_t, 6> kAfterKind1{13700, 13701, 13702, 14002, 14003, 14004};
    static constexpr std::array<int16_t, 8> kAfterKind0{14500, 13700, 13701, 12200, 12200, 14002, 14003, 14004};
    if (kind == 1 && draw < kAfterKind1.size())
        return kAfterKind1[draw];
    if (kind == 0 && draw < kAfterKind0.size())
        return kAfterKind0[draw];
    return 0;
}

void DisplayGoody(int16_t picture, uint8_t kind, uint32_t delayMs)
{
    // The limits 6 and 8 must match the table sizes in GoodyVoice: a larger limit would bring
    // silent draws, a smaller one would leave the last voices unheard.
    if (VoiceOn() && kind <= 1)
        if (const int16_t voice = GoodyVoice(kind, GetRandom(kind == 1 ? 6 : 8)))
            TAVPlaySound(voice);
    MyShowArrowCursor();
    ShowImageDialog(picture, 102, delayMs);
}
