/*
 * Tests KPLKeyFile, a store that keeps typed, numbered records in one file, by its exact bytes on
 * disk as well as by its return codes. A typical test opens a store inside a TempDir, writes
 * records under a type and a signed 16-bit id, then compares FileBytes with an Image built field
 * by field. Image and Slot restate the layout apart from the store: a 12-byte big-endian header,
 * 16-byte table entries, then record slots. Cases that lower a process limit or need a second
 * owner run in a forked child through CodesFromChild, which brings results back as integers.
 */
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glib.h>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "KillAtWrite.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The array reference of length 5 accepts just four characters and the terminator, so a code of
// the wrong length does not compile. The result is signed because the store orders types as signed
// numbers.
constexpr int32_t Type(const char (&s)[5])
{
    return static_cast<int32_t>(KPLTypeCode(s));
}

// Capitals precede small letters in ASCII and the first character is the high byte, so in the
// table these sort as Wins, data, pref, save, undh. Expected images below depend on that order.
const int32_t kPref = Type("pref");
const int32_t kSave = Type("save");
const int32_t kWins = Type("Wins");
const int32_t kUndh = Type("undh");
const int32_t kData = Type("data");

// A path that cannot be opened gives an empty vector, since the iterator of a failed stream equals
// the end iterator at once. An absent and an empty file therefore look alike here.
Bytes FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so nothing of a longer earlier file remains behind the new bytes. The stream is
// closed on return, which means the content is in the file before a test opens a store on it.
void PutFile(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Distinct, recognisable record contents.
Bytes Record(int size, uint8_t seed)
{
    Bytes r(static_cast<size_t>(size));
    // The cast keeps the low 8 bits: Record(3, 10) is 11, 18, 25. As 7 is odd, the pattern repeats
    // only after 256 bytes, so a record shifted by a few bytes does not compare equal.
    for (int i = 0; i < size; ++i)
        r[static_cast<size_t>(i)] = static_cast<uint8_t>(seed + 7 * i + 1);
    return r;
}

// Room a record takes in the file: its size rounded up to a multiple of 4, but at least 16. For 17
// the sum is (17 + 3) / 4 * 4 = 20, while 5 would round to 8 and takes 16 instead.
int Slot(int size)
{
    return size <= 15 ? 16 : (size + 3) / 4 * 4;
}

// Expected file images, written field by field.
class Image {
public:
    // Appends the low 16 bits, high byte first, so -1 is written as FF FF. Returns the image
    // itself so that fields can be chained in file order.
    Image &S16(int v)
    {
        const size_t at = b_.size();
        // The old size is saved before the resize and data() is fetched again after it, because
        // growing the vector may move its storage.
        b_.resize(at + 2);
        PutBE16(b_.data() + at, static_cast<uint16_t>(v));
        return *this;
    }
    // The 64-bit parameter takes both signed offsets and unsigned values without a narrowing
    // warning at the call; just the low 32 bits are stored, so -140 becomes FFFFFF74.
    Image &S32(int64_t v)
    {
        const size_t at = b_.size();
        b_.resize(at + 4);
        PutBE32(b_.data() + at, static_cast<uint32_t>(v));
        return *this;
    }
    // Twelve bytes: version, entry count, end of table and a zero pad. With 16 bytes an entry, a
    // table for eight keys ends at 12 + 8 * 16 = 140, the figure seen in most images below.
    Image &Header(int version, int count, int tableEnd) { return S16(version).S32(count).S32(tableEnd).S16(0); }
    // The old header has no pad and is 10 bytes long, so its entries start 2 bytes earlier.
    // Converting a file therefore pushes the table end up by 2.
    Image &HeaderV0(int count, int tableEnd) { return S16(0).S32(count).S32(tableEnd); }
    // Sixteen bytes: offset, size, type, id and a pad. The size is the record's own length, not
    // that of its rounded slot, and the offset counts from the start of the file.
    Image &Entry(int offset, int size, int32_t type, int id)
    {
        return S32(offset).S32(size).S32(type).S16(id).S16(0);
    }
    Image &Raw(const Bytes &bytes)
    {
        b_.insert(b_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Copies the half-open range from..to, so Raw(saved, 16, 40) adds 24 bytes. Used where part of
    // an older layout shows through behind newer data.
    Image &Raw(const Bytes &bytes, size_t from, size_t to)
    {
        b_.insert(b_.end(), bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
        return *this;
    }
    Image &Zeros(size_t n)
    {
        b_.insert(b_.end(), n, 0);
        return *this;
    }
    // The image must not already be longer than `end`, as the unsigned difference would wrap to a
    // huge count.
    Image &ZerosTo(size_t end) { return Zeros(end - b_.size()); }
    // Pads the record with zeros up to its slot: 17 bytes get 3 zeros, 4 bytes get 12. Slots
    // follow one another without a gap, so consecutive calls lay out consecutive records.
    Image &SlotOf(const Bytes &record) { return Raw(record).Zeros(static_cast<size_t>(Slot(static_cast<int>(record.size())) - static_cast<int>(record.size()))); }
    size_t Size() const { return b_.size(); }
    const Bytes &bytes() const { return b_; }

private:
    Bytes b_;
};

// Collects GLib log messages while it lives. GLib keeps its address, so the object must stay in
// place, and one instance at a time is the rule: the destructor puts back GLib's stock handler,
// not the one found at construction.
class LogCapture {
public:
    LogCapture() { g_log_set_default_handler(&LogCapture::Handler, this); }
    ~LogCapture() { g_log_set_default_handler(g_log_default_handler, nullptr); }
    bool Has(const std::string &text) const
    {
        for (const auto &line : lines_)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // Joins the lines for a failure message, with a bar after each to show where one ends.
    std::string All() const
    {
        std::string all;
        for (const auto &line : lines_)
            all += line + "|";
        return all;
    }

private:
    // Static because GLib calls a plain function pointer; the object comes back through the user
    // data pointer given in the constructor. The text is copied into a string, as GLib owns the
    // message.
    static void Handler(const gchar *, GLogLevelFlags, const gchar *message, gpointer self)
    {
        static_cast<LogCapture *>(self)->lines_.emplace_back(message);
    }
    std::vector<std::string> lines_;
};

// Returns the bytes so that a read and its comparison fit in one expression. A failed read shows
// up as a mismatch with the expected record; pass `status` to learn the code itself.
Bytes ReadWhole(KPLKeyFile &store, int32_t type, int16_t id, int32_t *status = nullptr)
{
    Bytes out;
    const int32_t result = store.ReadAlloc(type, id, out);
    if (status)
        *status = result;
    return out;
}

// Runs `body` in a forked process and hands back the codes it reports.
std::vector<int32_t> CodesFromChild(const std::function<std::vector<int32_t>()> &body)
{
    // The pipe carries the codes from child to parent. A gtest failure raised inside the child
    // would stay in the child's copy of memory, so the body must return what it sees and leave the
    // checking to the caller.
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The stores local to the body are destroyed before this returns, so they are closed by
        // the time the codes are sent. Stores of the parent are left alone, because _exit runs no
        // destructors and no gtest teardown.
        const std::vector<int32_t> codes = body();
        const auto bytes = static_cast<ssize_t>(codes.size() * sizeof(int32_t));
        // A short write counts as failure and turns into exit status 1, which the parent reports.
        const bool sent = ::write(fds[1], codes.data(), static_cast<size_t>(bytes)) == bytes;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    std::vector<int32_t> codes;
    int32_t code;
    // Ends at end of file, which comes once each write end is closed. That is why the parent
    // closes its own copy first; otherwise this would wait for ever.
    while (::read(fds[0], &code, sizeof code) == sizeof code)
        codes.push_back(code);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that crashed or was killed by a signal fails the test even when its codes had
    // already arrived.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return codes;
}

// Makes writes past `bytes` fail with EFBIG instead of killing the process.
void LimitFileSize(rlim_t bytes)
{
    // The default action of SIGXFSZ ends the process; with the signal ignored, the write call
    // returns an error that the store can turn into a code.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit is lowered together with the soft one, and an ordinary process cannot raise
    // it again. Call this in a child only, and with falling values when calling it twice.
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Counts the entries of /proc/self/fd, which includes the descriptor opened for the listing
// itself. The extra one is there at each call, so compare two counts and do not read one as an
// exact number.
size_t OpenDescriptors()
{
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

} // namespace

// The table is reserved at creation for the capacity asked for, with eight entries as the minimum.
// Capacities -5, 0 and 8 give 12 + 8 * 16 = 140, 9 gives 156 and 20 gives 332.
TEST(KeyFile, NewStoreIsHeaderAndZeroedTable)
{
    struct Case {
        int32_t capacity;
        int tableEnd;
    };
    for (const Case c : {Case{0, 140}, Case{-5, 140}, Case{8, 140}, Case{9, 156}, Case{20, 332}}) {
        TempDir dir;
        const std::string path = dir / "store";
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), 1, 129, c.capacity), 0) << c.capacity;
        // Read while the store is still open: the header and the zeroed table must have reached
        // the file when Open returns, not at Close.
        EXPECT_EQ(FileBytes(path), Image().Header(-1, 0, c.tableEnd).ZerosTo(c.tableEnd).bytes()) << c.capacity;
        EXPECT_TRUE(store.IsWritable());
        store.Close();
        EXPECT_EQ((fs::status(path).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    }
}

// The flag value 2 forbids creation with either value of the low bit, read-only or read-write. The
// same object is tried twice, so a failed Open must leave it ready for another.
TEST(KeyFile, OpenWithoutCreateLeavesMissingPathMissing)
{
    TempDir dir;
    const std::string path = dir / "absent";
    KPLKeyFile store;
    for (int16_t flags : {2, 3})
        EXPECT_EQ(store.Open(path.c_str(), flags, 130, 0), KPLKeyFile::kOpenFailed);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(store.IsOpen());
}

// Sizes on both sides of each rounding step. The slot column is spelled out instead of calling
// Slot, so the rule is checked against plain numbers.
TEST(KeyFile, RecordsTakeRoundedSlots)
{
    struct Case {
        int size;
        int slot;
    };
    for (const Case c : {Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 20}, Case{19, 20}, Case{20, 20},
                         Case{21, 24}}) {
        TempDir dir;
        const std::string path = dir / "store";
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
        const Bytes rec = Record(c.size, 3);
        ASSERT_EQ(store.Write(kPref, 0, c.size, rec.data()), 0);
        Image expected;
        // A 17-byte record keeps 17 in its entry, is followed by 3 zero bytes and makes the file
        // 140 + 20 = 160 bytes long.
        expected.Header(-1, 1, 140).Entry(140, c.size, kPref, 0).ZerosTo(140).Raw(rec).Zeros(size_t(c.slot - c.size));
        EXPECT_EQ(FileBytes(path), expected.bytes()) << c.size;
        int32_t size = 0;
        EXPECT_EQ(store.GetSize(kPref, 0, &size), 0);
        EXPECT_EQ(size, c.size);
        Bytes back(static_cast<size_t>(c.size));
        EXPECT_EQ(store.Read(kPref, 0, back.data()), 0);
        EXPECT_EQ(back, rec);
    }
}

// The size stands in the table entry, apart from the record's bytes, so overwriting a record with
// another length would leave a moment when the two disagree. Going from 17 to 18 bytes is
// therefore appended although both fit the same 20-byte slot. A same-size record of more than a
// page is appended too.
TEST(KeyFile, OnlyRewritesOfTheSameSizeWithinAPageStayInPlace)
{
    using Expected = std::function<Image(const Bytes &first, const Bytes &second)>;
    struct Case {
        const char *name;
        int firstSize, newSize;
        int32_t status;
        // Builds the expected image from the old and the new content, as an appended rewrite
        // leaves the old slot's bytes readable in the file.
        Expected expected;
    };
    // Shared by the refused sizes: a call that fails its size check must not alter a byte.
    const Expected unchanged = [](const Bytes &a, const Bytes &) {
        return Image().Header(-1, 1, 140).Entry(140, 17, kPref, 0).ZerosTo(140).SlotOf(a);
    };
    // The first slot starts at 140. After a 17-byte record the next free offset is 140 + 20 = 160;
    // after 5000 bytes, already a multiple of 4, it is 5140.
    const Case cases[] = {
        {"grows within its slot: appended", 17, 18, 0,
         [](const Bytes &a, const Bytes &b) {
             return Image().Header(-1, 1, 140).Entry(160, 18, kPref, 0).ZerosTo(140).SlotOf(a).SlotOf(b);
         }},
        {"same size: in place", 17, 17, 0,
         [](const Bytes &, const Bytes &b) {
             return Image().Header(-1, 1, 140).Entry(140, 17, kPref, 0).ZerosTo(140).SlotOf(b);
         }},
        {"shrinks: appended", 17, 3, 0,
         [](const Bytes &a, const Bytes &b) {
             return Image().Header(-1, 1, 140).Entry(160, 3, kPref, 0).ZerosTo(140).SlotOf(a).SlotOf(b);
         }},
        {"same size over more than a page: appended", 5000, 5000, 0,
         [](const Bytes &a, const Bytes &b) {
             return Image().Header(-1, 1, 140).Entry(5140, 5000, kPref, 0).ZerosTo(140).SlotOf(a).SlotOf(b);
         }},
        {"size 0 refused", 17, 0, KPLKeyFile::kBadSize, unchanged},
        {"negative size refused", 17, -4, KPLKeyFile::kBadSize, unchanged},
    };
    for (const Case &c : cases) {
        TempDir dir;
        const std::string path = dir / "store";
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
        const Bytes first = Record(c.firstSize, 10);
        ASSERT_EQ(store.Write(kPref, 0, c.firstSize, first.data()), 0);
        // Record cannot build 0 or -4 bytes, so a refused size gets one real byte. The pointer is
        // then valid and the size alone is the cause of the refusal.
        const Bytes second = Record(std::max(c.newSize, 1), 90);
        EXPECT_EQ(store.Write(kPref, 0, c.newSize, second.data()), c.status) << c.name;
        EXPECT_EQ(FileBytes(path), c.expected(first, second).bytes()) << c.name;
        EXPECT_EQ(ReadWhole(store, kPref, 0), c.status == 0 ? second : first) << c.name;
    }
}

// A record that cannot change where it stands takes the smallest dead space
// that holds it, else the room after the last live slot: rewritten again and
// again it takes turns between slots, and the file stops growing.
TEST(KeyFile, RewritesTakeDeadSpaceSoTheFileStopsGrowing)
{
    struct Step {
        int16_t id;
        int size;
        int offset; // where its slot goes
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        int fileSize;
    };
    // In the second case 5008 bytes do not fit the 5000 left at 140 and go to 10144; by then
    // 140..10144 is dead as one stretch of 10004 bytes, so 5012 fits at 140. In the third, moving
    // record 0 to 240..344 leaves gaps of 100 bytes at 140 and 96 at 344, and the 96-byte record
    // takes the tighter one. In the last, record 0 goes to 5240, behind the last live slot, and
    // the file keeps its 10240 bytes because the dead tail is written over and not cut off.
    const Case cases[] = {
        {"same size over a page",
         {{0, 5000, 140}, {0, 5000, 5140}, {0, 5000, 140}, {0, 5000, 5140}, {0, 5000, 140}},
         10140},
        {"grows until it fits the room it left",
         {{0, 5000, 140}, {0, 5004, 5140}, {0, 5008, 10144}, {0, 5012, 140}},
         15152},
        {"the smallest room that holds it",
         {{0, 100, 140}, {1, 200, 240}, {2, 100, 440}, {1, 204, 540}, {0, 104, 240}, {2, 96, 344}},
         744},
        {"the room after the last record",
         {{0, 100, 140}, {1, 5000, 240}, {1, 5000, 5240}, {1, 5000, 240}, {0, 104, 5240}},
         10240},
    };
    for (const Case &c : cases) {
        TempDir dir;
        const std::string path = dir / "store";
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
        std::map<int16_t, Bytes> latest;
        uint8_t seed = 0;
        for (const Step &step : c.steps) {
            const Bytes record = Record(step.size, ++seed);
            ASSERT_EQ(store.Write(kData, step.id, step.size, record.data()), 0) << c.name;
            latest[step.id] = record;
            const Bytes file = FileBytes(path);
            // Checked with ASSERT because std::equal below reads that many bytes from the vector
            // and does not test its end.
            ASSERT_GE(file.size(), static_cast<size_t>(step.offset + step.size)) << c.name;
            EXPECT_TRUE(std::equal(record.begin(), record.end(), file.begin() + step.offset))
                << c.name << ": record " << step.id << " of " << step.size << " bytes not at " << step.offset;
            // The other records are read again after each step: one placed over a slot still in
            // use would damage a neighbour, not itself.
            for (const auto &[id, bytes] : latest)
                EXPECT_EQ(ReadWhole(store, kData, id), bytes) << c.name << ": record " << id;
        }
        EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(c.fileSize)) << c.name;
    }
}

// The minimum table holds eight entries and the ninth needs 12 + 9 * 16 = 156 bytes, but the first
// record's slot starts at 140. Widening thus has to move a live record first and then point its
// entry at the new place.
TEST(KeyFile, NinthKeyMovesLowestRecordAndWidensTable)
{
    TempDir dir;
    const std::string path = dir / "store";
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
    const Bytes saved = Record(40, 50);
    ASSERT_EQ(store.Write(kSave, 5, 40, saved.data()), 0); // 140..180
    std::vector<Bytes> prefs;
    for (int16_t id = 0; id < 7; ++id) {
        prefs.push_back(Record(1, static_cast<uint8_t>(id)));
        ASSERT_EQ(store.Write(kPref, id, 1, prefs.back().data()), 0); // 180 + 16 id
    }
    // Eight keys now fill the table up to 140, and the file ends at 180 + 7 * 16 = 292, where the
    // moved record will go.
    ASSERT_EQ(FileBytes(path).size(), 292u);
    const Bytes wins = Record(5, 200);
    // The 40-byte save record moves to 292..332, then the new record is appended at 332. The table
    // end becomes 180, the start of the lowest slot that stayed.
    ASSERT_EQ(store.Write(kWins, 0, 5, wins.data()), 0);

    // The save record moved to the end; the table now reaches the first pref
    // record, and beyond the live entries it holds the moved slot's old bytes.
    Image expected;
    expected.Header(-1, 9, 180).Entry(332, 5, kWins, 0);
    for (int id = 0; id < 7; ++id)
        expected.Entry(180 + 16 * id, 1, kPref, id);
    // Nine entries end at 156. The old slot began at 140, so its bytes 16 to 40 still show at
    // 156..180; an entry count of 9 keeps them from being read as entries.
    expected.Entry(292, 40, kSave, 5).Raw(saved, 16, 40);
    for (const Bytes &p : prefs)
        expected.SlotOf(p);
    expected.SlotOf(saved).SlotOf(wins);
    EXPECT_EQ(FileBytes(path), expected.bytes());

    // Reopened read-only so that the records are found through the table in the file, not through
    // what the first session held in memory.
    store.Close();
    ASSERT_EQ(store.Open(path.c_str(), 0, 129, 0), 0);
    EXPECT_EQ(ReadWhole(store, kSave, 5), saved);
    EXPECT_EQ(ReadWhole(store, kWins, 0), wins);
    for (int16_t id = 0; id < 7; ++id)
        EXPECT_EQ(ReadWhole(store, kPref, id), prefs[static_cast<size_t>(id)]);
}

TEST(KeyFile, DeleteDropsEntryAndLeavesSlot)
{
    TempDir dir;
    const std::string path = dir / "store";
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
    std::vector<Bytes> recs;
    for (int16_t id = 1; id <= 3; ++id) {
        recs.push_back(Record(4, static_cast<uint8_t>(id * 10)));
        ASSERT_EQ(store.Write(kPref, id, 4, recs.back().data()), 0);
    }
    ASSERT_EQ(store.Delete(kPref, 2), 0);
    Image expected;
    // The entry of id 3 moves down over that of id 2, and its old copy stays in the third place.
    // With a count of 2 that copy is not part of the table, so it does not count as a key used
    // twice. The slot at 156 keeps its bytes.
    expected.Header(-1, 2, 140).Entry(140, 4, kPref, 1).Entry(172, 4, kPref, 3).Entry(172, 4, kPref, 3).ZerosTo(140);
    for (const Bytes &r : recs)
        expected.SlotOf(r);
    EXPECT_EQ(FileBytes(path), expected.bytes());

    // The stale copy and the leftover bytes must not be found: for lookups the key is gone at
    // once, before any reopening.
    EXPECT_EQ(store.Delete(kPref, 2), KPLKeyFile::kNotFound);
    EXPECT_EQ(store.Exists(kPref, 2), KPLKeyFile::kNotFound);
    store.Close();
    ASSERT_EQ(store.Open(path.c_str(), 0, 129, 0), 0);
    int32_t count = 0;
    EXPECT_EQ(store.Count(kPref, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ReadWhole(store, kPref, 3), recs[2]);
}

TEST(KeyFile, CompressPacksRecordsInKeyOrder)
{
    // Dead space from a grown and a deleted record; fewer than 8 records, so
    // the table keeps its 140-byte minimum (and the stale entry behind it).
    {
        TempDir dir;
        const std::string path = dir / "store";
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
        // The slots are 140..160 for the first record, 160..176 for the second and 176..208 for
        // the grown one. After Compress a single 32-byte slot remains and the file shrinks to 172
        // bytes.
        const Bytes a = Record(17, 1), b = Record(4, 2), grown = Record(30, 3);
        ASSERT_EQ(store.Write(kPref, 0, 17, a.data()), 0);
        ASSERT_EQ(store.Write(kPref, 1, 4, b.data()), 0);
        ASSERT_EQ(store.Write(kPref, 0, 30, grown.data()), 0);
        ASSERT_EQ(store.Delete(kPref, 1), 0);
        ASSERT_EQ(store.Compress(), 0);
        EXPECT_EQ(FileBytes(path),
                  Image().Header(-1, 1, 140).Entry(140, 30, kPref, 0).Entry(160, 4, kPref, 1).ZerosTo(140).SlotOf(grown).bytes());
        EXPECT_EQ(ReadWhole(store, kPref, 0), grown);
    }
    // Ten records written in reverse key order, some rewritten larger.
    {
        TempDir dir;
        const std::string path = dir / "store";
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
        std::vector<Bytes> recs(10);
        // Written from 9 down to 0, so file order is the reverse of key order and packing has to
        // rearrange the records. Sizes run from 3 to 48 in steps of 5, which covers both the
        // 16-byte minimum and the rounding to 4.
        for (int16_t id = 9; id >= 0; --id) {
            recs[static_cast<size_t>(id)] = Record(3 + 5 * id, static_cast<uint8_t>(id));
            ASSERT_EQ(store.Write(kData, id, 3 + 5 * id, recs[static_cast<size_t>(id)].data()), 0);
        }
        // Both grow, to 62 and 67 bytes, and so leave their first slots dead between live ones.
        for (int16_t id : {2, 7}) {
            recs[static_cast<size_t>(id)] = Record(60 + id, static_cast<uint8_t>(100 + id));
            ASSERT_EQ(store.Write(kData, id, 60 + id, recs[static_cast<size_t>(id)].data()), 0);
        }
        ASSERT_EQ(store.Compress(), 0);
        Image expected;
        expected.Header(-1, 10, 172);
        int offset = 172;
        for (const Bytes &r : recs) {
            // The id is the position in the vector, taken from the element's address; the loop
            // must bind by reference, since a copy has an unrelated address.
            expected.Entry(offset, static_cast<int>(r.size()), kData, static_cast<int>(&r - recs.data()));
            offset += Slot(static_cast<int>(r.size()));
        }
        for (const Bytes &r : recs)
            expected.SlotOf(r);
        EXPECT_EQ(FileBytes(path), expected.bytes());
        KPLKeyInfo info;
        ASSERT_EQ(store.GetInfo(&info), 0);
        EXPECT_EQ(info.types, 1);
        EXPECT_EQ(info.records, 10);
        // Ten entries end at 172 and the slots add up to 364 bytes, which gives 536. File size and
        // bytes in use agree because packing leaves no dead space and no spare table room.
        EXPECT_EQ(info.fileSize, offset);
        EXPECT_EQ(info.bytesInUse, offset);
    }
}

TEST(KeyFile, CompressKeepsRecordsWhenTableGrowsPastOldEnd)
{
    // A converted old-format file smaller than the 140-byte minimum table.
    TempDir dir;
    const std::string path = dir / "store";
    const Bytes rec = Record(16, 77), other = Record(20, 5);
    // The file is 42 + 16 + 20 = 78 bytes long, yet the packed records belong at 140 and 156. Both
    // targets lie beyond the old end, so Compress has to extend the file without losing the source
    // bytes.
    PutFile(path, Image().HeaderV0(2, 42).Entry(42, 16, kPref, 0).Entry(58, 20, kPref, 1).Raw(rec).Raw(other).bytes());
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
    ASSERT_EQ(store.Compress(), 0);
    EXPECT_EQ(FileBytes(path), Image().Header(-1, 2, 140).Entry(140, 16, kPref, 0).Entry(156, 20, kPref, 1).ZerosTo(140).SlotOf(rec).SlotOf(other).bytes());
    EXPECT_EQ(ReadWhole(store, kPref, 0), rec);
    EXPECT_EQ(ReadWhole(store, kPref, 1), other);
}

TEST(KeyFile, OldFormatIsConverted)
{
    // Records stored unrounded: a short one under the new table, one whose
    // rounded slot would run into its neighbour, one that fits exactly, one
    // that ends the file exactly. Entries are out of key order on disk.
    const Bytes r1 = Record(5, 1), r2 = Record(18, 2), r3 = Record(20, 3), r4 = Record(16, 4);
    // The new table ends at 76. The record at 74 would be partly covered by it, and the one at 79
    // would need a slot up to 99 while its neighbour starts at 97, so both have to move. The other
    // two end at 117 and 133 with rounded sizes and can stay.
    const Bytes old = Image()
                          .HeaderV0(4, 74)
                          .Entry(74, 5, kPref, 0)
                          .Entry(79, 18, kSave, 1)
                          .Entry(97, 20, kUndh, 2)
                          .Entry(117, 16, kWins, 3)
                          .Raw(r1).Raw(r2).Raw(r3).Raw(r4)
                          .bytes();
    ASSERT_EQ(old.size(), 133u);
    const Bytes tiny = Record(1, 9);

    struct Case {
        const char *name;
        Bytes before;
        int16_t flags;
        Bytes after;
        std::vector<std::pair<int32_t, Bytes>> records; // id = index
    };
    // The moved records go to the old end of file: 133 with a 16-byte slot, then 149 with a
    // 20-byte one. Conversion keeps the entries in the order they had on disk and leaves old bytes
    // 76..133 as they were. In the last case the file is 27 bytes long and the new table ends at
    // 28, so the file must first grow by a byte before the record can go behind it.
    const Case cases[] = {
        {"read-write: moved records and a version 1 table", old, 1,
         Image()
             .Header(-1, 4, 76)
             .Entry(133, 5, kPref, 0)
             .Entry(149, 18, kSave, 1)
             .Entry(97, 20, kUndh, 2)
             .Entry(117, 16, kWins, 3)
             .Raw(old, 76, 133)
             .SlotOf(r1)
             .SlotOf(r2)
             .bytes(),
         {{kPref, r1}, {kSave, r2}, {kUndh, r3}, {kWins, r4}}},
        {"read-only: file untouched", old, 0, old, {{kPref, r1}, {kSave, r2}, {kUndh, r3}, {kWins, r4}}},
        {"file shorter than the new table: zero-filled first",
         Image().HeaderV0(1, 26).Entry(26, 1, kPref, 0).Raw(tiny).bytes(), 1,
         Image().Header(-1, 1, 28).Entry(28, 1, kPref, 0).SlotOf(tiny).bytes(), {{kPref, tiny}}},
    };
    for (const Case &c : cases) {
        TempDir dir;
        const std::string path = dir / "store";
        PutFile(path, c.before);
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), c.flags, 129, 0), 0) << c.name;
        EXPECT_EQ(FileBytes(path), c.after) << c.name;
        // Runs for the read-only case too: the old layout can be read without converting the file.
        for (size_t id = 0; id < c.records.size(); ++id)
            EXPECT_EQ(ReadWhole(store, c.records[id].first, static_cast<int16_t>(id)), c.records[id].second) << c.name;
        int32_t types = 0;
        EXPECT_EQ(store.CountTypes(&types), 0);
        // Each record in these cases has a type of its own, so the number of types equals the
        // number of records.
        EXPECT_EQ(types, static_cast<int32_t>(c.records.size()));
    }
}

TEST(KeyFile, ConvertedStoreTakesRewritesAndNewKeys)
{
    // The 18-byte record is moved, so rewriting it in place cannot reach the
    // record that followed it.
    TempDir dir;
    // The old table ends at 58 and the new one at 60. That covers the start of the first record,
    // and the rounded slot of the second, 62..82, would reach into the third at 80; only the third
    // keeps its place.
    const std::string path = dir / "store";
    const Bytes small = Record(4, 9), a = Record(18, 1), b = Record(20, 2);
    PutFile(path, Image()
                      .HeaderV0(3, 58)
                      .Entry(58, 4, kUndh, 0)
                      .Entry(62, 18, kPref, 0)
                      .Entry(80, 20, kPref, 1)
                      .Raw(small).Raw(a).Raw(b)
                      .bytes());
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
    const Bytes a2 = Record(17, 30);
    ASSERT_EQ(store.Write(kPref, 0, 17, a2.data()), 0);
    const Bytes c = Record(2, 40);
    ASSERT_EQ(store.Write(kSave, 0, 2, c.data()), 0); // needs a wider table
    // Closed and reopened read-only, so the reads below test what the conversion and both writes
    // left on disk.
    store.Close();
    ASSERT_EQ(store.Open(path.c_str(), 0, 129, 0), 0);
    EXPECT_EQ(ReadWhole(store, kPref, 0), a2);
    EXPECT_EQ(ReadWhole(store, kPref, 1), b);
    EXPECT_EQ(ReadWhole(store, kSave, 0), c);
    EXPECT_EQ(ReadWhole(store, kUndh, 0), small);

    // An empty old-format table has no record to move out of the way.
    const std::string empty = dir / "empty";
    // The two stray bytes stand where the longer header gets its pad and must come out as zero.
    // The converted file is a bare 12-byte header, and the first write then has to make the
    // 140-byte minimum table.
    PutFile(empty, Image().HeaderV0(0, 10).S16(0xABCD).bytes());
    KPLKeyFile second;
    ASSERT_EQ(second.Open(empty.c_str(), 1, 129, 0), 0);
    EXPECT_EQ(FileBytes(empty), Image().Header(-1, 0, 12).bytes());
    ASSERT_EQ(second.Write(kPref, 0, 2, c.data()), 0);
    EXPECT_EQ(FileBytes(empty), Image().Header(-1, 1, 140).Entry(140, 2, kPref, 0).ZerosTo(140).SlotOf(c).bytes());
}

// Both halves of a key compare as signed numbers: a type with its top bit set comes before type 0,
// and id -1 before id 0. One store serves the whole test, so the later parts must leave its keys
// as they found them.
TEST(KeyFile, QueriesFollowSignedKeyOrder)
{
    TempDir dir;
    const std::string path = dir / "store";
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
    const int32_t high = static_cast<int32_t>(0xC1C2C3C4u); // sorts before every ASCII type
    const Bytes one = Record(1, 0);
    const std::vector<std::pair<int32_t, int16_t>> keys = {{kPref, 5}, {kPref, 0}, {high, 3}, {kPref, -1},
                                                           {kPref, 1}, {0, 9},     {kSave, 2}};
    for (const auto &[type, id] : keys)
        ASSERT_EQ(store.Write(type, id, 1, one.data()), 0);

    int32_t types = 0;
    EXPECT_EQ(store.CountTypes(&types), 0);
    EXPECT_EQ(types, 3); // type 0 is not counted
    // Type 0 would stand between the first two, but the list skips it just as the count does.
    const int32_t typeOrder[] = {high, kPref, kSave};
    for (int32_t i = 0; i < 3; ++i) {
        int32_t type = 0;
        EXPECT_EQ(store.GetType(i, &type), 0);
        EXPECT_EQ(type, typeOrder[i]);
    }
    int32_t type = 0;
    EXPECT_EQ(store.GetType(3, &type), KPLKeyFile::kNotFound);

    struct Case {
        int32_t type;
        int32_t count;
        std::vector<int16_t> ids;
    };
    // Count answers 0 with a success code for a type that has no records, and it does count the
    // records of type 0, unlike CountTypes.
    for (const Case &c : {Case{kPref, 4, {-1, 0, 1, 5}}, Case{high, 1, {3}}, Case{kWins, 0, {}}, Case{0, 1, {9}}}) {
        int32_t count = -1;
        EXPECT_EQ(store.Count(c.type, &count), 0);
        EXPECT_EQ(count, c.count);
        for (int32_t i = 0; i < c.count; ++i) {
            int16_t id = 0;
            EXPECT_EQ(store.GetID(c.type, i, &id), 0);
            EXPECT_EQ(id, c.ids[static_cast<size_t>(i)]);
        }
        int16_t id = 0;
        EXPECT_EQ(store.GetID(c.type, c.count, &id), KPLKeyFile::kNotFound);
        EXPECT_EQ(store.GetID(c.type, -1, &id), KPLKeyFile::kNotFound);
    }

    struct IndexCase {
        int32_t id;
        int32_t index;
        int32_t status;
    };
    // For an id that is not there the index is still set, to the place it would take among the ids
    // -1, 0, 1, 5: 3 for id 3, 0 for -9 and 4 for 99. The status tells the two cases apart.
    for (const IndexCase c : {IndexCase{-1, 0, 0}, IndexCase{1, 2, 0}, IndexCase{5, 3, 0}, IndexCase{3, 3, KPLKeyFile::kNotFound},
                              IndexCase{-9, 0, KPLKeyFile::kNotFound}, IndexCase{99, 4, KPLKeyFile::kNotFound}}) {
        int32_t index = -1;
        EXPECT_EQ(store.GetIndex(kPref, c.id, &index), c.status) << c.id;
        EXPECT_EQ(index, c.index) << c.id;
    }

    struct UnusedCase {
        std::vector<int16_t> ids;
        int16_t unused;
    };
    // Negative ids sort first and are never handed out: the next free id
    // counts from 0 past them (a store from elsewhere may hold some).
    for (const UnusedCase &c : {UnusedCase{{}, 0}, UnusedCase{{0, 1, 2}, 3}, UnusedCase{{0, 1, 3}, 2}, UnusedCase{{1}, 0},
                                UnusedCase{{-1, 0, 1}, 2}, UnusedCase{{-32768, -5, 0, 2}, 1}, UnusedCase{{-3}, 0}}) {
        for (int16_t id : c.ids)
            ASSERT_EQ(store.Write(kUndh, id, 1, one.data()), 0);
        // The first gap wins, not the number after the largest: 0, 1, 3 gives 2, and 1 alone gives
        // 0. The cases share one store, so each removes its ids afterwards to let the next begin
        // with none.
        int16_t unused = -1;
        EXPECT_EQ(store.GetUnusedID(kUndh, &unused), 0);
        EXPECT_EQ(unused, c.unused);
        for (int16_t id : c.ids)
            ASSERT_EQ(store.Delete(kUndh, id), 0);
    }

    // On disk the live entries stand in the same signed order.
    const Bytes file = FileBytes(path);
    std::vector<std::pair<int32_t, int16_t>> onDisk;
    // The count stands at byte 2 of the header; within an entry the type is at 8 and the id at 12.
    // Going by the count matters here, as the deletions above leave stale entries behind the live
    // ones.
    for (uint32_t i = 0; i < GetBE32(file.data() + 2); ++i) {
        const uint8_t *e = file.data() + 12 + 16 * i;
        onDisk.emplace_back(static_cast<int32_t>(GetBE32(e + 8)), static_cast<int16_t>(GetBE16(e + 12)));
    }
    const std::vector<std::pair<int32_t, int16_t>> sorted = {{high, 3}, {0, 9},   {kPref, -1}, {kPref, 0},
                                                             {kPref, 1}, {kPref, 5}, {kSave, 2}};
    EXPECT_EQ(onDisk, sorted);
}

// A table in any order must be usable after Open, since lookups rely on key order. Sorting touches
// the entries alone: the slots keep their offsets.
TEST(KeyFile, UnsortedTableIsSortedOnOpenAndWrittenBackClean)
{
    TempDir dir;
    const std::string path = dir / "store";
    const Bytes a = Record(4, 1), b = Record(4, 2), c = Record(4, 3), d = Record(2, 4);
    // Entries out of order, with stray bytes in their pad fields.
    PutFile(path, Image()
                      .Header(-1, 3, 140)
                      .S32(140).S32(4).S32(kSave).S16(0).S16(0x5A5A)
                      .S32(156).S32(4).S32(kPref).S16(7).S16(0x0101)
                      .S32(172).S32(4).S32(kPref).S16(-3).S16(0xFFFF)
                      .ZerosTo(140)
                      .SlotOf(a).SlotOf(b).SlotOf(c)
                      .bytes());
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), 1, 130, 0), 0);
    EXPECT_EQ(ReadWhole(store, kSave, 0), a);
    EXPECT_EQ(ReadWhole(store, kPref, 7), b);
    EXPECT_EQ(ReadWhole(store, kPref, -3), c);
    int16_t id = 0;
    EXPECT_EQ(store.GetID(kPref, 0, &id), 0);
    EXPECT_EQ(id, -3);
    // The new type sorts first although its bytes go last, at 188. This write rewrites the table,
    // which brings the sorted order and the zeroed pad fields to disk.
    ASSERT_EQ(store.Write(kWins, 1, 2, d.data()), 0);
    EXPECT_EQ(FileBytes(path), Image()
                                   .Header(-1, 4, 140)
                                   .Entry(188, 2, kWins, 1)
                                   .Entry(172, 4, kPref, -3)
                                   .Entry(156, 4, kPref, 7)
                                   .Entry(140, 4, kSave, 0)
                                   .ZerosTo(140)
                                   .SlotOf(a).SlotOf(b).SlotOf(c).SlotOf(d)
                                   .bytes());
}

