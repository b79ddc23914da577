/*
 * Runs the background chooser from opening to OK or Cancel. DoChooseBackgroundDialog makes a
 * Chooser, and Build fills its four lists, one per background type. Selecting a row or turning a
 * page updates the shared state (sCurType, selection, previewSource) and redraws the preview.
 * OkPressed then joins the type of the page on show to the last selected name, gives both to
 * gPlayer and repaints the table. A row number indexes the dialog's list and the stored pictures
 * alike, so rows must go in through AddRow, which extends both.
 */
#include "TAVBackgroundChooser.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "CBackgroundManager.h"
#include "CCardList.h"
#include "CGame.h"
#include "CPlayer.h"
#include "KPLDialog.h"
#include "KPLImage.h"
#include "KPLLog.h"
#include "KPLResourceDB.h"
#include "KPLUtilities.h"
#include "KPLXpm.h"
#include "TAVBackground.h"
#include "TAVBackgrounds.h"
#include "TAVCursors.h"
#include "TAVDialogs.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVOffscreenSet.h"
#include "TAVPlayers.h"
#include "TAVStrings.h"
#include "TAVWindow.h"
#include "vexa_paths.h"

namespace {

constexpr int16_t kChooserTitleText = 9775;
constexpr int16_t kHeadingPicture = 11000;
constexpr const char *kWindowKey = "back_window";
constexpr int16_t kSwatchListHeight = 4 * (kSwatchSize + 6); // four rows

struct Page {
    const char *scrolled;
    int16_t tabText;
    const char *tab;
    const char *list;
};
// Notebook page n lists type n + 1.
constexpr Page kPages[] = {
    {"scrolledwindow4", 9776, "patternslabel", "patt_list"},
    {"scrolledwindow3", 9777, "gradientslabel", "grad_list"},
    {"scrolledwindow2", 9778, "pictureslabel", "pic_list"},
    {"scrolledwindow1", 9779, "randomlabel", "rand_list"},
};
// In the order of gBGManager.fRandomNames: Build pairs file i with name i.
constexpr const char *kDiceFiles[CBackgroundManager::kNumRandomChoices] = {
    "gradientdice.xpm", "patterndice.xpm", "picturedice.xpm", "allbackgroundsdice.xpm"};

struct Chooser {
    KPLDialog dialog{kWindowKey};
    // The pictures of each list's rows (null for a row without one).
    std::map<int32_t, std::vector<std::shared_ptr<KPLPixels>>> pictures;
    std::shared_ptr<KPLPixels> previewSource; // the selected row's picture
    std::string selection;                    // the last selected row's name, "" after an unselect
};

// The type of the page on show, 1 to 4, and 0 while no chooser is open; kPages is indexed with it
// less one.
int32_t sCurType = 0;
// The open chooser, and the one last closed: a handler that closes it runs
// inside it, so it is let go only when the next one opens.
std::unique_ptr<Chooser> sChooser;
bool sOpen = false;

// The mask is read because KPLReadXpm hands one back, then dropped: swatches are opaque. Null
// stands for an empty path or an unreadable file.
std::shared_ptr<KPLPixels> ReadPicture(const std::string &path)
{
    std::shared_ptr<KPLPixels> pixels;
    std::shared_ptr<KPLBitmap> mask;
    if (path.empty() || !KPLReadXpm(path.c_str(), &pixels, &mask))
        return nullptr;
    return pixels;
}

// A file of the catalogue comes first; only an entry with file index -1 falls back to its picture
// resource. An empty result makes ReadPicture return null, and the row then has no picture.
std::string EntryPath(const BGInfo &info)
{
    if (const char *path = gBGManager.GetFilePath(info.fFileIndex))
        return path;
    std::string resource;
    if (info.fFileIndex == -1 && KPLPicturePath(info.fResID, &resource))
        return resource;
    return {};
}

std::string PixmapDirectory()
{
    // A CD path, once set, wins over the data directory. The null check below matters because a
    // std::string cannot be built from a null pointer.
    const char *root = vexa_hascdrompath() ? vexa_getcdrompath() : vexa_getdatapath();
    return std::string(root ? root : "") + "/pixmaps/";
}

void ShowPreview()
{
    if (!sChooser)
        return;
    // The source is composed afresh by the rule of the page on show, so after a page turn the same
    // picture may change from tiled to stretched. With no source, null is passed on to the pixel
    // area.
    const auto preview = ComposeSwatch(sChooser->previewSource.get(), sCurType, kPreviewWidth, kPreviewHeight);
    sChooser->dialog.SetPixelArea("preview_area", preview.get());
}

void AddRow(int32_t type, std::shared_ptr<KPLPixels> picture, const char *name)
{
    const auto swatch = ComposeSwatch(picture.get(), type, kSwatchSize, kSwatchSize);
    sChooser->dialog.AppendRow(kPages[type - 1].list, {.texts = {name}, .picture = swatch.get()});
    // Pushed even when null, or the pictures of later rows would no longer match their row
    // numbers. The move comes last because the swatch is composed from the same picture.
    sChooser->pictures[type].push_back(std::move(picture));
}

void RowSelected(int32_t type, int row)
{
    if (!sChooser)
        return;
    const std::vector<std::string> names = sChooser->dialog.ListRows(kPages[type - 1].list);
    const auto &pictures = sChooser->pictures[type];
    // Also catches an unselect, reported as a negative row. Name and picture are cleared together
    // so that the preview never shows a row that OK would not take.
    if (row < 0 || static_cast<size_t>(row) >= pictures.size() || static_cast<size_t>(row) >= names.size()) {
        sChooser->selection.clear();
        sChooser->previewSource.reset();
    } else {
        sChooser->selection = names[static_cast<size_t>(row)].substr(0, 255);
        sChooser->previewSource = pictures[static_cast<size_t>(row)];
    }
    ShowPreview();
}

void PageSwitched(int page)
{
    if (page < 0 || page > 3) {
        KPLLog(KPLLogLevel::kWarning, "Invalid notebook tab selection.");
        return;
    }
    // The selection is left alone here, so a name picked on one page is still what OK uses after a
    // switch to another.
    sCurType = page + 1;
    ShowPreview();
}

void CloseChooser()
{
    // The Chooser object stays alive after this, which is why ChooserSelection tests sOpen and not
    // just the pointer.
    if (sChooser)
        sChooser->dialog.Close();
    sOpen = false;
    sCurType = 0;
}

void OkPressed()
{
    if (!sChooser || !gPlayer)
        return CloseChooser();
    const auto type = static_cast<int16_t>(sCurType);
    const std::string name = sChooser->selection;
    // The highlight is taken off while the table is redrawn and put back at the end, whether or
    // not the background could be opened.
    const int16_t hilite = gTheCardList.GetHiliteNumber();
    if (hilite != 0)
        gTheCardList.SetHiliteNumber(0);
    if (type == kBGRandom)
        gRandomBGIsValid = 0;
    if (gTheWindow)
        gTheWindow->HideButtons();
    // The name is looked up in the type of the tab on show. One that type
    // lacks makes the player's type the default pattern's, and the name is
    // then stored with it: a pattern picked on another tab is still taken.
    gPlayer->fBackgroundType = type;
    // On an error the buttons come back but the chooser stays open, so the player can pick again
    // or cancel.
    if (gBGManager.OpenNamedBackground(type, name.c_str()) != 0) {
        VDebugStr("Error in CBackgroundDlg::DrawSample opening background. bgtype = %d", sCurType);
        if (gTheWindow)
            gTheWindow->UpdateButtons();
    } else {
        // Clearing first removes the tail of a longer old name, and memcpy brings no terminator:
        // "Blue" copied over "Marble" would otherwise read "Bluele".
        std::memset(gPlayer->fBackgroundName.data(), 0, gPlayer->fBackgroundName.size());
        std::memcpy(gPlayer->fBackgroundName.data(), name.data(), name.size());
        if (gBackgroundOffView)
            gBackgroundOffView->Draw();
        if (gGame && gOffscreen1) {
            gDrawView = gOffscreen1;
            gGame->Draw();
        }
        if (gTheWindow) {
            gTheWindow->UpdateButtons();
            const KPLRect all = gTheWindow->bounds;
            gTheWindow->Invalidate(&all);
        }
        CloseChooser();
    }
    if (hilite != 0)
        gTheCardList.SetHiliteNumber(hilite);
}

void Build(Chooser &c, int16_t playerType, const std::string &playerName)
{
    KPLDialog &d = c.dialog;
    d.SetTitle(GetMyString(kChooserTitleText));
    d.SetKeys(KPLDialogKeys::kOkCancel);
    d.AddTable("table", {.parent = kWindowKey, .padding = 5}, 2, 2, false);
    d.AddPicture("plainviverapix", {.parent = "table", .padding = 5, .column = 0, .row = 0}, kMascotPicture);
    d.AddPicture("choosebackpix", {.parent = "table", .padding = 5, .column = 1, .row = 0}, kHeadingPicture);
    d.AddNotebook("notebook1", {.parent = "table", .expand = true, .fill = true, .padding = 5, .column = 0, .row = 1});
    for (const Page &page : kPages)
    {
        d.AddScrolledPage("notebook1", page.scrolled, page.tab, GetMyString(page.tabText), kSwatchListHeight);
        d.AddList(page.list, {.parent = page.scrolled},
                  {.columns = {{.kind = KPLListColumnKind::kPicture, .title = "", .widthPercent = -1}, {}},
                   .pictureWidth = kSwatchSize,
                   .pictureHeight = kSwatchSize});
    }
    d.AddBox("side", {.parent = "table", .padding = 5, .column = 1, .row = 1, .yAlign = 0.0f}, true, 5);
    d.AddPixelArea("preview_area", {.parent = "side"}, kPreviewWidth, kPreviewHeight);
    d.AddButtonBox("buttons", {.parent = "side", .atEnd = true}, KPLButtonBoxLayout::kSpread, 10, 20);
    d.AddButton("ok", {.parent = "buttons"}, GetMyString(100), [] { OkPressed(); });
    d.AddButton("cancel", {.parent = "buttons"}, GetMyString(101), [] { CloseChooser(); });

    // A stored type outside 1 to 4 opens the patterns page, which keeps the kPages index in range.
    // The page is shown before OnPageSwitch is connected, so this first choice does not pass
    // through PageSwitched.
    sCurType = playerType >= kBGPattern && playerType <= kBGRandom ? playerType : kBGPattern;
    d.ShowPage("notebook1", sCurType - 1);
    d.OnPageSwitch("notebook1", PageSwitched);
    // Connected before the rows are added, so that the handler is in place when Select picks the
    // player's current background below.
    for (int32_t type = kBGPattern; type <= kBGRandom; ++type)
        d.OnSelect(kPages[type - 1].list, [type](int row) { RowSelected(type, row); });

    // Rows are appended in catalogue order, so row i of a list is entry i of its type. That is
    // what lets fOpenIndex serve as a row number. The order of the types themselves is free, since
    // each has its own list.
    for (int16_t type : {kBGPattern, kBGPicture, kBGGradient})
        for (int16_t i = 0; i < gBGManager.GetNumberOfBackgrounds(type); ++i) {
            const BGInfo *info = gBGManager.GetInfo(type, i);
            AddRow(type, type == kBGGradient ? MakeGradientSwatch(i, kSwatchSize, kSwatchSize)
                                             : ReadPicture(EntryPath(*info)),
                   info->fBGName);
        }
    // The open background may be of another type than the player's, and its index would then mean
    // nothing in this list. A random choice is found by name in the loop below instead.
    if (playerType != kBGRandom && gBGManager.fOpenType == playerType)
        d.Select(kPages[playerType - 1].list, gBGManager.fOpenIndex);

    const std::string dice = PixmapDirectory();
    for (int16_t i = 0; i < CBackgroundManager::kNumRandomChoices; ++i) {
        const std::string &name = gBGManager.fRandomNames[static_cast<size_t>(i)];
        AddRow(kBGRandom, ReadPicture(dice + kDiceFiles[i]), name.c_str());
        if (playerType == kBGRandom && name == playerName)
            d.Select(kPages[kBGRandom - 1].list, i);
    }
}

} // namespace

