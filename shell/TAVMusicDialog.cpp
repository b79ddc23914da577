/*
 * Shows the modal music dialog, where the player edits the playlist, the volume and the external
 * player, and can preview songs. DisplayMusicPreferences creates a MusicDialog, which notes the
 * current settings, then calls Run (build, wait, collect the answers) and Apply (store or restore,
 * then restart the background music). Volume and focus changes act at once and are taken back on
 * cancel; the external player and the playlist are stored only on OK. The playlist is held as row
 * texts while the dialog is open, and helper functions below turn those texts back into songs.
 */
#include "TAVMusicDialog.h"

#include <algorithm>
#include <cstring>

#include "CPlayer.h"
#include "KPLDialog.h"
#include "KPLLog.h"
#include "KPLMusic.h"
#include "KPLUtilities.h"
#include "TAVDialogs.h"
#include "TAVMusic.h"
#include "TAVPlayers.h"
#include "TAVStrings.h"
#include "vexa_paths.h"

namespace {

constexpr int16_t kMusicTitleText = 3100;
constexpr int16_t kExtMidiText = 3101;
constexpr int16_t kCommandText = 3102;
constexpr int16_t kFocusText = 3103;
constexpr int16_t kVolumeText = 3104;
constexpr int16_t kAvailableText = 3105;
constexpr int16_t kPlaylistText = 3106;
constexpr int16_t kOkText = 100;
constexpr int16_t kCancelText = 101;
constexpr int16_t kHeaderPicture = 9603;
constexpr int kSongListWidth = 200, kSongListHeight = 150;
// Marks playlist rows whose song is on a CD that is not available.
constexpr KPLColor kMissingCDSong{65535, 0, 0};

// A list of song names, several of which can be selected; a row's text may
// take a colour.
KPLList SongList(bool reorderable)
{
    return {.columns = {{}, {.kind = KPLListColumnKind::kTextColor, .title = "", .widthPercent = -1}}, .multiple = true, .reorderable = reorderable};
}

// Names of numbers kept on the dialog's widgets: the first two belong to each Play button,
// kExtMidiState to the dialog itself.
const char *const kIsPlaying = "isplaying";
const char *const kPlayingSong = "playingsong";
const char *const kExtMidiState = "extmidistate";

// The preview song; the dialog's only song of its own.
KPLMusic sPreview;

// Plays a song as a preview on the mixer's music channel. False when it
// cannot be played (a CD song without the CD, a load or play failure).
bool PreviewSong(const char *stored, bool onCD)
{
    // The previous preview is halted before it is freed, as the mixer may still be playing it.
    if (sPreview.IsLoaded()) {
        KPLHaltMusic();
        sPreview.Free();
    }
    // An empty path stands for a song that cannot be reached, so nothing is loaded.
    const std::string path = SongFilePath(stored, onCD);
    if (path.empty())
        return false;
    std::string error;
    if (!sPreview.Load(path, &error)) {
        KPLLog(KPLLogLevel::kTrace, "SDL_error %s", error.c_str());
        return false;
    }
    if (!sPreview.Play()) {
        sPreview.Free();
        KPLLog(KPLLogLevel::kTrace, "Bad Music Chunk");
        return false;
    }
    // Halves the player's 0 to 256 for the mixer, as SetTheMovieVolume does; without a player the
    // mixer value already in use serves.
    KPLSetMusicVolume(gPlayer ? gPlayer->fMovieVolume / 2 : gActualQTVolume);
    return true;
}

// The length is bounded by the array, so a name that fills it without a terminating zero is still
// read correctly.
std::string StoredText(const CPlayer::Path &path)
{
    return std::string(path.data(), strnlen(path.data(), path.size()));
}

// One use per object: construct, Run, then Apply with Run's result. The members ending in AtOpen
// are set during construction, before any widget can change the globals they copy.
class MusicDialog {
public:
    MusicDialog() : fDialog(kMusicDialogKey) {}

    int32_t Run();
    void Apply(int32_t result);

private:
    void Build();
    void ExtMidiToggled();
    void AddPressed();
    void RemovePressed();
    // A Play button: previews the list's first selected row, or stops.
    void PlayPressed(const char *list, const char *button, const char *other);
    void RowSelected(const char *list, const char *button, int row);
    void ResetPlayButton(const char *button);
    bool PreviewRow(const char *list, int row);