TEST(KeyFile, ErrorCodes)
{
    TempDir dir;
    const std::string path = dir / "store";
    {
        // In a block of its own, so the writing store is destroyed before the same path is opened
        // again.
        KPLKeyFile seed;
        ASSERT_EQ(seed.Open(path.c_str(), 1, 129, 0), 0);
        const Bytes r = Record(6, 1);
        ASSERT_EQ(seed.Write(kPref, 0, 6, r.data()), 0);
    }
    const Bytes rec = Record(6, 1);
    Bytes buffer(64);
    std::vector<uint8_t> out;
    int32_t n = 0;
    int16_t id = 0;
    KPLKeyInfo info;

    // Stays unopened throughout, to show which code each call gives in that state. SetCacheEnable
    // has a code different from the others.
    KPLKeyFile closed;
    KPLKeyFile readOnly;
    ASSERT_EQ(readOnly.Open(path.c_str(), 0, 130, 0), 0);
    KPLKeyFile writable;
    ASSERT_EQ(writable.Open((dir / "other").c_str(), 1, 129, 0), 0);

    struct Case {
        const char *name;
        std::function<int32_t()> run;
        int32_t code;
    };
    // A pipe can be opened but has no file position, which brings Open past its first step and
    // makes the seek fail.
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir / "folder";
    fs::create_directory(folder);
    // The lambdas run in this order against the shared stores. The refused reopening in the other
    // mode must leave the read-only store open, because the cases after it go on using it.
    const Case cases[] = {
        {"closed Exists", [&] { return closed.Exists(kPref, 0); }, KPLKeyFile::kNotOpen},
        {"closed GetSize", [&] { return closed.GetSize(kPref, 0, &n); }, KPLKeyFile::kNotOpen},
        {"closed Read", [&] { return closed.Read(kPref, 0, buffer.data()); }, KPLKeyFile::kNotOpen},
        {"closed ReadAlloc", [&] { return closed.ReadAlloc(kPref, 0, out); }, KPLKeyFile::kNotOpen},
        {"closed Write", [&] { return closed.Write(kPref, 0, 6, rec.data()); }, KPLKeyFile::kNotOpen},
        {"closed Delete", [&] { return closed.Delete(kPref, 0); }, KPLKeyFile::kNotOpen},
        {"closed Compress", [&] { return closed.Compress(); }, KPLKeyFile::kNotOpen},
        {"closed Count", [&] { return closed.Count(kPref, &n); }, KPLKeyFile::kNotOpen},
        {"closed GetID", [&] { return closed.GetID(kPref, 0, &id); }, KPLKeyFile::kNotOpen},
        {"closed GetIndex", [&] { return closed.GetIndex(kPref, 0, &n); }, KPLKeyFile::kNotOpen},
        {"closed GetUnusedID", [&] { return closed.GetUnusedID(kPref, &id); }, KPLKeyFile::kNotOpen},
        {"closed CountTypes", [&] { return closed.CountTypes(&n); }, KPLKeyFile::kNotOpen},
        {"closed GetType", [&] { return closed.GetType(0, &n); }, KPLKeyFile::kNotOpen},
        {"closed GetInfo", [&] { return closed.GetInfo(&info); }, KPLKeyFile::kNotOpen},
        {"closed SetCacheEnable", [&] { return closed.SetCacheEnable(1); }, KPLKeyFile::kBadState},
        {"read-only Write", [&] { return readOnly.Write(kPref, 0, 6, rec.data()); }, KPLKeyFile::kReadOnly},
        {"read-only Delete", [&] { return readOnly.Delete(kPref, 0); }, KPLKeyFile::kReadOnly},
        {"read-only Compress", [&] { return readOnly.Compress(); }, KPLKeyFile::kReadOnly},
        {"reopen other mode", [&] { return readOnly.Open(path.c_str(), 1, 129, 0); }, KPLKeyFile::kModeMismatch},
        {"reopen same mode", [&] { return readOnly.Open(path.c_str(), 0, 129, 0); }, 0},
        {"missing Exists", [&] { return readOnly.Exists(kPref, 1); }, KPLKeyFile::kNotFound},
        {"missing GetSize", [&] { return readOnly.GetSize(kPref, 1, &n); }, KPLKeyFile::kNotFound},
        {"missing Read", [&] { return readOnly.Read(kPref, 1, buffer.data()); }, KPLKeyFile::kNotFound},
        {"missing ReadAlloc", [&] { return readOnly.ReadAlloc(kSave, 0, out); }, KPLKeyFile::kNotFound},
        {"missing Delete", [&] { return writable.Delete(kPref, 0); }, KPLKeyFile::kNotFound},
        {"missing GetID", [&] { return readOnly.GetID(kSave, 0, &id); }, KPLKeyFile::kNotFound},
        {"missing GetIndex", [&] { return readOnly.GetIndex(kPref, 4, &n); }, KPLKeyFile::kNotFound},
        {"missing GetType", [&] { return readOnly.GetType(1, &n); }, KPLKeyFile::kNotFound},
        {"Write size 0", [&] { return writable.Write(kPref, 0, 0, rec.data()); }, KPLKeyFile::kBadSize},
        {"create in a missing directory",
         [&] { return KPLKeyFile().Open((dir / "no/such/store").c_str(), 1, 129, 0); }, KPLKeyFile::kCreateFailed},
        {"open without create", [&] { return KPLKeyFile().Open((dir / "none").c_str(), 2, 129, 0); },
         KPLKeyFile::kOpenFailed},
        {"open a directory for writing", [&] { return KPLKeyFile().Open(folder.c_str(), 1, 129, 0); },
         KPLKeyFile::kOpenFailed},
        {"seek on a pipe", [&] { return KPLKeyFile().Open(fifo.c_str(), 1, 129, 0); }, KPLKeyFile::kSeekFailed},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.run(), c.code) << c.name;
    // Both failed ReadAlloc calls were given this vector and must not have put anything in it.
    EXPECT_TRUE(out.empty());

    // Writes past the process's file size limit fail with a code, never a signal.
    const std::string limited = dir / "limited";
    // Runs in a child because the lowered limit lasts for the rest of the process.
    const std::vector<int32_t> codes = CodesFromChild([&] {
        KPLKeyFile store;
        int32_t opened = store.Open(limited.c_str(), 1, 129, 0);
        const Bytes big = Record(40, 1);
        int32_t before = store.Write(kPref, 0, 4, big.data());
        // The first record takes 140..156, so with a limit of 170 a part of the next 40-byte slot
        // can be written before the call fails. The failed write must then cut the file back to
        // 156 bytes and leave the key unknown.
        LimitFileSize(170);
        const int32_t noError = store.WriteError();
        int32_t appended = store.Write(kPref, 1, 40, big.data()); // 156..196 crosses the limit
        int32_t exists = store.Exists(kPref, 1);
        // The part of the slot that was written is given back.
        const auto size = static_cast<int32_t>(fs::file_size(limited));
        // Lower than the 140-byte table, so neither a delete, which has to write the table, nor
        // the creation of a new store can succeed.
        LimitFileSize(100);
        int32_t deleted = store.Delete(kPref, 0); // the 140-byte table write crosses it
        int32_t created = KPLKeyFile().Open((dir / "new").c_str(), 1, 129, 0);
        return std::vector<int32_t>{opened, before, noError, appended, exists, store.WriteError(), size, deleted,
                                    created};
    });
    // In the order of the list returned above. The error number is 0 before the failed write and
    // EFBIG after it.
    EXPECT_EQ(codes, (std::vector<int32_t>{0, 0, 0, KPLKeyFile::kWriteFailed, KPLKeyFile::kNotFound, EFBIG, 156,
                                           KPLKeyFile::kWriteFailed, KPLKeyFile::kWriteFailed}));
    EXPECT_FALSE(fs::exists(dir / "new")) << "a half-created store is removed";
}

