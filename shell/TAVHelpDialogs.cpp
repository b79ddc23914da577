/*
 * Runs the help window and the choose-game window, each a list whose selected row decides the
 * pictures beside it. Rows become picture ids by fixed offsets in HelpPicturesOfRow and
 * GamePicturesOfRow, so texts, pictures and the game table must keep the same order. The
 * choose-game list leaves its row in sChooseGameRow, read by the statistics button and again after
 * the modal run. ChooseGame first asks about the deal in play, then lets GetGameChoice set
 * gGameChoice, and starts the deal last.
 */
#include "TAVHelpDialogs.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "KPLDialog.h"
#include "KPLResourceDB.h"
#include "TAVCursors.h"
#include "TAVDialogs.h"
#include "TAVGameFactory.h"
#include "TAVGameFlow.h"
#include "TAVGlobals.h"
#include "TAVMenu.h"
#include "TAVStatistics.h"
#include "TAVStrings.h"

namespace {

constexpr int16_t kHelpTitle = 9790, kTopicCount = 9500, kFirstTopic = 9501;
// 9500 serves twice: as a text id it holds the topic count, as a picture id it is the base of the
// topic screens. Row 0 shows a game screen instead, so the first topic screen used is 9501.
constexpr int16_t kBannerPicture = 24502, kFirstHeaderPicture = 9601, kFirstTopicScreen = 9500;
constexpr int16_t kFirstGameScreen = 9001, kFirstGameTitle = 12000;
constexpr int16_t kChooseTitle = 3200, kStatsButton = 9791;
// Topic texts are looked for up to here: their header pictures follow at 9601.
constexpr int16_t kMostTopics = 99;

// Each key names the dialog and is also the parent key of its outermost box or table.
const char *const kHelpKey = "HelpDialog";
const char *const kChooseKey = "ChooseGameDlg";

// The game row chosen in the choose-game dialog, -1 none.
int32_t sChooseGameRow = -1;

// The window settings both dialogs share.
void SetUp(KPLDialog &d, int16_t title, KPLDialogKeys keys)
{
    d.ShowMissingPicturesEmpty();
    d.SetTitle(GetTitleText(title));
    d.SetKeys(keys);
}

} // namespace

// The count text may lower the number of topics but not raise it above those present. With 10
// present, "7" gives 7, while "12", "-1" and text without a leading number give 10.
int16_t HelpTopicCount(std::string_view countText, int16_t present)
{
    const std::string text(countText);
    char *end = nullptr;
    // strtol reports overflow through errno but does not reset it, so an old error would otherwise
    // be taken for a bad count.
    errno = 0;
    const long count = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno != 0 || count < 0 || count > present)
        return present;
    return static_cast<int16_t>(count);
}

int16_t HelpTopicCount()
{
    int16_t present = 0;
    // Counting stops at the first gap: with 9501 and 9502 there and 9503 missing the result is 2,
    // whatever follows.
    while (present < kMostTopics && HasMyString(static_cast<int16_t>(kFirstTopic + present)))
        ++present;
    return HelpTopicCount(GetMyString(kTopicCount), present);
}

// Row 0 is about the current game: for game 4 it gives header 9601, screen 9005 and the game's
// title. Row 3 gives header 9604 and screen 9503 without a title.
TAVHelpPictures HelpPicturesOfRow(int row, int16_t game)
{
    const auto header = static_cast<int16_t>(kFirstHeaderPicture + row);
    if (row == 0)
        return {header, static_cast<int16_t>(kFirstGameScreen + game), true};
    return {header, static_cast<int16_t>(kFirstTopicScreen + row), false};
}

// Doubles as the range check for rows: row 4 gives 9005 and 12004, while -1 or a row past the
// table gives none.
std::optional<TAVGamePictures> GamePicturesOfRow(int row)
{
    if (row < 0 || row >= kGameCount)
        return std::nullopt;
    return TAVGamePictures{static_cast<int16_t>(kFirstGameScreen + row), static_cast<int16_t>(kFirstGameTitle + row)};
}

