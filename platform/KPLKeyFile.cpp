#include "KPLKeyFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include "KPLByteOrder.h"
#include "KPLLog.h"

namespace {

constexpr int32_t kHeaderSize = 12;
constexpr int32_t kHeaderSizeVersion0 = 10;
constexpr int32_t kEntrySize = 16;
constexpr int32_t kMinCapacity = 8;
constexpr int32_t kMinTableEnd = kMinCapacity * kEntrySize + kHeaderSize; // 140

KPLLinkedList *sKeyFiles = nullptr; // every store, newest first

int64_t SlotSize(int64_t size)
{
    return size <= 15 ? 16 : (size + 3) & ~int64_t{3};
}

bool KeyLess(const KPLKeyEntry &a, const KPLKeyEntry &b)
{
    return a.type != b.type ? a.type < b.type : a.id < b.id;
}

// Type codes go to the log high byte first, as text, never as a format.
std::array<char, 5> TypeText(int32_t type)
{
    const auto code = static_cast<uint32_t>(type);
    std::array<char, 5> text{};
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(code >> (24 - 8 * i));
        text[i] = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return text;
}

void EncodeEntry(uint8_t *p, const KPLKeyEntry &e)
{
    PutBE32(p, static_cast<uint32_t>(e.offset));
    PutBE32(p + 4, static_cast<uint32_t>(e.size));
    PutBE32(p + 8, static_cast<uint32_t>(e.type));
    PutBE16(p + 12, static_cast<uint16_t>(e.id));
    PutBE16(p + 14, e.pad);
}

KPLKeyEntry DecodeEntry(const uint8_t *p)
{
    KPLKeyEntry e;
    e.offset = static_cast<int32_t>(GetBE32(p));
    e.size = static_cast<int32_t>(GetBE32(p + 4));
    e.type = static_cast<int32_t>(GetBE32(p + 8));
    e.id = static_cast<int16_t>(GetBE16(p + 12));
    e.pad = GetBE16(p + 14);
    return e;
}

// The raw file functions: every system failure becomes a store code here.

int32_t myread(int fd, void *buffer, int64_t n)
{
    auto *p = static_cast<uint8_t *>(buffer);
    int64_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd, p + done, static_cast<size_t>(n - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int count = static_cast<int>(got);
            KPLLog(KPLLogLevel::kMessage, "myread numread error 1: %d %X\n", count, static_cast<unsigned>(count));
            return KPLKeyFile::kReadFailed;
        }
        if (got == 0)
            break;
        done += got;
    }
    if (done < n) {
        const int count = static_cast<int>(done);
        KPLLog(KPLLogLevel::kMessage, "myread numread error 2: %d %X\n", count, static_cast<unsigned>(count));
        return KPLKeyFile::kReadFailed;
    }
    return 0;
}

int32_t mywrite(int fd, const void *buffer, int64_t n)
{
    const auto *p = static_cast<const uint8_t *>(buffer);
    int64_t done = 0;
    while (done < n) {
        const ssize_t put = ::write(fd, p + done, static_cast<size_t>(n - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return KPLKeyFile::kWriteFailed;
        }
        done += put;
    }
    return 0;
}

int32_t myseek(int fd, int64_t position, int whence)
{
    return ::lseek(fd, static_cast<off_t>(position), whence) < 0 ? KPLKeyFile::kSeekFailed : 0;
}

// Offsets are 32-bit in the file, so a position past that range is a failure too.
int32_t mytell(int fd, int32_t *position)
{
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || at > INT32_MAX) {
        if (at >= 0)
            errno = EFBIG;
        *position = 0;
        return KPLKeyFile::kTellFailed;
    }
    *position = static_cast<int32_t>(at);
    return 0;
}

int32_t mytruncate(int fd, int64_t length)
{
    // A failure only leaves dead bytes at the end, which the next compaction drops.
    (void)!::ftruncate(fd, static_cast<off_t>(length));
    return 0;
}

int32_t ReadAt(int fd, int64_t offset, void *buffer, int64_t n)
{
    if (int32_t result = myseek(fd, offset, SEEK_SET))
        return result;
    return myread(fd, buffer, n);
}

int32_t WriteAt(int fd, int64_t offset, const void *buffer, int64_t n)
{
    if (int32_t result = myseek(fd, offset, SEEK_SET))
        return result;
    return mywrite(fd, buffer, n);
}

// A record as it stands in its slot: its bytes, then zeros.
int32_t WriteSlot(int fd, int64_t offset, const void *data, int32_t size)
{
    std::vector<uint8_t> slot;
    try {
        slot.assign(static_cast<size_t>(SlotSize(size)), 0);
    } catch (const std::bad_alloc &) {
        return KPLKeyFile::kTableMemory;
    }
    if (size > 0)
        std::memcpy(slot.data(), data, static_cast<size_t>(size));
    return WriteAt(fd, offset, slot.data(), static_cast<int64_t>(slot.size()));
}