// Each image breaks one rule of the header or the table. Open must refuse it in both modes, change
// nothing in the file, keep no descriptor and leave the object usable.
TEST(KeyFile, DamagedFilesFailToOpenCleanly)
{
    const Bytes rec = Record(8, 4);
    // Takes its argument by value, so the sound image is cut in a copy.
    const auto Prefix = [](Bytes bytes, size_t n) {
        bytes.resize(n);
        return bytes;
    };
    // Rebuilt at each call, as the starting point for the cut header and as the sound store opened
    // at the end of a round.
    const auto good = [&] { return Image().Header(-1, 1, 140).Entry(140, 8, kPref, 0).ZerosTo(140).SlotOf(rec); };
    struct Case {
        const char *name;
        Bytes bytes;
    };
    // Several cases miss by little: nine entries need 156 bytes where the table has 140, and 17
    // bytes from 140 end at 157 in a file of 156. In the overflow case the sum of offset and size
    // wraps to -32 in 32 bits, so a check that added them in that width would let it pass. The
    // oversized record does lie within its file, which leaves its size as the sole ground for
    // refusal.
    const Case cases[] = {
        {"empty file", {}},
        {"header cut short", Prefix(good().bytes(), 11)},
        {"negative count", Image().Header(-1, -1, 140).ZerosTo(140).bytes()},
        {"count beyond the table", Image().Header(-1, 9, 140).ZerosTo(140).bytes()},
        {"table end inside the header", Image().Header(-1, 0, 11).ZerosTo(140).bytes()},
        {"negative table end", Image().Header(-1, 0, -140).ZerosTo(140).bytes()},
        {"table end past the file", Image().Header(-1, 1, 200).Entry(140, 8, kPref, 0).ZerosTo(140).SlotOf(rec).bytes()},
        {"record inside the table", Image().Header(-1, 1, 140).Entry(40, 8, kPref, 0).ZerosTo(140).SlotOf(rec).bytes()},
        {"negative offset", Image().Header(-1, 1, 140).Entry(-16, 8, kPref, 0).ZerosTo(140).SlotOf(rec).bytes()},
        {"negative size", Image().Header(-1, 1, 140).Entry(140, -8, kPref, 0).ZerosTo(140).SlotOf(rec).bytes()},
        {"record past the file", Image().Header(-1, 1, 140).Entry(140, 17, kPref, 0).ZerosTo(140).SlotOf(rec).bytes()},
        {"offset and size overflow", Image().Header(-1, 1, 140).Entry(0x7FFFFFF0, 0x7FFFFFF0, kPref, 0).ZerosTo(140).SlotOf(rec).bytes()},
        {"key twice", Image().Header(-1, 2, 140).Entry(140, 8, kPref, 0).Entry(140, 8, kPref, 0).ZerosTo(140).SlotOf(rec).bytes()},
        {"record larger than any written",
         Image().Header(-1, 1, 140).Entry(140, KPLKeyFile::kMaxRecordSize + 1, kPref, 0).ZerosTo(140)
             .Zeros(KPLKeyFile::kMaxRecordSize + 4).bytes()},
        {"old format: count beyond the table", Image().HeaderV0(2, 26).Entry(26, 8, kPref, 0).Raw(rec).bytes()},
        {"old format: record past the file", Image().HeaderV0(1, 26).Entry(26, 9, kPref, 0).Raw(rec).bytes()},
        {"old format: record inside the table", Image().HeaderV0(1, 26).Entry(10, 8, kPref, 0).Raw(rec).bytes()},
    };
    TempDir dir;
    const std::string path = dir / "store";
    // Takes in the error lines these files provoke, so that they do not fill the test output.
    LogCapture quiet;
    for (const Case &c : cases) {
        for (int16_t flags : {0, 1}) {
            // Written anew for each mode, because the previous round ends with a sound store at
            // this path.
            PutFile(path, c.bytes);
            // Counted before the store exists, so a descriptor kept by the failed Open shows up as
            // a difference.
            const size_t descriptors = OpenDescriptors();
            KPLKeyFile store;
            EXPECT_EQ(store.Open(path.c_str(), flags, 130, 0), KPLKeyFile::kReadFailed) << c.name;
            EXPECT_FALSE(store.IsOpen()) << c.name;
            EXPECT_EQ(store.Exists(kPref, 0), KPLKeyFile::kNotOpen) << c.name;
            EXPECT_EQ(OpenDescriptors(), descriptors) << c.name << ": descriptor left open";
            EXPECT_EQ(FileBytes(path), c.bytes) << c.name << ": file changed";
            // The same object opens a sound store afterwards.
            PutFile(path, good().bytes());
            EXPECT_EQ(store.Open(path.c_str(), flags, 130, 0), 0) << c.name;
            EXPECT_EQ(ReadWhole(store, kPref, 0), rec) << c.name;
        }
    }
}