    KPLDialog fDialog;
    // What OK takes, read as the dialog closes.
    int32_t fExtMidiChosen = 0;
    // This and the rows below stay empty unless the dialog closes with OK.
    std::string fCommandChosen;
    std::vector<std::string> fRowsChosen;
    int32_t fExtMidiAtOpen = gUseExtMIDIPlayer;
    // The focus check button works directly on the global, so cancel needs this copy to undo it.
    int32_t fFocusAtOpen = gMusicFollowsFocus;
    int16_t fVolumeAtOpen = gPlayer ? gPlayer->fMovieVolume : gPreferredMovieVolume;
    // Has to be taken at construction, because Run halts the music as its first step and the
    // answer would then be false.
    bool fMusicWasPlaying = gMovieInProgress && KPLMusicPlaying();
};

// Creates the widgets from the outside in, each parent before its children, since children name
// their parent by key. The external player and the mixer volume exclude each other, so `external`
// enables one group and greys the other.
void MusicDialog::Build()
{
    KPLDialog &d = fDialog;
    const bool external = gUseExtMIDIPlayer != 0;
    d.SetTitle(GetMyString(kMusicTitleText));
    d.SetBorderWidth(10);
    d.SetKeys(KPLDialogKeys::kOkCancel);
    // The toggle callback is not told the new state, so the state is kept as a number on the
    // dialog.
    d.SetNumber(kMusicDialogKey, kExtMidiState, gUseExtMIDIPlayer);

    d.AddBox("vbox", {.parent = kMusicDialogKey}, true, 20);
    d.AddBox("picturebox", {.parent = "vbox"}, false, 0);
    d.AddPicture("mascot", {.parent = "picturebox"}, kMascotPicture);
    d.AddPicture("header", {.parent = "picturebox", .expand = true, .fill = true}, kHeaderPicture);

    d.AddTable("options", {.parent = "vbox"}, 2, 3, false);
    d.AddCheckButton("extmidicheck", {.parent = "options", .padding = 5}, GetMyString(kExtMidiText), external,
                     [this] { ExtMidiToggled(); });
    d.AddLabel("cmdlinelabel", {.parent = "options", .padding = 5, .column = 1}, GetMyString(kCommandText));
    // One character less than the buffer, leaving room for the terminating zero.
    d.AddEntry("cmdlineentry", {.parent = "options", .padding = 5, .column = 2}, gMidiCmdLine.data(),
               static_cast<int16_t>(kSongPathSize - 1));
    d.AddCheckButton("usefocuscheck", {.parent = "options", .padding = 5, .row = 1}, GetMyString(kFocusText),
                     &gMusicFollowsFocus);
    d.SetSensitive("cmdlinelabel", external);
    d.SetSensitive("cmdlineentry", external);
    d.SetSensitive("usefocuscheck", !external);

    d.AddBox("volumebox", {.parent = "vbox"}, true, 5);
    d.AddLabel("volumelabel", {.parent = "volumebox", .expand = true, .fill = true}, GetMyString(kVolumeText), 0.5f,
               0.0f);
    d.AddBox("sliderbox", {.parent = "volumebox", .expand = true, .fill = true}, false, 10);
    d.AddLabel("startvolume", {.parent = "sliderbox"}, "0%", 0.5f, 1.0f);
    // The slider shows whole percents: a volume of 180 appears as 70, and moving the slider to 70
    // gives 179. Each move takes effect immediately, so a running preview changes loudness too.
    d.AddSlider("hscale", {.parent = "sliderbox", .expand = true, .fill = true}, 0, 100, 1,
                fVolumeAtOpen * 100 / 256, [](double value) {
                    const int percent = static_cast<int>(value);
                    SetTheMovieVolume(static_cast<int16_t>(percent / 100.0 * 256));
                });
    d.AddLabel("endvolume", {.parent = "sliderbox"}, "100%", 0.5f, 1.0f);
    for (const char *key : {"volumelabel", "startvolume", "hscale", "endvolume"})
        d.SetSensitive(key, !external);

    d.AddBox("lists", {.parent = "vbox"}, false, 10);
    d.AddBox("srcbox", {.parent = "lists"}, true, 5);
    d.AddLabel("srclabel", {.parent = "srcbox"}, GetMyString(kAvailableText));
    d.AddScrolledWindow("srcwindow", {.parent = "srcbox", .expand = true, .fill = true}, kSongListWidth, kSongListHeight);
    d.AddList("srclist", {.parent = "srcwindow"}, SongList(false));
    d.OnSelect("srclist", [this](int row) { RowSelected("srclist", "srcplaybutton", row); });
    // Rows are added in gSongArray order and this list cannot be reordered, so a row number is
    // also an index into gSongArray. AddPressed and PreviewRow build on that.
    for (int i = 0; i < gNumberOfSongs; ++i)
        d.AppendRow("srclist", {.texts = {musicSourceSongName(i)}});
    d.Select("srclist", 0);
    d.AddButtonBox("srcbuttons", {.parent = "srcbox"}, KPLButtonBoxLayout::kDefault, -1, -1);
    d.AddButton("srcplaybutton", {.parent = "srcbuttons"}, "Play", [this] { PlayPressed("srclist", "srcplaybutton", "plyrplaybutton"); });
    ResetPlayButton("srcplaybutton");

    d.AddBox("arrows", {.parent = "lists"}, true, 10);
    d.AddArrowButton("addbutton", "addarrow", {.parent = "arrows", .expand = true}, true, [this] { AddPressed(); });
    d.AddArrowButton("removebutton", "removearrow", {.parent = "arrows", .expand = true}, false,
                     [this] { RemovePressed(); });

    d.AddBox("dstbox", {.parent = "lists"}, true, 5);
    const std::string name = gPlayer ? gPlayer->fPlayerName.data() : "";
    d.AddLabel("dstlabel", {.parent = "dstbox"}, name + GetMyString(kPlaylistText));
    d.AddScrolledWindow("dstwindow", {.parent = "dstbox", .expand = true, .fill = true}, kSongListWidth, kSongListHeight);
    d.AddList("dstlist", {.parent = "dstwindow"}, SongList(true));
    d.OnSelect("dstlist", [this](int row) { RowSelected("dstlist", "plyrplaybutton", row); });
    // These rows can be reordered, added and removed, so a row number says nothing about the song
    // later; it is found again by its text.
    for (int row = 0; gPlayer && row < gPlayer->fPlaylistLength; ++row) {
        const int16_t song = gPlayer->fPlaylist[static_cast<size_t>(row)];
        // The song number is checked against the table size before it is used as an index.
        const bool missingCD = song >= 0 && song < CPlayer::kMaxSongs && gPlayer->fSongOnCD[static_cast<size_t>(song)] &&
                               !vexa_hascdrompath();
        d.AppendRow("dstlist", {.texts = {musicPlayerSongName(*gPlayer, row)}, .color = missingCD ? &kMissingCDSong : nullptr});
    }
    d.Select("dstlist", 0);
    d.AddButtonBox("dstbuttons", {.parent = "dstbox"}, KPLButtonBoxLayout::kDefault, -1, -1);
    d.AddButton("plyrplaybutton", {.parent = "dstbuttons"}, "Play", [this] { PlayPressed("dstlist", "plyrplaybutton", "srcplaybutton"); });
    ResetPlayButton("plyrplaybutton");

    d.AddButtonBox("okcancel", {.parent = "vbox", .expand = true, .fill = true}, KPLButtonBoxLayout::kSpread, -1, -1);
    d.AddButton("ok", {.parent = "okcancel", .expand = true, .fill = true, .padding = 5}, GetMyString(kOkText),
                KPLKeyAnswer::kOk);
    d.AddButton("cancel", {.parent = "okcancel", .expand = true, .fill = true, .padding = 5},
                GetMyString(kCancelText), KPLKeyAnswer::kCancel);
}

int32_t MusicDialog::Run()
{
    // Background music stops even when the dialog then fails to open; Apply starts it again.
    KPLHaltMusic();
    if (!fDialog.IsOpen())
        return 0;
    Build();
    // The entry and the list are read while the dialog is closing, when they still exist; after
    // RunModal only the copies are used.
    fDialog.SetClosing([this](bool ok) {
        if (!ok)
            return;
        fExtMidiChosen = fDialog.Number(kMusicDialogKey, kExtMidiState);
        fCommandChosen = fDialog.EntryText("cmdlineentry");
        fRowsChosen = fDialog.ListRows("dstlist");
    });
    // Set just for the modal loop, so other code can tell that the dialog is up.
    music_dialog = 1;
    const int32_t result = fDialog.RunModal();
    music_dialog = 0;
    return result;
}

// Result 1 is OK; everything else, including a dialog that did not open, restores the old
// settings. The restart at the end may pass -1 after an empty playlist was stored, which
// StartQuickTimeMovie ignores.
void MusicDialog::Apply(int32_t result)
{
    if (result == 1) {
        // Must precede SetMusicPlayer, which does nothing while the option is off. When the option
        // has just been switched off, the mixer is told directly to go back to its own players.
        gUseExtMIDIPlayer = fExtMidiChosen;
        if (gUseExtMIDIPlayer)
            SetMusicPlayer(fCommandChosen.c_str());
        else if (fExtMidiAtOpen)
            KPLSetMusicCommand(nullptr);
        if (gPlayer)
            MusicStorePlaylist(*gPlayer, fRowsChosen);
    } else {
        gMusicFollowsFocus = fFocusAtOpen;
        // Sets the mixer, the globals and the player's stored volume back in one call.
        SetTheMovieVolume(fVolumeAtOpen);
    }
    // The preview gives up the music channel before the background song is loaded and started on
    // it.
    if (sPreview.IsLoaded()) {
        KPLHaltMusic();
        sPreview.Free();
    }
    // Cancel leaves the music as it was: the interrupted song starts again,
    // and nothing starts when nothing played.
    if (result == 1 || fMusicWasPlaying)
        StartQuickTimeMovie(static_cast<int16_t>(gCurrentSong));
}

void MusicDialog::ExtMidiToggled()
{
    // The new state is the opposite of the stored one: 0 turns the external player on, 1 turns it
    // off.
    const bool on = fDialog.Number(kMusicDialogKey, kExtMidiState) == 0;
    fDialog.SetNumber(kMusicDialogKey, kExtMidiState, on ? 1 : 0);
    fDialog.SetSensitive("cmdlinelabel", on);
    fDialog.SetSensitive("cmdlineentry", on);
    for (const char *key : {"volumelabel", "startvolume", "hscale", "endvolume"})
        fDialog.SetSensitive(key, !on);
}

void MusicDialog::AddPressed()
{
    const std::vector<int> sources = fDialog.Selected("srclist");
    if (sources.empty())
        return;
    const std::vector<std::string> available = fDialog.ListRows("srclist");
    const std::vector<int> selected = fDialog.Selected("dstlist");
    // New rows go in at the first selected playlist row. With sources 0 and 2 and row 4 selected,
    // they are inserted at 4 and 5 and so keep their order. With nothing selected `at` is -1 for
    // each of them.
    int at = selected.empty() ? -1 : selected.front();
    for (const int row : sources) {
        fDialog.InsertRow("dstlist", at, {.texts = {available[static_cast<size_t>(row)]}});
        if (at >= 0)
            ++at;
    }
}

void MusicDialog::RemovePressed()
{
    const std::vector<int> run = MusicRowsToRemove(fDialog.Selected("dstlist"));
    // Goes from the last row to the first, because removing a row shifts those after it: rows 2,
    // 3, 4 are removed as 4, 3, 2.
    for (auto row = run.rbegin(); row != run.rend(); ++row)
        fDialog.RemoveRow("dstlist", *row);
}

// Changes only the button's label and numbers; halting the sound is up to the caller.
void MusicDialog::ResetPlayButton(const char *button)
{
    fDialog.SetButtonLabel(button, "Play");
    fDialog.SetNumber(button, kIsPlaying, 0);
    fDialog.SetNumber(button, kPlayingSong, -1);
}

// The two lists find their song differently: by index in the list of available songs, by row text
// in the playlist.
bool MusicDialog::PreviewRow(const char *list, int row)
{
    if (std::strcmp(list, "srclist") == 0) {
        if (row < 0 || row >= gNumberOfSongs)
            return false;
        return PreviewSong(gSongArray[static_cast<size_t>(row)].c_str(), gIsOnCD[static_cast<size_t>(row)] != 0);
    }
    const std::vector<std::string> rows = fDialog.ListRows(list);
    std::optional<TAVSongRef> song;
    // The row is checked against the list as it is now, not against the stored playlist, which may
    // be shorter or longer.
    if (gPlayer && row >= 0 && static_cast<size_t>(row) < rows.size())
        song = MusicFindRowSong(*gPlayer, rows[static_cast<size_t>(row)]);
    if (!song) {
        KPLLog(KPLLogLevel::kTrace, "Only god can play the selected song.");
        return false;
    }
    return PreviewSong(song->stored.c_str(), song->onCD);
}

void MusicDialog::PlayPressed(const char *list, const char *button, const char *other)
{
    // While its flag is set the button acts as Stop. The preview stays loaded and is freed by the
    // next preview or by Apply.
    if (fDialog.Number(button, kIsPlaying)) {
        KPLHaltMusic();
        ResetPlayButton(button);
        return;
    }
    const std::vector<int> selected = fDialog.Selected(list);
    if (selected.empty())
        return;
    // Both lists share one music channel, so starting a preview here ends the other button's
    // playing state.
    if (fDialog.Number(other, kIsPlaying))
        ResetPlayButton(other);
    if (PreviewRow(list, selected.front()))
        fDialog.SetButtonLabel(button, "Stop");
    fDialog.SetNumber(button, kPlayingSong, selected.front());
    fDialog.SetNumber(button, kIsPlaying, 1);
}

// During a preview, moving to another row plays that row straight away; otherwise selecting makes
// no sound.
void MusicDialog::RowSelected(const char *list, const char *button, int row)
{
    if (fDialog.Number(button, kIsPlaying))
        PreviewRow(list, row);
}

} // namespace