// Whether a record may take its new bytes where it stands. A kill may come
// between writing the bytes and writing the entry: only a rewrite of the same
// size reads whole with either entry. And a kill may cut a write of several
// pages short between two pages, so a record over more than one page always
// goes to another slot, and the old one stays whole until the table no longer
// names it.
bool RewritableInPlace(const KPLKeyEntry &entry, int32_t size)
{
    constexpr int64_t kPage = 4096;
    const int64_t first = entry.offset;
    const int64_t last = first + SlotSize(size) - 1;
    return size == entry.size && first / kPage == last / kPage;
}

// Header fields as they stand in the first 12 bytes (a version 0 file has
// only 10, and its table starts at offset 10).
struct Header {
    int16_t version = 0;
    int32_t count = 0;
    int32_t tableEnd = 0;
};

Header DecodeHeader(const uint8_t *p)
{
    Header h;
    h.version = static_cast<int16_t>(GetBE16(p));
    h.count = static_cast<int32_t>(GetBE32(p + 2));
    h.tableEnd = static_cast<int32_t>(GetBE32(p + 6));
    return h;
}

void EncodeHeader(uint8_t *p, int16_t version, int32_t count, int32_t tableEnd)
{
    PutBE16(p, static_cast<uint16_t>(version));
    PutBE32(p + 2, static_cast<uint32_t>(count));
    PutBE32(p + 6, static_cast<uint32_t>(tableEnd));
    PutBE16(p + 10, 0);
}

// Files are copied between players, so a header is checked before its
// numbers are used for reading or allocating.
bool HeaderFits(const Header &h, int64_t fileSize)
{
    const int64_t tableStart = h.version == 0 ? kHeaderSizeVersion0 : kHeaderSize;
    const bool fits = h.count >= 0 && h.tableEnd >= tableStart && h.tableEnd <= fileSize &&
                      tableStart + int64_t{h.count} * kEntrySize <= h.tableEnd;
    if (!fits)
        KPLLog(KPLLogLevel::kMessage, "Damaged record store header: count %d, table end %d, file size %lld.", h.count,
               h.tableEnd, static_cast<long long>(fileSize));
    return fits;
}

// Every live record must lie past the table and inside the file, and no key
// may appear twice.
bool EntriesFit(const KPLKeyEntry *entries, int32_t count, int64_t tableEnd, int64_t fileSize)
{
    for (int32_t i = 0; i < count; ++i) {
        const KPLKeyEntry &e = entries[i];
        if (e.offset < tableEnd || e.size < 0 || e.size > KPLKeyFile::kMaxRecordSize ||
            int64_t{e.offset} + e.size > fileSize) {
            const auto type = TypeText(e.type);
            KPLLog(KPLLogLevel::kMessage, "Damaged record store entry %d ('%4.4s',%d): offset %d, size %d.", i, type.data(),
                   e.id, e.offset, e.size);
            return false;
        }
    }
    std::vector<KPLKeyEntry> sorted(entries, entries + count);
    std::sort(sorted.begin(), sorted.end(), KeyLess);
    const auto twin = std::adjacent_find(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.type == b.type && a.id == b.id;
    });
    if (twin != sorted.end()) {
        const auto type = TypeText(twin->type);
        KPLLog(KPLLogLevel::kMessage, "Damaged record store: ('%4.4s',%d) appears twice.", type.data(), twin->id);
        return false;
    }
    return true;
}

} // namespace