// The limit must be the same on both sides: a record of just this size is written and accepted
// again by Open, while one byte more is refused before its key gets into the table.
TEST(KeyFile, TheLargestRecordIsWrittenAndReadAndNoLarger)
{
    TempDir dir;
    const std::string path = dir / "store";
    const Bytes largest = Record(KPLKeyFile::kMaxRecordSize, 3), larger = Record(KPLKeyFile::kMaxRecordSize + 1, 4);
    {
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
        EXPECT_EQ(store.Write(kData, 0, KPLKeyFile::kMaxRecordSize, largest.data()), 0);
        EXPECT_EQ(store.Write(kData, 1, KPLKeyFile::kMaxRecordSize + 1, larger.data()), KPLKeyFile::kBadSize);
        EXPECT_EQ(store.Exists(kData, 1), KPLKeyFile::kNotFound);
    }
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), 0, 129, 0), 0);
    EXPECT_EQ(ReadWhole(store, kData, 0), largest);
}

TEST(KeyFile, LogLinesShowCountsAndTypesAsText)
{
    TempDir dir;
    const std::string path = dir / "store";
    struct Case {
        const char *name;
        Bytes bytes;
        std::string line;
    };
    // In the last two cases the entry claims 99 bytes at offset 140, where the file ends, so Open
    // fails and logs the key. The type %n%s has to come out as plain text; used as a format it
    // would make the logging call look for arguments that were not passed.
    const Case cases[] = {
        {"short header", Bytes(5, 0), "myread numread error 2: 5 5\n"},
        {"type printed high byte first",
         Image().Header(-1, 1, 140).Entry(140, 99, kPref, 7).ZerosTo(140).bytes(), "('pref',7)"},
        {"type characters are not a format",
         Image().Header(-1, 1, 140).Entry(140, 99, Type("%n%s"), 7).ZerosTo(140).bytes(), "('%n%s',7)"},
    };
    for (const Case &c : cases) {
        PutFile(path, c.bytes);
        // Declared before the store and so destroyed after it: messages logged while the store
        // closes still reach a live handler.
        LogCapture log;
        KPLKeyFile store;
        EXPECT_EQ(store.Open(path.c_str(), 0, 130, 0), KPLKeyFile::kReadFailed) << c.name;
        EXPECT_TRUE(log.Has(c.line)) << c.name << ": " << log.All();
    }
}

