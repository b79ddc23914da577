#include "TAVPreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <glib.h>
#include <glib/gstdio.h>

#include "CGame.h"
#include "CPlayer.h"
#include "CUndoManager.h"
#include "CWinnableGames.h"
#include "KPLByteOrder.h"
#include "KPLLog.h"
#include "KPLResourceDB.h"
#include "KPLUtilities.h"
#include "TAVPlayers.h"
#include "TAVPrefsHooks.h"
#include "TAVPrefsText.h"
#include "TAVRecordLink.h"
#include "TAVSharedState.h"
#include "vexa_config.h"
#include "vexa_paths.h"
#include "TAVRecordTypes.h"

KPLKeyFile gDatabaseFile;
std::unique_ptr<TAVPrefsRecord> gPrefsData;
uint8_t gPrefsCreated = 0;

namespace {


constexpr int16_t kOpenFlags = KPLKeyFile::kOpenWritable;
constexpr int16_t kOpenTag = 129;
constexpr int16_t kKeyRange = 32767; // ids 0 to 32766

constexpr char kBuiltInFileName[] = "TAV.prefs";
constexpr char kBuiltInRecreated[] =
    "The preferences file was damaged or out of date, so a fresh one has been made.\n"
    "The statistics and the saved deal in it could not be kept.";
constexpr char kBuiltInKeptAs[] = "The old file was kept as %s.";
constexpr char kBuiltInCannotStore[] =
    "The preferences file cannot be written, so the settings, statistics and deal of this "
    "session will not be kept.";
constexpr char kBuiltInCannotRead[] =
    "The preferences file cannot be read, so this session starts from the default settings.\n"
    "The file is left as it is, and nothing of this session will be kept.";
constexpr char kBuiltInNoFolder[] =
    "There is no folder for the preferences file, so the settings, statistics and deal of this "
    "session will not be kept.";
constexpr char kBuiltInNotSetAside[] =
    "The preferences file was damaged or out of date and could not be set aside, so it is left as it is.\n"
    "This session starts from the default settings and will not be kept.";
constexpr char kBuiltInInUse[] = "Another copy of TAV Patience is using it.";
constexpr char kBuiltInInUseNotDeleted[] = "Another copy of TAV Patience is using it, so it was not deleted as asked.";
constexpr char kBuiltInPathTooLong[] = "The path of the per-user folder is too long.";

// Set-aside copies are numbered after the first; the count only bounds the search.
constexpr int kMaxSetAside = 1000;

bool sToldCannotStore = false;

// What a failed system call says, with the file it was about.
std::string SystemReason(const std::string &path, int error)
{
    return path + ": " + g_strerror(error);
}

bool FileExists(const std::string &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Tells the player once that nothing of this session will be kept: the
// message of the text id, then why.
void TellCannotStore(int16_t id = 1020, const char *builtIn = kBuiltInCannotStore, const std::string &reason = {})
{
    if (sToldCannotStore)
        return;
    sToldCannotStore = true;
    std::string message = TextOr(id, builtIn);
    if (!reason.empty())
        message += "\n" + reason;
    PrefsShowMessage(message.c_str());
}

void BuildWinnableListFromText(int16_t game)
{
    char *text = nullptr;
    if (!GetStringResource(static_cast<int16_t>(11000 + game), &text))
        text = nullptr;
    gWinnableGames[static_cast<size_t>(game)].FromText(text);
}

void LoadWinnableLists()
{
    for (int16_t game = 0; game < kNumGames; ++game) {
        std::vector<uint8_t> bytes;
        if (gDatabaseFile.ReadAlloc(kWinsType, game, bytes) != 0 ||
            !gWinnableGames[static_cast<size_t>(game)].Decode(bytes))
            BuildWinnableListFromText(game);
    }
}

// Loaded: 'pref' came from the store. Defaults: the store holds no 'pref'
// (or none could be opened, and the player was told). Recreate: the store's
// own checks found it damaged or out of date.
enum class Outcome { Loaded, Defaults, Recreate };

// The per-user directory and its parent (~/.vexa) are made when missing;
// nothing above them is. False, with the reason, when it cannot be had.
bool MakeUserDirectory(const std::string &dir, std::string *reason, int levels = 2)
{
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    const size_t slash = dir.rfind('/');
    if (levels > 1 && slash != std::string::npos && slash > 0 &&
        !MakeUserDirectory(dir.substr(0, slash), reason, levels - 1))
        return false;
    if (::mkdir(dir.c_str(), 0700) == 0)
        return true;
    const int error = errno;
    if (::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true; // made meanwhile
    *reason = SystemReason(dir, error);
    return false;
}

// A store that cannot be opened for writing (permission, a read-only file
// system) is read where it can be and left untouched: 0 when it is open for
// reading, else the code of that open.
int32_t OpenForReadingOnly(const std::string &path)
{
    const int denied = gDatabaseFile.SystemError();
    const int32_t opened = gDatabaseFile.Open(path.c_str(), KPLKeyFile::kOpenNoCreate, kOpenTag, 0);
    if (opened == 0) {
        TellCannotStore(1020, kBuiltInCannotStore, SystemReason(path, denied));
    } else if (opened == KPLKeyFile::kOpenFailed) {
        const int error = gDatabaseFile.SystemError() ? gDatabaseFile.SystemError() : denied;
        TellCannotStore(1022, kBuiltInCannotRead, SystemReason(path, error));
    }
    return opened;
}

Outcome OpenAndLoad(const std::string &path, const KPLRect &screen)
{
    if (path.empty()) {
        TellCannotStore(1023, kBuiltInNoFolder, TextOr(1025, kBuiltInPathTooLong));
        return Outcome::Defaults;
    }
    std::string reason;
    if (!MakeUserDirectory(path.substr(0, path.rfind('/')), &reason)) {
        TellCannotStore(1023, kBuiltInNoFolder, reason);
        return Outcome::Defaults;
    }
    // A folder in the store's place is none of the store's damage either.
    if (struct stat info {}; ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        TellCannotStore(1022, kBuiltInCannotRead, SystemReason(path, EISDIR));
        return Outcome::Defaults;
    }
    const int32_t opened = gDatabaseFile.Open(path.c_str(), kOpenFlags, kOpenTag, 0);
    if (opened == KPLKeyFile::kCreateFailed) {
        TellCannotStore(1020, kBuiltInCannotStore, SystemReason(path, gDatabaseFile.SystemError()));
        return Outcome::Defaults;
    }
    // The file is there but cannot be opened: that is no damage of the store.
    if (opened == KPLKeyFile::kOpenFailed && OpenForReadingOnly(path) == KPLKeyFile::kOpenFailed)
        return Outcome::Defaults;
    if (opened != 0 && !gDatabaseFile.IsOpen())
        return Outcome::Recreate;

    int32_t size = 0;
    if (gDatabaseFile.GetSize(kPrefType, 0, &size) != 0)
        return Outcome::Defaults; // a new store
    if (size != TAVPrefsRecord::kRecordSize)
        return Outcome::Recreate;
    std::vector<uint8_t> bytes;
    if (gDatabaseFile.ReadAlloc(kPrefType, 0, bytes) != 0)
        return Outcome::Defaults;
    auto record = std::make_unique<TAVPrefsRecord>();
    if (!record->Decode(bytes) || record->fVersion != TAVPrefsRecord::kVersion)
        return Outcome::Recreate;
    record->Check(screen);
    gPrefsData = std::move(record);
    gPrefsCreated = 0;
    LoadWinnableLists();
    return Outcome::Loaded;
}

void MakeDefaultPrefs(const KPLRect &screen)
{
    gPrefsData = std::make_unique<TAVPrefsRecord>();
    gPrefsData->SetDefaults(screen);
    for (int16_t game = 0; game < kNumGames; ++game) {
        BuildWinnableListFromText(game);
        CallHook(GetPrefsHooks().checkError);
    }
    gPrefsCreated = 1;
}

} // namespace

std::string PrefsFilePath()
{
    const std::string dir = vexa_getprefpath();
    if (dir.empty())
        return {};
    // The name must stay a plain file name inside the per-user directory.
    const char *name = TextOr(814, kBuiltInFileName);
    if (!*name || std::strchr(name, '/') || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        name = kBuiltInFileName;
    return dir + "/" + name;
}

void ConnectEngineRecords()
{
    TAVRecordLink link;
    link.store = &gDatabaseFile;
    link.findUnusedKey = FindUnusedKey;
    link.savedGameKey = []() -> int16_t * { return gPlayer ? &gPlayer->fSavedGameKey : nullptr; };
    link.bankedSeconds = []() -> uint32_t * { return gPlayer ? &gPlayer->fBankedSeconds : nullptr; };
    link.playerName = []() -> const char * { return gPlayer ? gPlayer->fPlayerName.data() : nullptr; };
    link.gamesPlayed = [](int16_t game, bool winnable) -> uint32_t {
        if (!gPlayer || game < 0 || game >= kNumGames)
            return 0;
        const auto g = static_cast<size_t>(game);
        return winnable ? gPlayer->fWinnablePlayed[g] : gPlayer->fGamesPlayed[g];
    };
    link.savePrefsData = SavePrefsData;
    SetRecordLink(std::move(link));
}

void GetPreferences()
{
    ConnectEngineRecords();
    gDatabaseFile.Close();
    gPrefsData.reset();
    sToldCannotStore = false;

    const bool keptInUse = vexa_getconfig_bool("deleteprefs") && !DeletePrefsFile();
    const std::string path = PrefsFilePath();
    const KPLRect screen = PrefsMainScreen();

    Outcome outcome = OpenAndLoad(path, screen);
    if (outcome == Outcome::Recreate) {
        DeleteOldPrefsFileAndCreateNewEmptyOne(path);
        outcome = Outcome::Defaults;
    }
    if (outcome == Outcome::Defaults)
        MakeDefaultPrefs(screen);
    // Another copy of the game holds the store: this one may read but not write.
    if (gDatabaseFile.IsLockedElsewhere())
        TellCannotStore(1020, kBuiltInCannotStore,
                        keptInUse ? TextOr(1031, kBuiltInInUseNotDeleted) : TextOr(1024, kBuiltInInUse));

    gWindowSize = gPrefsData->fWindowSize;
    gGameChoice = gPrefsData->fGameChoice;
    gCurrentPlayer = 0;
    gWindowWidth = static_cast<int16_t>(gPrefsData->fWindowWidth);
    gWindowHeight = static_cast<int16_t>(gPrefsData->fWindowHeight);
}

bool DeletePrefsFile()
{
    const std::string path = PrefsFilePath();
    if (path.empty())
        return true;
    const int error = KPLKeyFile::DeleteUnlessInUse(path.c_str());
    if (error == EWOULDBLOCK)
        return false;
    if (error != 0)
        KPLLog(KPLLogLevel::kWarning, "Could not delete the preferences file %s: %s", path.c_str(), g_strerror(error));
    return true;
}

void DeleteOldPrefsFileAndCreateNewEmptyOne(const std::string &path)
{
    gDatabaseFile.Close();
    gPrefsData.reset();

    std::string notice;
    if (FileExists(path) && !SetDamagedStoreAside(path, &notice)) {
        // Never replace a file that could not be kept: it stays as it is and
        // this run goes on without a store.
        TellCannotStore(1026, kBuiltInNotSetAside, notice);
        return;
    }
    std::string message = TextOr(1007, kBuiltInRecreated);
    if (!notice.empty())
        message += "\n" + notice;
    const int32_t opened = gDatabaseFile.Open(path.c_str(), kOpenFlags, kOpenTag, 0);
    if (opened != 0) {
        Beep();
        gDatabaseFile.Close();
        TellCannotStore(1020, kBuiltInCannotStore,
                        notice + (notice.empty() ? "" : "\n") + SystemReason(path, gDatabaseFile.SystemError()));
        return;
    }
    PrefsShowError(message.c_str());
}

bool SetDamagedStoreAside(const std::string &path, std::string *notice)
{
    // The first copy is path.bak, later ones path.bak.1, .2 and so on: an
    // earlier copy is never replaced.
    for (int number = 0; number < kMaxSetAside; ++number) {
        const std::string backup = path + ".bak" + (number ? "." + std::to_string(number) : "");
        int error = 0;
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, backup.c_str(), RENAME_NOREPLACE) != 0) {
            error = errno;
            // A file system without the no-replace rename: look, then rename.
            if (error == EINVAL || error == ENOSYS)
                error = FileExists(backup) ? EEXIST : (std::rename(path.c_str(), backup.c_str()) == 0 ? 0 : errno);
        }
        if (error == EEXIST)
            continue;
        if (error != 0) {
            *notice = SystemReason(path, error);
            return false;
        }
        *notice = TextWith(TextOr(1021, kBuiltInKeptAs), backup);
        return true;
    }
    *notice = SystemReason(path, EEXIST);
    return false;
}

int16_t FindUnusedKey(int32_t type)
{
    if (gDatabaseFile.IsWritable()) {
        int32_t status = 0;
        // Random draws find a free id at once in any store the program makes;
        // the walk below only serves a store that is nearly full.
        for (int draw = 0; draw < 1000; ++draw) {
            const auto id = static_cast<int16_t>(GetRandom(kKeyRange));
            status = gDatabaseFile.Exists(type, id);
            if (status == KPLKeyFile::kNotFound)
                return id;
            if (status != 0)
                break;
        }
        for (int16_t id = 0; status == 0 && id < kKeyRange; ++id) {
            status = gDatabaseFile.Exists(type, id);
            if (status == KPLKeyFile::kNotFound)
                return id;
        }
    }
    TellCannotStore();
    return -1;
}

void TellIfStoreWritesFailed()
{
    if (const int error = gDatabaseFile.WriteError())
        TellCannotStore(1020, kBuiltInCannotStore, SystemReason(PrefsFilePath(), error));
}

void SavePrefsData()
{
    if (!gPrefsData)
        return;
    TAVPrefsRecord &record = *gPrefsData;
    record.fSaveCounter = static_cast<int16_t>((record.fSaveCounter + 1) % TAVPrefsRecord::kSavesPerCompaction);
    record.fWindowSize = gWindowSize;
    record.fWindowWidth = gWindowWidth;
    record.fWindowHeight = gWindowHeight;
    record.fGameChoice = gGameChoice;
    SetText(record.fPlayerName, gPlayer ? gPlayer->fPlayerName.data() : "");
    record.fNumPlayers = static_cast<uint16_t>(gNumPlayers);

    std::array<uint8_t, TAVPrefsRecord::kRecordSize> bytes;
    record.Encode(bytes);
    gDatabaseFile.Write(kPrefType, 0, TAVPrefsRecord::kRecordSize, bytes.data());
    for (int16_t game = 0; game < kNumGames; ++game) {
        const std::vector<uint8_t> list = gWinnableGames[static_cast<size_t>(game)].Encode();
        gDatabaseFile.Write(kWinsType, game, static_cast<int32_t>(list.size()), list.data());
    }
    if (gPlayer)
        gPlayer->SaveToPrefs();
    if (record.fSaveCounter == 0)
        gDatabaseFile.Compress();
    TellIfStoreWritesFailed();
}

void CompactIfMostlyDead()
{
    constexpr int32_t kDeadSpaceAllowed = 512 * 1024;
    KPLKeyInfo info;
    if (gDatabaseFile.GetInfo(&info) != 0)
        return;
    const int32_t dead = info.fileSize - info.bytesInUse;
    if (dead > std::max(kDeadSpaceAllowed, info.bytesInUse))
        gDatabaseFile.Compress();
}

void SaveUndoHistory(CPlayer &player)
{
    std::vector<uint8_t> header, moves;
    gUndoManager.SaveUndoRecords(header, moves);
    if (player.fUndoKey == -1)
        player.fUndoKey = FindUnusedKey(kUndhType);
    if (player.fUndoKey == -1)
        return;
    if (int32_t err = gDatabaseFile.Write(kUndhType, player.fUndoKey, static_cast<int32_t>(header.size()), header.data()))
        VDebugStr("Error in CUndoManager::SaveUndo - Error #%d", err);
    if (int32_t err = gDatabaseFile.Write(kUndmType, player.fUndoKey, static_cast<int32_t>(moves.size()), moves.data()))
        VDebugStr("Error saving moves in SaveUndo - Error #%d", err);
}

void LoadUndoHistory(CPlayer &player)
{
    if (player.fUndoKey == -1) {
        VDebugStr("Player has no undo header information yet");
        gUndoManager.IUndoManager();
        return;
    }
    std::vector<uint8_t> header, moves;
    if (int32_t err = gDatabaseFile.ReadAlloc(kUndhType, player.fUndoKey, header))
        VDebugStr("Error loading Undo Header in CUndoManager::Load - Error #%d", err);
    if (int32_t err = gDatabaseFile.ReadAlloc(kUndmType, player.fUndoKey, moves))
        VDebugStr("Error loading moves in CUndoManager::Load - Error #%d", err);
    // Moves name piles of the game they were made in; before its table
    // exists any pile number a game can have is taken.
    gUndoManager.LoadUndoRecords(header, moves, gGame ? gGame->GetNumberOfPiles() : CGame::kMaxPiles);
}