void DisplayHelp()
{
    MyShowArrowCursor();
    KPLDialog d(kHelpKey);
    if (!d.IsOpen())
        return;
    SetUp(d, kHelpTitle, KPLDialogKeys::kClose);
    d.SetBorderWidth(10);
    d.AddTable("table", {.parent = kHelpKey}, 2, 2, false);

    d.AddBox("topicbox", {.parent = "table", .fill = true, .padding = 2}, true, 0);
    d.AddPicture("banner", {.parent = "topicbox"}, kBannerPicture);
    d.AddScrolledWindow("topicscroll", {.parent = "topicbox", .expand = true, .fill = true}, -1, -1,
                        KPLScrollBar::kAutomatic, KPLScrollBar::kNever);
    d.AddList("sHelpTopicList", {.parent = "topicscroll"}, {.columns = {{}}, .titles = true});
    const int16_t topics = HelpTopicCount();
    for (int16_t r = 0; r < topics; ++r)
        d.AppendRow("sHelpTopicList", {.texts = {GetMyString(static_cast<int16_t>(kFirstTopic + r))}});
    // The handler is attached only further down, so the pictures for row 0 are worked out directly
    // below and must agree with this selection.
    d.Select("sHelpTopicList", 0);

    const TAVHelpPictures first = HelpPicturesOfRow(0, gGameChoice);
    d.AddBox("screenbox", {.parent = "table", .expand = true, .fill = true, .padding = 2, .column = 1}, true, 0);
    d.AddPicture("helptopic", {.parent = "screenbox", .expand = true, .fill = true}, first.header);
    d.AddPicture("mainhelpscreen", {.parent = "screenbox"}, first.screen);

    d.AddBox("hbox1", {.parent = "table", .padding = 2, .column = 1, .row = 1}, false, 10);
    d.AddPicture("gametitle", {.parent = "hbox1"}, static_cast<int16_t>(kFirstGameTitle + gGameChoice));
    d.AddButtonBox("buttons", {.parent = "hbox1", .expand = true, .fill = true}, KPLButtonBoxLayout::kDefault, 10,
                   20);
    d.AddButton("ok", {.parent = "buttons"}, GetTitleText(100), KPLKeyAnswer::kCancel);

    // The handler holds d by reference, which is sound because d lives in this function until the
    // modal run is over. A negative row leaves the pictures as they are.
    d.OnSelect("sHelpTopicList", [&d](int row) {
        if (row < 0)
            return;
        const TAVHelpPictures shown = HelpPicturesOfRow(row, gGameChoice);
        d.SetShown("gametitle", shown.titleShown);
        d.SetPicture("mainhelpscreen", shown.screen);
        d.SetPicture("helptopic", shown.header);
    });
    d.RunModal();
}

// Gives 1 only when OK was chosen with a game selected; gGameChoice and the menu are then already
// changed, and starting the deal is left to the caller.
int16_t GetGameChoice()
{
    KPLDialog d(kChooseKey);
    if (!d.IsOpen())
        return 0;
    SetUp(d, kChooseTitle, KPLDialogKeys::kOkCancel);
    d.AddBox("hbox1", {.parent = kChooseKey}, false, 0);
    d.AddScrolledWindow("gamescroll", {.parent = "hbox1", .expand = true, .fill = true}, 100, -1,
                        KPLScrollBar::kAutomatic, KPLScrollBar::kAutomatic);
    d.AddList("sChooseGameList", {.parent = "gamescroll"}, {.columns = {{}}, .titles = true});
    // The row number is later taken as the game index, so the entries of kGameTable must stand in
    // index order.
    for (const TAVGameEntry &g : kGameTable)
        d.AppendRow("sChooseGameList", {.texts = {GameLabel(g.index)}});
    d.Select("sChooseGameList", gGameChoice);

    const std::optional<TAVGamePictures> current = GamePicturesOfRow(gGameChoice);
    d.AddBox("vbox1", {.parent = "hbox1", .expand = true, .fill = true}, true, 0);
    d.AddPicture("helptopic", {.parent = "vbox1", .expand = true, .fill = true}, kFirstHeaderPicture);
    d.AddPicture("mainhelpscreen", {.parent = "vbox1"}, current ? current->screen : kFirstGameScreen);
    d.AddPicture("gametitle", {.parent = "vbox1"}, current ? current->title : kFirstGameTitle);
    d.AddButtonBox("buttons", {.parent = "vbox1", .padding = 10}, KPLButtonBoxLayout::kSpread, 10, 20);
    const KPLPlace button{.parent = "buttons", .expand = true, .fill = true, .padding = 5};
    d.AddButton("ok", button, GetTitleText(100), KPLKeyAnswer::kOk);
    // This button has a handler where the other two have an answer.
    d.AddButton("stats", button, GetMyString(kStatsButton), [] { GameChoiceStatsPressed(); });
    d.AddButton("cancel", button, GetTitleText(101), KPLKeyAnswer::kCancel);

    d.OnSelect("sChooseGameList", [&d](int row) {
        const std::optional<TAVGamePictures> shown = GamePicturesOfRow(row);
        sChooseGameRow = shown ? row : -1;
        if (!shown)
            return;
        d.SetPicture("gametitle", shown->title);
        d.SetPicture("mainhelpscreen", shown->screen);
    });
    // Read once here because the first selection was made before the handler was attached; OK
    // without touching the list then takes the selected game.
    const std::vector<int> chosen = d.Selected("sChooseGameList");
    sChooseGameRow = chosen.empty() ? -1 : chosen.front();

    if (d.RunModal() == 0 || sChooseGameRow < 0)
        return 0;
    // Done while gGameChoice still names the game being left.
    if (gGameWon == 0)
        UpdateStats(1);
    gGameChoice = static_cast<int16_t>(sChooseGameRow);
    FixGameMenu();
    return 1;
}

void GameChoiceStatsPressed()
{
    // With no valid row selected, the press does nothing.
    if (GamePicturesOfRow(sChooseGameRow))
        JustViewStatistics(static_cast<int16_t>(sChooseGameRow));
}

void ChooseGame()
{
    // Asks only when a card was moved in a game not yet won; a no ends here, before the list is
    // shown.
    if (gMovedACard == 1 && gGameWon == 0 && AreYouSure(11000, 1) != 1)
        return;
    if (GetGameChoice() != 1)
        return;
    // Random play has to go off first, or StartAGame could swap the game just chosen for a random
    // one.
    if (gPlayRandomGames == 1) {
        gPlayRandomGames = 0;
        FixGameMenu();
    }
    StartAGame(0, 0);
}
