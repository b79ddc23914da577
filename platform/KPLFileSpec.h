#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Size of a file spec's path field, terminator included; stored records carry the
// field whole, so it stays 256 bytes.
inline constexpr std::size_t kKPLPathSize = 256;

// A file name of at most 255 characters. A new file spec names the per-user
// directory (with its trailing slash). Every copy into the path is bounded
// and terminated: a longer name is cut.
class KPLFileSpec {
public:
    KPLFileSpec();
    // A file spec holding `path` as it stands; touches no file.
    explicit constexpr KPLFileSpec(std::string_view path) { Store(path); }
    virtual ~KPLFileSpec() = default;
    KPLFileSpec(const KPLFileSpec &) = default;
    KPLFileSpec &operator=(const KPLFileSpec &) = default;

    // 0 when the whole path was stored, 1 when it was cut to fit (or null).
    short SetFileName(const char *path);
    short SetFileName(std::string_view path);

    short SetDirectory() const;         // 0: names a directory; 1: does not
    short Delete() const;               // 0: removed; 1: missing, other kind or failed
    // The working directory + "/" (no slash when the name fills 255
    // characters); 1 when it cannot be read or memory runs out.
    short KPLGetCurrentDirectory();

    // Modal file dialogs; 1 when the player chose OK (the file spec then holds the
    // chosen path), 0 otherwise with the file spec unchanged.
    short PutDialog(const char *title);
    short GetDialog();

    void GetParentDirectory() {}
    void GetByIndex(short) {}
    short SetToPrefs() { return 0; }

    const char *GetPath() const { return fPath.data(); }
    std::span<const char, kKPLPathSize> PathBytes() const { return fPath; }
    uint32_t GetFileType() const { return fFileType; }
    void SetFileType(uint32_t type) { fFileType = type; }

private:
    constexpr bool Store(std::string_view path)
    {
        std::size_t n = path.size() < kKPLPathSize ? path.size() : kKPLPathSize - 1;
        for (std::size_t i = 0; i < kKPLPathSize; ++i)
            fPath[i] = i < n ? path[i] : '\0';
        return n == path.size();
    }

    std::array<char, kKPLPathSize> fPath{};
    uint32_t fFileType = 0;
};

// The per-user directory a new file spec names, worked out from the runtime's
// preference path when it is set (paths are set up at start-up), else from
// `home` (HOME, or "." when null) + "/.vexa/", which is then created when
// missing, + "TAV/". The result ends in "/".
std::string KPLUserDirectory(const char *prefPath, const char *home);

// Does nothing; nothing counts files.
inline short CountFiles() { return 0; }

// Called with true and false as a dialog (a file dialog or a dialog of the
// kit) gains and loses the focus (the shell lets the music follow the focus).
// Null: nothing is called.
using KPLDialogFocusHandler = void (*)(bool focused);
void KPLSetDialogFocusHandler(KPLDialogFocusHandler handler);
KPLDialogFocusHandler KPLGetDialogFocusHandler();

// The working directory at start-up, set by the application base.
extern KPLFileSpec gAppsFolder;
