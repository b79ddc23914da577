#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "KPLLinkedList.h"

// One entry of a store's table: where the record's slot lies, how long the
// record is, and its key (type, then id, both compared signed).
struct KPLKeyEntry {
    int32_t offset = 0;
    int32_t size = 0;
    int32_t type = 0;
    int16_t id = 0;
    uint16_t pad = 0; // 0 in live entries; kept as read in the spare part of the table
};

struct KPLKeyInfo {
    int32_t types = 0;
    int32_t records = 0;
    int32_t fileSize = 0;
    int32_t bytesInUse = 0; // header, table entries and the slots of all records
};

// A record read while the cache is switched on.
struct KPLKeyCache {
    int32_t type = 0;
    int16_t id = 0;
    std::vector<uint8_t> data;
};

// A file of small records keyed by (four-character type, id). The table is
// held whole in memory and written back after every change. A rewrite stays in
// place only at the same size within one page; any other goes to the smallest
// stretch of dead space that holds it, else to the end of the file, so a
// record rewritten again and again takes turns between two slots and the file
// gathers dead space only from records that change size, until Compress.
//
// Every operation but the constructor, destructor, Close and GetNext returns 0
// or one of the negative codes below.
class KPLKeyFile : public KPLLinkedList {
public:
    static constexpr int32_t kNotOpen = -38;
    static constexpr int32_t kReadOnly = -61;
    static constexpr int32_t kNoMemory = -108; // also: no table in memory on a write
    static constexpr int32_t kTellFailed = -31988;
    static constexpr int32_t kSeekFailed = -31989;
    static constexpr int32_t kWriteFailed = -31990;
    static constexpr int32_t kReadFailed = -31991; // also: a damaged header or table
    static constexpr int32_t kBadState = -31992;
    static constexpr int32_t kCreateFailed = -31993;
    static constexpr int32_t kBadSize = -31994;
    static constexpr int32_t kNotFound = -31995;
    static constexpr int32_t kTableMemory = -31996;
    static constexpr int32_t kModeMismatch = -31998;
    static constexpr int32_t kOpenFailed = -31999;

    // The largest record a store takes, well above any the program writes
    // (an undo history of 32767 moves is 655,360 bytes): a larger one in a
    // file is damage, found before it is read.
    static constexpr int32_t kMaxRecordSize = 1 << 20;

    static constexpr int16_t kOpenWritable = 1;
    static constexpr int16_t kOpenNoCreate = 2;

    KPLKeyFile(); // closed, linked at the head of the list of stores
    ~KPLKeyFile() override;

    // A missing file is created (unless kOpenNoCreate) with room for
    // `capacity` entries, at least 8. A writable store takes an exclusive lock
    // on its file; when another process holds it, the store opens read-only.
    int32_t Open(const char *path, int16_t flags, int16_t unused, int32_t capacity);
    void Close();
    // Removes the store file at `path` unless another process holds it for
    // writing: 0 when it is gone or was never there, EWOULDBLOCK when it is
    // in use (it stays), else the system's error number.
    static int DeleteUnlessInUse(const char *path);

    int32_t Exists(int32_t type, int16_t id);
    int32_t GetSize(int32_t type, int16_t id, int32_t *size);
    int32_t Read(int32_t type, int16_t id, void *buffer); // buffer holds GetSize bytes
    int32_t ReadAlloc(int32_t type, int16_t id, std::vector<uint8_t> &out);
    int32_t Write(int32_t type, int16_t id, int32_t size, const void *data); // 1 to kMaxRecordSize bytes
    int32_t Delete(int32_t type, int16_t id);
    int32_t Compress();

    int32_t Count(int32_t type, int32_t *count);
    int32_t GetID(int32_t type, int32_t index, int16_t *id);
    int32_t GetIndex(int32_t type, int32_t id, int32_t *index);
    int32_t GetUnusedID(int32_t type, int16_t *id);
    int32_t CountTypes(int32_t *count);
    int32_t GetType(int32_t index, int32_t *type);
    int32_t GetInfo(KPLKeyInfo *info);