TEST(KeyFile, SecondWriterOpensReadOnly)
{
    TempDir dir;
    const std::string path = dir / "store";
    KPLKeyFile owner;
    ASSERT_EQ(owner.Open(path.c_str(), 1, 129, 0), 0);
    const Bytes rec = Record(12, 8);
    ASSERT_EQ(owner.Write(kPref, 0, 12, rec.data()), 0);
    const Bytes before = FileBytes(path);
    LogCapture log;

    // Tried from another process first. Open succeeds and the store says it is locked elsewhere;
    // reading works while changes are refused with the read-only code. The boolean results are
    // sent as 0 or 1.
    const std::vector<int32_t> codes = CodesFromChild([&] {
        KPLKeyFile other;
        const Bytes mine = Record(30, 9);
        std::vector<uint8_t> back;
        std::vector<int32_t> c;
        c.push_back(other.Open(path.c_str(), 1, 129, 0));
        c.push_back(other.IsWritable());
        c.push_back(other.IsLockedElsewhere());
        c.push_back(other.Write(kPref, 0, 30, mine.data()));
        c.push_back(other.Write(kSave, 0, 30, mine.data()));
        c.push_back(other.Delete(kPref, 0));
        c.push_back(other.Compress());
        c.push_back(other.ReadAlloc(kPref, 0, back));
        c.push_back(back == rec);
        c.push_back(other.Open(path.c_str(), 1, 129, 0)); // the mode asked for still matches
        return c;
    });
    EXPECT_EQ(codes, (std::vector<int32_t>{0, 0, 1, KPLKeyFile::kReadOnly, KPLKeyFile::kReadOnly,
                                           KPLKeyFile::kReadOnly, KPLKeyFile::kReadOnly, 0, 1, 0}));
    EXPECT_EQ(FileBytes(path), before);

    // A second store in the same process is kept out the same way.
    KPLKeyFile sibling;
    // A lock held on behalf of the whole process would let this second store in, so the exclusion
    // has to work between two stores as well as between two processes.
    ASSERT_EQ(sibling.Open(path.c_str(), 1, 129, 0), 0);
    EXPECT_TRUE(sibling.IsLockedElsewhere());
    // Comes from the sibling store: lines logged in the child went into the child's own copy of
    // the capture.
    EXPECT_TRUE(log.Has("in use by another process; opened read-only.")) << log.All();
    EXPECT_EQ(sibling.Write(kPref, 0, 12, rec.data()), KPLKeyFile::kReadOnly);
    sibling.Close();

    // Once the owner closes, the next writer gets the file.
    owner.Close();
    // Started after owner.Close(), as the lock has to be gone before the next Open. The calls in
    // the braces run from left to right, so Open comes before the two that depend on it.
    const std::vector<int32_t> later = CodesFromChild([&] {
        KPLKeyFile next;
        const Bytes mine = Record(3, 1);
        return std::vector<int32_t>{next.Open(path.c_str(), 1, 129, 0), next.IsWritable(),
                                    next.Write(kSave, 0, 3, mine.data())};
    });
    EXPECT_EQ(later, (std::vector<int32_t>{0, 1, 0}));
}