// Each row of pixels gets one colour, computed from its y against the full height. Both are
// narrowed to int16_t, so the height must fit that type.
std::shared_ptr<KPLPixels> MakeGradientSwatch(int16_t index, int width, int height)
{
    const BGInfo *info = gBGManager.GetInfo(kBGGradient, index);
    char *text = nullptr;
    KPLColor top, bottom;
    if (!info || !GetStringResource(info->fResID, &text) || !ParseGradientText(text, nullptr, &top, &bottom))
        return nullptr;
    auto pixels = KPLPixels::Create(width, height);
    if (!pixels)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        const uint32_t pixel = KPLPixelOf(
            GradientColourAt(top, bottom, static_cast<int16_t>(height), static_cast<int16_t>(y)));
        std::fill_n(pixels->Row(y), width, pixel);
    }
    return pixels;
}

std::shared_ptr<KPLPixels> ComposeSwatch(const KPLPixels *picture, int32_t tab, int width, int height)
{
    // Empty pictures must be refused: the tiling loops advance by the picture's width and height,
    // and a step of zero would never end.
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0 || tab < kBGPattern || tab > kBGRandom)
        return nullptr;
    auto out = KPLPixels::Create(width, height);
    if (!out)
        return nullptr;
    const KPLClip everywhere;
    if (tab == kBGPattern) {
        // Tiles are passed at full size even where they overhang, and the cut is left to
        // KPLBlit::Copy. A 64 x 64 pattern in the 240 x 180 preview takes 4 columns by 3 rows,
        // reaching 256 x 192.
        for (int y = 0; y < height; y += picture->Height())
            for (int x = 0; x < width; x += picture->Width())
                KPLBlit::Copy(*out, everywhere, *picture, 0, 0, x, y, picture->Width(), picture->Height());
    } else {
        // Proportions are not kept: a 64 x 64 gradient swatch fills the 240 x 180 preview, 3.75
        // times as wide and about 2.8 times as high.
        StretchBlit(*out, everywhere, *picture, 0, 0, picture->Width(), picture->Height(), 0, 0, width, height);
    }
    return out;
}

int32_t ChooserType()
{
    return sOpen ? sCurType : 0;
}

std::string ChooserSelection()
{
    return sOpen && sChooser ? sChooser->selection : std::string();
}

bool ChooserIsOpen()
{
    return sOpen;
}

void DoChooseBackgroundDialog()
{
    MyShowArrowCursor();
    MyCheckError();
    if (sOpen)
        return;
    // Destroyed before the next is built; assignment alone would construct the new dialog while
    // the old one, with the same window key, still existed.
    sChooser.reset();
    sChooser = std::make_unique<Chooser>();
    if (!sChooser->dialog.IsOpen())
        return;
    // Without a player the patterns page opens with nothing stored to match, and OK merely closes
    // the chooser.
    int16_t type = kBGPattern;
    std::string name;
    if (gPlayer) {
        type = gPlayer->fBackgroundType;
        name = gPlayer->fBackgroundName.data();
    }
    sOpen = true;
    Build(*sChooser, type, name);
    sChooser->dialog.Open([](KPLKeyAnswer answer) {
        if (answer == KPLKeyAnswer::kOk)
            OkPressed();
        else
            CloseChooser();
    });
    MyCheckError();
}