std::string musicSourceSongName(int i)
{
    if (i < 0 || i >= gNumberOfSongs)
        return {};
    return SongRowText(gSongArray[static_cast<size_t>(i)].c_str(), gIsOnCD[static_cast<size_t>(i)] != 0);
}

// Goes from row to song number to name. A row beyond the playlist or a number outside the song
// table gives an empty text.
std::string musicPlayerSongName(const CPlayer &player, int row)
{
    if (row < 0 || row >= player.fPlaylistLength)
        return {};
    const int16_t song = player.fPlaylist[static_cast<size_t>(row)];
    if (song < 0 || song >= CPlayer::kMaxSongs)
        return {};
    return SongRowText(player.fSongNames[static_cast<size_t>(song)].data(),
                       player.fSongOnCD[static_cast<size_t>(song)] != 0);
}

// Takes the first unbroken run of the selection, which must be in ascending order: 2, 3, 5 gives
// 2, 3, and an empty selection gives an empty run.
std::vector<int> MusicRowsToRemove(const std::vector<int> &selected)
{
    std::vector<int> run;
    for (const int row : selected) {
        if (!run.empty() && row != run.back() + 1)
            break;
        run.push_back(row);
    }
    return run;
}

// Turns row texts back into song numbers. The player's own songs are searched first, so a song
// already in the record is reused and not added twice; the first match wins. Rows beyond kMaxSongs
// are dropped.
void MusicStorePlaylist(CPlayer &player, const std::vector<std::string> &rows)
{
    const size_t count = std::min<size_t>(rows.size(), CPlayer::kMaxSongs);
    for (size_t r = 0; r < count; ++r) {
        const std::string &text = rows[r];
        int16_t entry = -1;
        // A local row's text lacks folder and ending, so it is looked for inside the stored name
        // and not compared as a whole.
        for (int16_t s = 0; s < player.fNumSongs && entry < 0; ++s)
            if (StoredText(player.fSongNames[static_cast<size_t>(s)]).find(text) != std::string::npos)
                entry = s;
        for (int32_t a = 0; a < gNumberOfSongs && entry < 0 && player.fNumSongs < CPlayer::kMaxSongs; ++a) {
            if (gSongArray[static_cast<size_t>(a)].find(text) == std::string::npos)
                continue;
            // The song takes the next free slot: with 12 songs it becomes number 12 and the count
            // 13. The loop condition has made sure that there is room.
            entry = player.fNumSongs++;
            SetText(player.fSongNames[static_cast<size_t>(entry)], gSongArray[static_cast<size_t>(a)].c_str());
            player.fSongOnCD[static_cast<size_t>(entry)] = static_cast<uint8_t>(gIsOnCD[static_cast<size_t>(a)]);
        }
        if (entry >= 0)
            player.fPlaylist[r] = entry;
    }
    player.fPlaylistLength = static_cast<int16_t>(count);
    // The old position means nothing in the new list, so a new one is drawn; -1 marks an empty
    // playlist.
    gCurrentSong = count > 0 ? GetRandom(static_cast<uint16_t>(count)) : -1;
}

// Compares row texts as they are displayed, and the first match wins. The available songs are
// needed as a second source because a row added in the open dialog is not in the player record
// before OK.
std::optional<TAVSongRef> MusicFindRowSong(const CPlayer &player, const std::string &rowText)
{
    for (int16_t s = 0; s < player.fNumSongs; ++s) {
        const auto slot = static_cast<size_t>(s);
        const bool onCD = player.fSongOnCD[slot] != 0;
        if (SongRowText(player.fSongNames[slot].data(), onCD) == rowText)
            return TAVSongRef{StoredText(player.fSongNames[slot]), onCD};
    }
    for (int32_t a = 0; a < gNumberOfSongs; ++a)
        if (musicSourceSongName(a) == rowText)
            return TAVSongRef{gSongArray[static_cast<size_t>(a)], gIsOnCD[static_cast<size_t>(a)] != 0};
    return std::nullopt;
}

void DisplayMusicPreferences()
{
    MusicDialog dialog;
    const int32_t result = dialog.Run();
    // Runs whatever the result was, since Run has halted the music in each case.
    dialog.Apply(result);
}