TEST(KeyFile, CacheServesReadsAndNeverGoesStale)
{
    TempDir dir;
    const std::string path = dir / "store";
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
    // Switched on before the first write, so writing, reading, rewriting and deleting all run with
    // the cache in use.
    ASSERT_EQ(store.SetCacheEnable(1), 0);
    const Bytes a = Record(10, 1), b = Record(10, 2), c = Record(24, 3);
    ASSERT_EQ(store.Write(kPref, 0, 10, a.data()), 0);
    ASSERT_EQ(store.Write(kPref, 1, 24, c.data()), 0);
    EXPECT_EQ(ReadWhole(store, kPref, 0), a);
    EXPECT_EQ(ReadWhole(store, kPref, 1), c);
    EXPECT_EQ(ReadWhole(store, kPref, 0), a);
    // Same size, hence overwritten in place: offset and size do not change, and a cache that
    // compared those would still hand out the old bytes.
    ASSERT_EQ(store.Write(kPref, 0, 10, b.data()), 0);
    EXPECT_EQ(ReadWhole(store, kPref, 0), b);
    ASSERT_EQ(store.Delete(kPref, 1), 0);
    // Starts at -1 to show that a failed lookup sets the size to 0 and does not leave it alone.
    int32_t size = -1;
    EXPECT_EQ(store.GetSize(kPref, 1, &size), KPLKeyFile::kNotFound);
    EXPECT_EQ(size, 0);
}