    int32_t SetCacheEnable(uint8_t on);
    KPLKeyFile *GetNext() const { return static_cast<KPLKeyFile *>(next); }

    bool IsOpen() const { return fDescriptor.IsOpen() && fHasTable; }
    bool IsWritable() const { return IsOpen() && fWritable; }
    // Opened for writing, but another process holds the file: read-only.
    bool IsLockedElsewhere() const { return IsOpen() && fLockedElsewhere; }
    // The system's error number when the last Open failed to create or open
    // the file (kCreateFailed, kOpenFailed); 0 when it failed on the content.
    int SystemError() const { return fSystemError; }
    // The system's error number of the first Write since Open that failed in
    // the file (a full disk, a file size limit), 0 when none did. The record
    // such a write was for keeps its last stored bytes.
    int WriteError() const { return fWriteError; }

private:
    class Descriptor {
    public:
        Descriptor() = default;
        explicit Descriptor(int fd) : fd_(fd) {}
        ~Descriptor() { Close(); }
        Descriptor(Descriptor &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
        Descriptor &operator=(Descriptor &&other) noexcept;
        Descriptor(const Descriptor &) = delete;
        Descriptor &operator=(const Descriptor &) = delete;

        int Get() const { return fd_; }
        bool IsOpen() const { return fd_ >= 0; }
        int Close(); // result of the system close, 0 when nothing was open

    private:
        int fd_ = -1;
    };

    int32_t CheckReadable() const;
    int32_t CheckWritable() const;

    int32_t Create(const char *path, int32_t capacity);
    int32_t CreateInPlace(const char *path, const std::vector<uint8_t> &image);
    int32_t ReadTable(int16_t version, int32_t count, int32_t tableEnd);
    int32_t ReadTableVersion0(int32_t count, int32_t tableEnd);
    int32_t ReadTableVersion1();
    int32_t WriteHeaderAndTable();
    void SortTable(int32_t start);
    KPLKeyEntry *FindEntry(int32_t type, int16_t id);
    int32_t FindFirstEntry() const;
    int32_t ExpandTable();
    int32_t WriteRecord(int32_t type, int16_t id, int32_t size, const void *data);
    int32_t Append(int32_t size, const void *data, int32_t *offset);
    // Where a slot of `slot` bytes goes without touching a live one: the
    // smallest dead space between live slots that holds it, else the end of
    // the last live slot (or of the table).
    int64_t FindGap(int64_t slot) const;
    // Writes a record's slot at FindGap's place; a failed write gives back
    // whatever it added to the file.
    int32_t PlaceSlot(int32_t size, const void *data, int32_t *offset);
    int32_t Overwrite(int32_t offset, int32_t size, const void *data);
    int32_t MoveToEnd(KPLKeyEntry &entry);
    int32_t ReadRecord(const KPLKeyEntry &entry, std::vector<uint8_t> &out);
    int32_t EndOfFile(int32_t *position);
    int32_t VerifyKeyFile();
    // The run of live entries of one type.
    std::pair<KPLKeyEntry *, KPLKeyEntry *> TypeRange(int32_t type);

    std::list<KPLKeyCache>::iterator FindCache(int32_t type, int16_t id);
    void AddToCache(int32_t type, int16_t id, const uint8_t *data, int32_t size);
    void MoveToFront(std::list<KPLKeyCache>::iterator node);
    void DeleteCache(int32_t type, int16_t id);

    bool fWritable = false;
    uint8_t fCacheEnabled = 0;
    int16_t fVersion = 0;
    int32_t fCount = 0;
    int32_t fTableEnd = 0;
    bool fHasTable = false;
    std::vector<KPLKeyEntry> fTable; // room for (table end - 12) / 16 entries
    std::list<KPLKeyCache> fCache;   // most recently used first
    Descriptor fDescriptor;
    bool fWantWritable = false;      // the mode asked of Open
    bool fLockedElsewhere = false;
    int fSystemError = 0;
    int fWriteError = 0;
};