KPLKeyFile::Descriptor &KPLKeyFile::Descriptor::operator=(Descriptor &&other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int KPLKeyFile::Descriptor::Close()
{
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
}

KPLKeyFile::KPLKeyFile()
{
    next = sKeyFiles;
    sKeyFiles = this;
}

KPLKeyFile::~KPLKeyFile()
{
    Remove(&sKeyFiles);
    Close();
}

int32_t KPLKeyFile::CheckReadable() const
{
    return IsOpen() ? 0 : kNotOpen;
}

int32_t KPLKeyFile::CheckWritable() const
{
    if (!fDescriptor.IsOpen())
        return kNotOpen;
    if (!fHasTable)
        return kNoMemory;
    return fWritable ? 0 : kReadOnly;
}

int32_t KPLKeyFile::Open(const char *path, int16_t flags, int16_t, int32_t capacity)
{
    const bool wantWritable = (flags & kOpenWritable) != 0;
    if (fDescriptor.IsOpen())
        return wantWritable == fWantWritable ? 0 : kModeMismatch;

    fWantWritable = wantWritable;
    fWritable = wantWritable;
    fLockedElsewhere = false;
    fSystemError = 0;
    fWriteError = 0;
    if (!(flags & kOpenNoCreate)) {
        if (int32_t result = Create(path, capacity))
            return result;
    }

    Descriptor file(::open(path, (fWritable ? O_RDWR : O_RDONLY) | O_CLOEXEC));
    if (!file.IsOpen()) {
        fSystemError = errno;
        return kOpenFailed;
    }
    // Two copies of the program on one store would overwrite each other's
    // table; the second one gets to read but not to write.
    if (fWritable && ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        file = Descriptor(::open(path, O_RDONLY | O_CLOEXEC));
        if (!file.IsOpen()) {
            fSystemError = errno;
            return kOpenFailed;
        }
        fWritable = false;
        fLockedElsewhere = true;
        KPLLog(KPLLogLevel::kMessage, "Record store %s is in use by another process; opened read-only.", path);
    }
    fDescriptor = std::move(file);

    int32_t result = myseek(fDescriptor.Get(), 0, SEEK_SET);
    std::array<uint8_t, kHeaderSize> bytes{};
    if (result == 0)
        result = myread(fDescriptor.Get(), bytes.data(), kHeaderSize);
    if (result == 0) {
        const Header header = DecodeHeader(bytes.data());
        result = ReadTable(header.version, header.count, header.tableEnd);
    }
    if (result == 0) {
        SortTable(0);
        result = VerifyKeyFile();
    }
    if (result != 0)
        Close();
    return result;
}

int KPLKeyFile::DeleteUnlessInUse(const char *path)
{
    // The lock is held across the removal, so no copy can take the file in
    // between; without one (the file cannot be opened) it is removed as asked.
    Descriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.IsOpen() && ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return EWOULDBLOCK;
    if (::unlink(path) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

int32_t KPLKeyFile::Create(const char *path, int32_t capacity)
{
    // An existing file, readable or not, is never touched here.
    struct stat info {};
    if (::lstat(path, &info) == 0)
        return 0;

    const int64_t entries = std::max<int64_t>(capacity, kMinCapacity);
    const int64_t tableEnd = entries * kEntrySize + kHeaderSize;
    if (tableEnd > INT32_MAX)
        return kNoMemory;
    std::vector<uint8_t> image;
    try {
        image.assign(static_cast<size_t>(tableEnd), 0);
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
    EncodeHeader(image.data(), -1, 0, static_cast<int32_t>(tableEnd));

    // The store is made whole under a name of its own and only then given its
    // real name, so a program killed half way never leaves a short store
    // behind. A leftover from such a kill is never reused.
    std::string temporary = std::string(path) + ".XXXXXX";
    Descriptor file(g_mkstemp_full(temporary.data(), O_RDWR | O_CLOEXEC, 0600));
    if (!file.IsOpen())
        return CreateInPlace(path, image);
    int32_t result = mywrite(file.Get(), image.data(), tableEnd);
    if (file.Close() != 0 && result == 0)
        result = kWriteFailed;
    if (result == 0 && ::link(temporary.c_str(), path) != 0) {
        const int error = errno;
        if (error == EEXIST)
            result = 0; // made meanwhile by another process: that one stays
        else if (error == EPERM || error == ENOTSUP || error == ENOSYS || error == EXDEV || error == EMLINK)
            result = CreateInPlace(path, image); // a file system without hard links
        else {
            fSystemError = error;
            result = kCreateFailed;
        }
    }
    ::unlink(temporary.c_str());
    return result;
}

int32_t KPLKeyFile::CreateInPlace(const char *path, const std::vector<uint8_t> &image)
{
    Descriptor file(::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.IsOpen()) {
        if (errno == EEXIST)
            return 0;
        fSystemError = errno;
        return kCreateFailed;
    }
    int32_t result = mywrite(file.Get(), image.data(), static_cast<int64_t>(image.size()));
    if (file.Close() != 0 && result == 0)
        result = kWriteFailed;
    // A half-made file would only fail to open later.
    if (result != 0)
        ::unlink(path);
    return result;
}

int32_t KPLKeyFile::ReadTable(int16_t version, int32_t count, int32_t tableEnd)
{
    struct stat info {};
    if (::fstat(fDescriptor.Get(), &info) != 0)
        return kReadFailed;
    const Header header{version, count, tableEnd};
    if (!HeaderFits(header, info.st_size))
        return kReadFailed;

    fVersion = version;
    fCount = count;
    fTableEnd = tableEnd;
    int32_t result = version == 0 ? ReadTableVersion0(count, tableEnd) : ReadTableVersion1();
    if (result != 0)
        return result;
    if (version != 0 && !EntriesFit(fTable.data(), fCount, fTableEnd, info.st_size)) {
        fTable.clear();
        fHasTable = false;
        return kReadFailed;
    }
    return 0;
}

// Entries that are not live keep their bytes as read (pad included), so a
// table written back leaves that part of the file as it was.
int32_t KPLKeyFile::ReadTableVersion1()
{
    const int64_t area = int64_t{fTableEnd} - kHeaderSize;
    std::vector<uint8_t> bytes;
    std::vector<KPLKeyEntry> table;
    try {
        bytes.resize(static_cast<size_t>(area));
        table.resize(static_cast<size_t>(area / kEntrySize));
    } catch (const std::bad_alloc &) {
        return kTableMemory;
    }
    if (int32_t result = ReadAt(fDescriptor.Get(), kHeaderSize, bytes.data(), area))
        return result;
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = DecodeEntry(bytes.data() + i * kEntrySize);
    for (int32_t i = 0; i < fCount; ++i)
        table[static_cast<size_t>(i)].pad = 0;
    fTable = std::move(table);
    fHasTable = true;
    return 0;
}

int32_t KPLKeyFile::ReadTableVersion0(int32_t count, int32_t tableEnd)
{
    const int64_t area = int64_t{tableEnd} - kHeaderSizeVersion0;
    std::vector<uint8_t> bytes;
    std::vector<KPLKeyEntry> table;
    try {
        bytes.resize(static_cast<size_t>(area));
        table.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc &) {
        return kTableMemory;
    }
    if (int32_t result = ReadAt(fDescriptor.Get(), kHeaderSizeVersion0, bytes.data(), area))
        return result;
    for (size_t i = 0; i < table.size(); ++i) {
        table[i] = DecodeEntry(bytes.data() + i * kEntrySize);
        table[i].pad = 0;
    }

    int32_t fileEnd = 0;
    if (int32_t result = EndOfFile(&fileEnd))
        return result;
    // Checked before the conversion below moves anything.
    if (!EntriesFit(table.data(), count, tableEnd, fileEnd))
        return kReadFailed;

    if (int64_t{count} * kEntrySize + kHeaderSize > INT32_MAX)
        return kReadFailed;
    const int32_t newEnd = count * kEntrySize + kHeaderSize;
    fTable = std::move(table);
    fHasTable = true;
    fVersion = -1;
    fTableEnd = newEnd;
    if (!fWritable)
        return 0; // converted in memory only; records stay where they are

    if (fileEnd < newEnd) {
        const std::vector<uint8_t> zeros(static_cast<size_t>(newEnd - fileEnd), 0);
        if (int32_t result = WriteAt(fDescriptor.Get(), fileEnd, zeros.data(), newEnd - fileEnd))
            return result;
        fileEnd = newEnd;
    }
    // Version 0 records are stored unrounded. Besides the short ones and those
    // under the new table, a record whose slot would run into the next record
    // (or past the end of the file, where the next append goes) is moved too,
    // or a later rewrite in place would clobber its neighbour.
    std::multiset<int64_t> offsets;
    for (const KPLKeyEntry &e : fTable)
        offsets.insert(e.offset);
    for (KPLKeyEntry &e : fTable) {
        const auto after = offsets.upper_bound(e.offset);
        int64_t limit = after == offsets.end() ? fileEnd : std::min<int64_t>(*after, fileEnd);
        if (e.size > 15 && e.offset >= newEnd && e.offset + SlotSize(e.size) <= limit)
            continue;
        offsets.erase(offsets.find(e.offset));
        if (int32_t result = MoveToEnd(e))
            return result;
        offsets.insert(e.offset);
        fileEnd = static_cast<int32_t>(std::max<int64_t>(fileEnd, e.offset + SlotSize(e.size)));
    }
    return WriteHeaderAndTable();
}

// Header and table in one write, so the count on disk always matches its table.
int32_t KPLKeyFile::WriteHeaderAndTable()
{
    if (!fDescriptor.IsOpen() || !fHasTable || !fWritable)
        return kBadState;
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(kHeaderSize + fTable.size() * kEntrySize);
    } catch (const std::bad_alloc &) {
        return kTableMemory;
    }
    EncodeHeader(bytes.data(), fVersion, fCount, fTableEnd);
    for (size_t i = 0; i < fTable.size(); ++i)
        EncodeEntry(bytes.data() + kHeaderSize + i * kEntrySize, fTable[i]);
    return WriteAt(fDescriptor.Get(), 0, bytes.data(), static_cast<int64_t>(bytes.size()));
}

void KPLKeyFile::SortTable(int32_t start)
{
    const auto begin = fTable.begin();
    const auto end = fTable.begin() + fCount;
    if (start == 0) {
        std::sort(begin, end, KeyLess);
        return;
    }
    for (auto it = begin + start; it != end; ++it) {
        const auto place = std::lower_bound(begin, it, *it, KeyLess);
        std::rotate(place, it, it + 1);
    }
}

KPLKeyEntry *KPLKeyFile::FindEntry(int32_t type, int16_t id)
{
    KPLKeyEntry key;
    key.type = type;
    key.id = id;
    const auto end = fTable.begin() + fCount;
    const auto it = std::lower_bound(fTable.begin(), end, key, KeyLess);
    if (it == end || it->type != type || it->id != id)
        return nullptr;
    return &*it;
}

int32_t KPLKeyFile::FindFirstEntry() const
{
    int32_t first = -1;
    for (int32_t i = 0; i < fCount; ++i) {
        if (first < 0 || fTable[static_cast<size_t>(i)].offset < fTable[static_cast<size_t>(first)].offset)
            first = i;
    }
    return first;
}

std::pair<KPLKeyEntry *, KPLKeyEntry *> KPLKeyFile::TypeRange(int32_t type)
{
    KPLKeyEntry *begin = fTable.data();
    KPLKeyEntry *end = begin + fCount;
    KPLKeyEntry *from =
        std::lower_bound(begin, end, type, [](const KPLKeyEntry &e, int32_t t) { return e.type < t; });
    KPLKeyEntry *to =
        std::upper_bound(from, end, type, [](int32_t t, const KPLKeyEntry &e) { return t < e.type; });
    return {from, to};
}

int32_t KPLKeyFile::EndOfFile(int32_t *position)
{
    if (int32_t result = myseek(fDescriptor.Get(), 0, SEEK_END)) {
        *position = 0;
        return result;
    }
    return mytell(fDescriptor.Get(), position);
}

int32_t KPLKeyFile::Append(int32_t size, const void *data, int32_t *offset)
{
    int32_t end = 0;
    if (int32_t result = EndOfFile(&end))
        return result;
    if (int64_t{end} + SlotSize(size) > INT32_MAX)
        return kWriteFailed;
    if (int32_t result = WriteSlot(fDescriptor.Get(), end, data, size))
        return result;
    *offset = end;
    return 0;
}

int64_t KPLKeyFile::FindGap(int64_t slot) const
{
    std::vector<std::pair<int64_t, int64_t>> used; // live slots, [start, end)
    used.reserve(static_cast<size_t>(fCount));
    for (int32_t i = 0; i < fCount; ++i) {
        const KPLKeyEntry &e = fTable[static_cast<size_t>(i)];
        used.emplace_back(e.offset, e.offset + SlotSize(e.size));
    }
    std::sort(used.begin(), used.end());
    int64_t best = -1, bestSize = INT64_MAX;
    int64_t at = fTableEnd;
    for (const auto &[start, end] : used) {
        if (start - at >= slot && start - at < bestSize) {
            best = at;
            bestSize = start - at;
        }
        at = std::max(at, end);
    }
    // Past the last live slot lies only dead space, however far the file goes.
    return best >= 0 ? best : at;
}

int32_t KPLKeyFile::PlaceSlot(int32_t size, const void *data, int32_t *offset)
{
    const int64_t at = FindGap(SlotSize(size));
    int32_t end = 0;
    if (int32_t result = EndOfFile(&end))
        return result;
    if (at + SlotSize(size) > INT32_MAX) {
        errno = EFBIG;
        return kWriteFailed;
    }
    if (int32_t result = WriteSlot(fDescriptor.Get(), at, data, size)) {
        // A slot cut short by a full disk would hold its blocks until the
        // next compaction, which then has no room either.
        const int error = errno;
        mytruncate(fDescriptor.Get(), end);
        errno = error;
        return result;
    }
    *offset = static_cast<int32_t>(at);
    return 0;
}

int32_t KPLKeyFile::Overwrite(int32_t offset, int32_t size, const void *data)
{
    return WriteSlot(fDescriptor.Get(), offset, data, size);
}

int32_t KPLKeyFile::ReadRecord(const KPLKeyEntry &entry, std::vector<uint8_t> &out)
{
    try {
        out.resize(static_cast<size_t>(entry.size));
    } catch (const std::bad_alloc &) {
        return kTableMemory;
    }
    return ReadAt(fDescriptor.Get(), entry.offset, out.data(), entry.size);
}

int32_t KPLKeyFile::MoveToEnd(KPLKeyEntry &entry)
{
    std::vector<uint8_t> record;
    if (int32_t result = ReadRecord(entry, record))
        return result;
    int32_t offset = 0;
    if (int32_t result = Append(entry.size, record.data(), &offset))
        return result;
    entry.offset = offset;
    return 0;
}

int32_t KPLKeyFile::ExpandTable()
{
    while (int64_t{fCount + 1} * kEntrySize + kHeaderSize > fTableEnd) {
        int64_t newEnd = 0;
        const int32_t first = FindFirstEntry();
        const int32_t firstOffset = first < 0 ? 0 : fTable[static_cast<size_t>(first)].offset;
        if (first < 0) {
            // Only a converted, empty old-format table is this small: give it
            // the room of a new store.
            newEnd = std::max<int64_t>(kMinTableEnd, int64_t{fTableEnd} + kEntrySize);
            int32_t fileEnd = 0;
            if (int32_t result = EndOfFile(&fileEnd))
                return result;
            if (fileEnd < newEnd) {
                const std::vector<uint8_t> zeros(static_cast<size_t>(newEnd - fileEnd), 0);
                if (int32_t result = WriteAt(fDescriptor.Get(), fileEnd, zeros.data(), newEnd - fileEnd))
                    return result;
            }
        } else {
            if (int32_t result = MoveToEnd(fTable[static_cast<size_t>(first)]))
                return result;
            newEnd = INT64_MAX;
            for (int32_t i = 0; i < fCount; ++i)
                newEnd = std::min<int64_t>(newEnd, fTable[static_cast<size_t>(i)].offset);
        }
        const int32_t oldEnd = fTableEnd;
        fTableEnd = static_cast<int32_t>(newEnd);
        if (int32_t result = WriteHeaderAndTable()) {
            // As the file's table has it: the old slot stays the record's.
            fTableEnd = oldEnd;
            if (first >= 0)
                fTable[static_cast<size_t>(first)].offset = firstOffset;
            return result;
        }
        // The widened area is read back from the file: beyond the live
        // entries it holds whatever the moved slot held.
        if (int32_t result = ReadTableVersion1())
            return result;
    }
    return 0;
}

int32_t KPLKeyFile::VerifyKeyFile()
{
    std::array<char, 32> text{};
    int32_t types = 0;
    int32_t result = CountTypes(&types);
    if (result != 0) {
        std::snprintf(text.data(), text.size(), " * CountTypes: %d", result);
        KPLLog(KPLLogLevel::kMessage, "%s", text.data());
        return result;
    }
    for (int32_t t = 0; t < types; ++t) {
        int32_t type = 0;
        if ((result = GetType(t, &type)) != 0) {
            std::snprintf(text.data(), text.size(), " * GetType(%d): %d", t, result);
            KPLLog(KPLLogLevel::kMessage, "%s", text.data());
            return result;
        }
        const auto name = TypeText(type);
        int32_t count = 0;
        if ((result = Count(type, &count)) != 0) {
            std::snprintf(text.data(), text.size(), " * Count('%4.4s'): %d", name.data(), result);
            KPLLog(KPLLogLevel::kMessage, "%s", text.data());
            return result;
        }
        for (int32_t i = 0; i < count; ++i) {
            int16_t id = 0;
            if ((result = GetID(type, i, &id)) != 0) {
                std::snprintf(text.data(), text.size(), " * GetID('%4.4s,%d): %d", name.data(), i, result);
                KPLLog(KPLLogLevel::kMessage, "%s", text.data());
                return result;
            }
            std::vector<uint8_t> record;
            if ((result = ReadAlloc(type, id, record)) != 0) {
                std::array<char, 64> longText{};
                std::snprintf(longText.data(), longText.size(), " * ReadAlloc('%4.4s',%d): %d", name.data(), id,
                              result);
                KPLLog(KPLLogLevel::kMessage, "%s", longText.data());
                return result;
            }
        }
    }
    return 0;
}

void KPLKeyFile::Close()
{
    if (fDescriptor.IsOpen() && fDescriptor.Close() != 0)
        KPLLog(KPLLogLevel::kWarning, "Failed to close file descriptor.");
    fCache.clear();
    fTable.clear();
    fTable.shrink_to_fit();
    fHasTable = false;
    fCount = 0;
    fTableEnd = 0;
    fVersion = 0;
    fWritable = false;
    fLockedElsewhere = false;
}

int32_t KPLKeyFile::Exists(int32_t type, int16_t id)
{
    if (int32_t result = CheckReadable())
        return result;
    return FindEntry(type, id) ? 0 : kNotFound;
}

int32_t KPLKeyFile::GetSize(int32_t type, int16_t id, int32_t *size)
{
    *size = 0;
    if (int32_t result = CheckReadable())
        return result;
    if (fCacheEnabled) {
        const auto node = FindCache(type, id);
        if (node != fCache.end()) {
            *size = static_cast<int32_t>(node->data.size());
            return 0;
        }
    }
    const KPLKeyEntry *entry = FindEntry(type, id);
    if (!entry)
        return kNotFound;
    *size = entry->size;
    return 0;
}

int32_t KPLKeyFile::Read(int32_t type, int16_t id, void *buffer)
{
    if (int32_t result = CheckReadable())
        return result;
    if (fCacheEnabled) {
        const auto node = FindCache(type, id);
        if (node != fCache.end()) {
            MoveToFront(node);
            if (!node->data.empty())
                std::memcpy(buffer, node->data.data(), node->data.size());
            return 0;
        }
    }
    const KPLKeyEntry *entry = FindEntry(type, id);
    if (!entry)
        return kNotFound;
    if (int32_t result = ReadAt(fDescriptor.Get(), entry->offset, buffer, entry->size))
        return result;
    if (fCacheEnabled)
        AddToCache(type, id, static_cast<const uint8_t *>(buffer), entry->size);
    return 0;
}

int32_t KPLKeyFile::ReadAlloc(int32_t type, int16_t id, std::vector<uint8_t> &out)
{
    std::vector<uint8_t>().swap(out);
    int32_t size = 0;
    if (int32_t result = GetSize(type, id, &size))
        return result;
    std::vector<uint8_t> record;
    try {
        record.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc &) {
        return kNoMemory;
    }
    if (int32_t result = Read(type, id, record.data()))
        return result;
    out = std::move(record);
    return 0;
}

int32_t KPLKeyFile::Write(int32_t type, int16_t id, int32_t size, const void *data)
{
    const int32_t result = WriteRecord(type, id, size, data);
    if ((result == kWriteFailed || result == kSeekFailed || result == kTellFailed) && fWriteError == 0)
        fWriteError = errno != 0 ? errno : EIO;
    return result;
}

int32_t KPLKeyFile::WriteRecord(int32_t type, int16_t id, int32_t size, const void *data)
{
    if (int32_t result = CheckWritable())
        return result;
    if (size < 1 || size > kMaxRecordSize)
        return kBadSize;
    DeleteCache(type, id); // a cached copy would go stale

    if (KPLKeyEntry *entry = FindEntry(type, id)) {
        const KPLKeyEntry before = *entry;
        if (!RewritableInPlace(*entry, size)) {
            int32_t offset = 0;
            if (int32_t result = PlaceSlot(size, data, &offset))
                return result;
            entry->offset = offset;
        } else if (int32_t result = Overwrite(entry->offset, size, data)) {
            return result;
        }
        entry->size = size;
        // The table in memory must not name a slot the file's table does not,
        // or a later write could take the slot the file still names.
        if (int32_t result = WriteHeaderAndTable()) {
            *entry = before;
            return result;
        }
        return 0;
    }
    if (int32_t result = ExpandTable())
        return result;
    int32_t offset = 0;
    if (int32_t result = PlaceSlot(size, data, &offset))
        return result;
    fTable[static_cast<size_t>(fCount)] = KPLKeyEntry{offset, size, type, id, 0};
    ++fCount;
    SortTable(fCount - 1);
    if (int32_t result = WriteHeaderAndTable()) {
        KPLKeyEntry *added = FindEntry(type, id);
        std::copy(added + 1, fTable.data() + fCount, added);
        --fCount;
        return result;
    }
    return 0;
}

int32_t KPLKeyFile::Delete(int32_t type, int16_t id)
{
    if (int32_t result = CheckWritable())
        return result;
    KPLKeyEntry *entry = FindEntry(type, id);
    if (!entry)
        return kNotFound;
    // The old last entry stays behind the live ones as a stale copy.
    std::copy(entry + 1, fTable.data() + fCount, entry);
    --fCount;
    DeleteCache(type, id);
    return WriteHeaderAndTable();
}

int32_t KPLKeyFile::Compress()
{
    if (int32_t result = CheckWritable())
        return result;
    const int32_t newEnd = std::max(fCount * kEntrySize + kHeaderSize, kMinTableEnd);

    // The live records in key order, each in its slot, as they will stand
    // after the table.
    int64_t packedSize = 0;
    for (int32_t i = 0; i < fCount; ++i)
        packedSize += SlotSize(fTable[static_cast<size_t>(i)].size);
    std::vector<uint8_t> packed;
    try {
        packed.assign(static_cast<size_t>(packedSize), 0);
    } catch (const std::bad_alloc &) {
        return kTableMemory;
    }
    for (int64_t i = 0, at = 0; i < fCount; ++i) {
        const KPLKeyEntry &entry = fTable[static_cast<size_t>(i)];
        if (int32_t result = ReadAt(fDescriptor.Get(), entry.offset, packed.data() + at, entry.size))
            return result;
        at += SlotSize(entry.size);
    }
    const auto pointTableAt = [this](int64_t base) {
        for (int32_t i = 0; i < fCount; ++i) {
            KPLKeyEntry &entry = fTable[static_cast<size_t>(i)];
            entry.offset = static_cast<int32_t>(base);
            base += SlotSize(entry.size);
        }
    };

    // First a copy past both the old end of the file and the packed area, with
    // the table pointing at it, so no moment of the repacking leaves the table
    // on disk pointing at a half-overwritten record.
    int32_t fileEnd = 0;
    if (int32_t result = EndOfFile(&fileEnd))
        return result;
    const int64_t copyAt = std::max<int64_t>(fileEnd, newEnd + packedSize);
    if (copyAt + packedSize > INT32_MAX)
        return kWriteFailed;
    if (int32_t result = WriteAt(fDescriptor.Get(), copyAt, packed.data(), packedSize)) {
        mytruncate(fDescriptor.Get(), fileEnd); // nothing names the copy yet
        return result;
    }
    pointTableAt(copyAt);
    fTableEnd = newEnd;
    try {
        fTable.resize(static_cast<size_t>((newEnd - kHeaderSize) / kEntrySize));
    } catch (const std::bad_alloc &) {
        return kTableMemory;
    }
    if (int32_t result = WriteHeaderAndTable())
        return result;

    if (int32_t result = WriteAt(fDescriptor.Get(), newEnd, packed.data(), packedSize))
        return result;
    pointTableAt(newEnd);
    if (int32_t result = WriteHeaderAndTable())
        return result;
    return mytruncate(fDescriptor.Get(), newEnd + packedSize);
}

int32_t KPLKeyFile::Count(int32_t type, int32_t *count)
{
    *count = 0;
    if (int32_t result = CheckReadable())
        return result;
    const auto [from, to] = TypeRange(type);
    *count = static_cast<int32_t>(to - from);
    return 0;
}

int32_t KPLKeyFile::GetID(int32_t type, int32_t index, int16_t *id)
{
    *id = 0;
    if (int32_t result = CheckReadable())
        return result;
    const auto [from, to] = TypeRange(type);
    if (index < 0 || index >= to - from)
        return kNotFound;
    *id = from[index].id;
    return 0;
}

int32_t KPLKeyFile::GetIndex(int32_t type, int32_t id, int32_t *index)
{
    *index = 0;
    if (int32_t result = CheckReadable())
        return result;
    const auto [from, to] = TypeRange(type);
    const KPLKeyEntry *at = std::find_if(from, to, [id](const KPLKeyEntry &e) { return e.id >= id; });
    *index = static_cast<int32_t>(at - from);
    return (at != to && at->id == id) ? 0 : kNotFound;
}

int32_t KPLKeyFile::GetUnusedID(int32_t type, int16_t *id)
{
    *id = 0;
    if (int32_t result = CheckReadable())
        return result;
    auto [at, to] = TypeRange(type);
    // Ids sort signed: any negative ones come first and are passed over.
    while (at != to && at->id < 0)
        ++at;
    int32_t next = 0;
    while (at != to && at->id == next) {
        ++at;
        ++next;
    }
    *id = static_cast<int16_t>(next);
    return 0;
}

int32_t KPLKeyFile::CountTypes(int32_t *count)
{
    *count = 0;
    if (int32_t result = CheckReadable())
        return result;
    for (int32_t i = 0; i < fCount; ++i) {
        const int32_t type = fTable[static_cast<size_t>(i)].type;
        if (type != 0 && (i == 0 || type != fTable[static_cast<size_t>(i - 1)].type))
            ++*count;
    }
    return 0;
}

int32_t KPLKeyFile::GetType(int32_t index, int32_t *type)
{
    *type = 0;
    if (int32_t result = CheckReadable())
        return result;
    int32_t seen = 0;
    for (int32_t i = 0; i < fCount; ++i) {
        const int32_t t = fTable[static_cast<size_t>(i)].type;
        if (t == 0 || (i > 0 && t == fTable[static_cast<size_t>(i - 1)].type))
            continue;
        if (seen++ == index) {
            *type = t;
            return 0;
        }
    }
    return kNotFound;
}

int32_t KPLKeyFile::GetInfo(KPLKeyInfo *info)
{
    *info = KPLKeyInfo{};
    if (int32_t result = CheckReadable())
        return result;
    if (int32_t result = CountTypes(&info->types))
        return result;
    info->records = fCount;
    if (int32_t result = EndOfFile(&info->fileSize))
        return result;
    int64_t inUse = int64_t{fCount} * kEntrySize + kHeaderSize;
    for (int32_t i = 0; i < fCount; ++i)
        inUse += SlotSize(fTable[static_cast<size_t>(i)].size);
    info->bytesInUse = static_cast<int32_t>(std::min<int64_t>(inUse, INT32_MAX));
    return 0;
}

int32_t KPLKeyFile::SetCacheEnable(uint8_t on)
{
    if (!fDescriptor.IsOpen())
        return kBadState;
    fCacheEnabled = on;
    return 0;
}

std::list<KPLKeyCache>::iterator KPLKeyFile::FindCache(int32_t type, int16_t id)
{
    return std::find_if(fCache.begin(), fCache.end(),
                        [&](const KPLKeyCache &node) { return node.type == type && node.id == id; });
}

void KPLKeyFile::AddToCache(int32_t type, int16_t id, const uint8_t *data, int32_t size)
{
    try {
        fCache.push_front(KPLKeyCache{type, id, std::vector<uint8_t>(data, data + size)});
    } catch (const std::bad_alloc &) {
        // The cache is only a shortcut; the record is still in the file.
    }
}

void KPLKeyFile::MoveToFront(std::list<KPLKeyCache>::iterator node)
{
    fCache.splice(fCache.begin(), fCache, node);
}

void KPLKeyFile::DeleteCache(int32_t type, int16_t id)
{
    const auto node = FindCache(type, id);
    if (node != fCache.end())
        fCache.erase(node);
}