// A new store goes to the head of a list shared by the stores of the process, and its destructor
// takes it out again. Without that, the third store would point at the destroyed second one.
TEST(KeyFile, StoresFormOneListNewestFirst)
{
    KPLKeyFile first;
    {
        KPLKeyFile second;
        EXPECT_EQ(second.GetNext(), &first);
    }
    KPLKeyFile third;
    EXPECT_EQ(third.GetNext(), &first);
}

TEST(KeyFile, InfoCountsDeadSpaceApart)
{
    TempDir dir;
    const std::string path = dir / "store";
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), 1, 129, 0), 0);
    const Bytes a = Record(17, 1), b = Record(30, 2);
    ASSERT_EQ(store.Write(kPref, 0, 17, a.data()), 0);
    ASSERT_EQ(store.Write(kSave, 0, 17, a.data()), 0);
    ASSERT_EQ(store.Write(kPref, 0, 30, b.data()), 0);
    KPLKeyInfo info;
    ASSERT_EQ(store.GetInfo(&info), 0);
    EXPECT_EQ(info.types, 2);
    EXPECT_EQ(info.records, 2);
    // Header and table up to 140, both 17-byte records in slots of 20, and the 30-byte rewrite in
    // a slot of 32: 212 bytes.
    EXPECT_EQ(info.fileSize, 140 + 20 + 20 + 32);
    // Two entries, the header and the two live slots make 96. The other 116 bytes are the 20-byte
    // slot given up by the rewrite and the 96 bytes of unused table room.
    EXPECT_EQ(info.bytesInUse, 2 * 16 + 12 + 20 + 32);
}

TEST(KeyFile, CreationNeverTouchesAnExistingFileAndLeavesNoTemporary)
{
    struct Case {
        const char *name;
        std::optional<Bytes> before; // none: no file yet
        int32_t open;
    };
    const Bytes garbage = Record(11, 5);
    // An existing empty file is not treated as a missing one: Open fails on it and leaves it
    // empty, just as it leaves the garbage alone.
    for (const Case &c : {Case{"missing", std::nullopt, 0}, Case{"empty", Bytes{}, KPLKeyFile::kReadFailed},
                          Case{"garbage", garbage, KPLKeyFile::kReadFailed}}) {
        TempDir dir;
        const std::string path = dir / "store";
        // A leftover of a creation killed half way, under a name a new one could pick.
        PutFile(path + ".XXXXXX", Bytes{});
        if (c.before)
            PutFile(path, *c.before);
        KPLKeyFile store;
        EXPECT_EQ(store.Open(path.c_str(), 1, 129, 0), c.open) << c.name;
        EXPECT_EQ(FileBytes(path), c.before ? *c.before : Image().Header(-1, 0, 140).ZerosTo(140).bytes()) << c.name;
        // Counts the whole directory, so a temporary file under any name would show as a third
        // entry.
        int files = 0;
        for ([[maybe_unused]] const auto &entry : fs::directory_iterator(fs::path(path).parent_path()))
            ++files;
        EXPECT_EQ(files, 2) << c.name << ": the store and the old leftover only";
    }
}

// Killed before any one of its file changes, or in the middle of a write of
// several pages, a store's owner leaves a file that is missing or opens, with
// every record as one of the versions it wrote, never an older one than at an
// earlier kill.
TEST(KeyFile, AKillAtAnyWriteLeavesAStoreThatOpens)
{
    TempDir dir;
    const std::string path = dir / "store";
    using Versions = std::vector<std::optional<Bytes>>; // the first: absent
    // The contents each record goes through, in order, starting with absent. They are the allowed
    // results after a kill, and contents of one record must differ, since the search below tells
    // versions apart by their bytes.
    std::map<int16_t, Versions> versions;
    std::vector<std::function<void(KPLKeyFile &)>> steps;
    // Records the new version and queues the step that writes it, so both lists stay in step. The
    // resize adds the initial absent entry on the first call for an id and does nothing later. The
    // bytes are captured by copy because the step runs long after this returns.
    const auto write = [&](int16_t id, Bytes bytes) {
        versions[id].resize(std::max<size_t>(versions[id].size(), 1));
        versions[id].push_back(bytes);
        steps.push_back([id, bytes](KPLKeyFile &s) { s.Write(kData, id, static_cast<int32_t>(bytes.size()), bytes.data()); });
    };
    // The mix of steps is meant to reach the different ways the file changes: widening, appending,
    // rewriting in place, packing and deleting. Return codes are ignored, as the file alone is
    // judged.
    for (int16_t id = 0; id < 10; ++id) // the ninth widens the table
        write(id, Record(20 + id, static_cast<uint8_t>(id)));
    write(0, Record(80, 100)); // grows: appended
    write(1, Record(21, 101)); // same size: in place
    steps.push_back([](KPLKeyFile &s) { s.Compress(); });
    write(2, Record(300, 102));
    steps.push_back([](KPLKeyFile &s) { s.Delete(kData, 3); });
    versions[3].push_back(std::nullopt);
    write(4, Record(9000, 104)); // several pages, new
    write(4, Record(9000, 105)); // several pages, same size
    write(4, Record(5000, 106)); // shrinks
    write(5, Record(40, 107));
    write(5, Record(40, 108)); // same size within a page
    // Ends its process if the store cannot be opened, so it must not be called directly from the
    // test.
    const auto work = [&] {
        KPLKeyFile store;
        if (store.Open(path.c_str(), 1, 129, 0) != 0)
            _exit(3);
        for (const auto &step : steps)
            step(store);
    };

    for (const killatwrite::Kill how : {killatwrite::Kill::Before, killatwrite::Kill::Torn}) {
        SCOPED_TRACE(how == killatwrite::Kill::Torn ? "writes torn after a page" : "kills before a change");
        // For each record, the index of the version seen after the latest kill. It starts at 0,
        // the absent one, and is reset for each way of killing.
        std::map<int16_t, size_t> reached;
        killatwrite::Outcome outcome = killatwrite::Outcome::Killed;
        int kills = 0;
        // Each round runs the same work from the start and kills it one change later. The first
        // round that is not killed has done the whole work and ends the loop, after its file too
        // has been checked.
        for (int nth = 1; outcome == killatwrite::Outcome::Killed; ++nth) {
            // Removing a file that is not there is no error, so this also works after a kill that
            // came before the store was created.
            fs::remove(path);
            outcome = killatwrite::RunKilledAt(nth, work, how);
            ASSERT_NE(outcome, killatwrite::Outcome::Failed) << nth;
            kills += outcome == killatwrite::Outcome::Killed ? 1 : 0;
            // No file is an allowed result while the store is still being created; there is
            // nothing to compare.
            if (!fs::exists(path))
                continue;
            KPLKeyFile store;
            ASSERT_EQ(store.Open(path.c_str(), KPLKeyFile::kOpenNoCreate, 129, 0), 0) << "killed at " << nth;
            for (auto &[id, list] : versions) {
                std::optional<Bytes> now;
                // A record that cannot be read stays absent and must match an absent version, so a
                // lost record fails unless its absence is due.
                if (Bytes bytes; store.ReadAlloc(kData, id, bytes) == 0)
                    now = bytes;
                // Searched from the version seen at the last kill: none older.
                const auto at = std::find(list.begin() + static_cast<std::ptrdiff_t>(reached[id]), list.end(), now);
                ASSERT_NE(at, list.end()) << "record " << id << " torn or gone back, killed at " << nth;
                // Later kills have done more work, so the index may only rise. Record 3 has the
                // versions absent, 23 bytes, absent: once index 1 has been seen, absence matches
                // index 2, the deletion, and no longer index 0.
                reached[id] = static_cast<size_t>(at - list.begin());
            }
        }
        // Guards against an empty success: if the kills did not take effect, the loop would end in
        // its first round with little tested.
        EXPECT_GT(kills, 30);
        // The uninterrupted last round must show the final version of each record, which proves
        // that the steps themselves did their work.
        for (auto &[id, list] : versions)
            EXPECT_EQ(reached[id], list.size() - 1) << id;
    }
}
