// The store of the real program where it meets others: a second copy started
// to delete it while the first one plays, and a home on a small disk.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <fstream>
#include <memory>

#include "StoreReader.h"
#include "TableLayout.h"
#include "Desktop.h"
#include "ProgramDriver.h"

namespace {

using namespace programdriver;

constexpr char kMessageTitle[] = "TAV Patience";
constexpr long kRoomLeft = 40 * 1024; // on a small disk: too little for a fresh store

ino_t Inode(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class StoreRoom : public SmallScreenProgramTest {
protected:
    std::unique_ptr<Program> Start(const Command &command)
    {
        auto program = std::make_unique<Program>(server->Name(), dir.Home(), dir.Data(), command);
        EXPECT_TRUE(program->WaitForWindow());
        return program;
    }
    Command Plain() const { return BuiltProgram(GetParam()); }

    // A click on the Klondike stock (bottom left), shown on the table.
    static void PlayStock(Program &program)
    {
        const TableLook before = program.Table(kSmallScreenTableHeight);
        TableLook after;
        const WindowAttributes a = program.Attributes();
        program.Xdotool(program.At(65, a.height - kSmallScreenTableHeight + 370) + " click 1");
        EXPECT_TRUE(program.WaitForTable(
            kSmallScreenTableHeight, [&](const TableLook &l) { return l.pixels != before.pixels; }, &after));
    }
    // File, New Deal with no card moved: no question, other cards.
    static void NewDeal(Program &program)
    {
        const TableLook before = program.Table(kSmallScreenTableHeight);
        TableLook after;
        program.Menu("Down Return");
        EXPECT_TRUE(program.WaitForTable(
            kSmallScreenTableHeight, [&](const TableLook &l) { return l.pixels != before.pixels && HasCards(l); }, &after));
    }
    static void Quit(Program &program)
    {
        program.Menu("Up Return");
        EXPECT_EQ(program.WaitForExit(10s), std::optional<int>(0));
    }
    // Waits for the message dialog and answers it.
    static bool Acknowledge(Program &program)
    {
        const WindowId message = program.AwaitDialog(kMessageTitle, 20s);
        if (!message)
            return false;
        program.Xdotool("key Return");
        return WaitFor([&] { return program.DialogNamed(kMessageTitle) == 0; }, 10s);
    }
};

// The second copy says that the store is in use, leaves it and writes
// nothing; the first copy's play reaches the store on disk.
TEST_P(StoreRoom, DeletePrefsInASecondCopyLeavesTheFirstCopysStore)
{
    auto first = Start(Plain());
    const std::string path = StorePath(dir.Home());
    ASSERT_FALSE(path.empty());
    const ino_t held = Inode(path);
    const Store atStart = ReadStore(path);
    ASSERT_EQ(atStart.openStatus, 0);
    const std::vector<uint8_t> *dealt = atStart.First("undh");
    ASSERT_TRUE(dealt && dealt->size() == 10);

    // The two windows lie one over the other and share a title, so the
    // second copy is only answered by its message and ended by a signal.
    Command deleting = Plain();
    deleting.args.push_back("-d");
    Program second(server->Name(), dir.Home(), dir.Data(), deleting);
    ASSERT_TRUE(Acknowledge(second)) << "no word that the store is in use";
    EXPECT_TRUE(WaitFor([&] { return !second.LayoutText().empty(); }, 20s)) << "the second copy deals";
    EXPECT_EQ(Inode(path), held) << "the store was deleted";
    second.Signal(SIGTERM);
    EXPECT_EQ(second.WaitForExit(10s), std::optional<int>(0));

    PlayStock(*first);
    PlayStock(*first);
    Quit(*first);
    EXPECT_EQ(Inode(path), held);
    const Store store = ReadStore(path);
    ASSERT_EQ(store.openStatus, 0);
    const std::vector<uint8_t> *history = store.First("undh");
    ASSERT_TRUE(history && history->size() == 10);
    EXPECT_GT((*history)[4] << 8 | (*history)[5], (*dealt)[4] << 8 | (*dealt)[5])
        << "the first copy's moves are kept";
}

// The home on a disk of its own size: a tmpfs where the test may mount one,
// else a file size limit on the program.
class SmallDisk {
public:
    SmallDisk(std::string at, int kilobytes) : at_(std::move(at)), bytes_(kilobytes * 1024L)
    {
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // The program, run under the limit when no disk could be mounted.
    Command Limited(const Command &command, long roomLeft = -1) const
    {
        if (mounted_)
            return command;
        Command limited = command;
        limited.file = "prlimit";
        limited.args = {"prlimit", "--fsize=" + std::to_string(roomLeft < 0 ? bytes_ : roomLeft), command.file};
        limited.args.insert(limited.args.end(), command.args.begin() + 1, command.args.end());
        return limited;
    }
    // Takes up the disk until `roomLeft` bytes are free.
    void Fill(long roomLeft)
    {
        struct statvfs info {};
        if (!mounted_ || ::statvfs(at_.c_str(), &info) != 0)
            return;
        const long free = static_cast<long>(info.f_bavail * info.f_frsize);
        std::ofstream filler(at_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (long n = 0; n + 4096 <= free - roomLeft; n += 4096)
            filler << block;
    }
    void Empty() { std::filesystem::remove(at_ + "/filler"); }

private:
    std::string at_;
    long bytes_;
    bool mounted_ = false;
};

// Deal after deal on a small disk: the store stops growing, so the last deal
// is there at the next start, and nothing needs telling.
TEST_P(StoreRoom, DealsOnASmallDiskKeepTheLastOne)
{
    SmallDisk disk(dir.Home(), 256);
    auto program = Start(disk.Limited(Plain()));
    for (int deal = 0; deal < 8; ++deal)
        NewDeal(*program);
    PlayStock(*program);
    EXPECT_EQ(program->OtherWindow(), 0u) << "a message came up";
    const TableLayout left = ParseLayout(program->LayoutText());
    Quit(*program);

    auto again = Start(disk.Limited(Plain()));
    TableLook shown;
    EXPECT_TRUE(again->WaitForTable(kSmallScreenTableHeight, HasCards, &shown));
    const TableLayout restored = ParseLayout(again->LayoutText());
    EXPECT_EQ(restored.seed, left.seed);
    EXPECT_EQ(restored.piles, left.piles);
    EXPECT_EQ(again->OtherWindow(), 0u) << "a message came up";
    Quit(*again);
}

// A fresh store on a disk without room for it: one message says so, play goes
// on without another, and the store that is there still opens.
TEST_P(StoreRoom, AStoreWithoutRoomIsToldOnce)
{
    SmallDisk disk(dir.Home(), 256);
    disk.Fill(kRoomLeft);
    Program program(server->Name(), dir.Home(), dir.Data(), disk.Limited(Plain(), kRoomLeft));
    ASSERT_TRUE(Acknowledge(program)) << "no word that the store cannot be written";
    ASSERT_TRUE(program.WaitForWindow());
    for (int deal = 0; deal < 3; ++deal)
        NewDeal(program);
    EXPECT_EQ(program.OtherWindow(), 0u) << "told more than once";
    Quit(program);

    disk.Empty();
    const std::string path = StorePath(dir.Home());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(ReadStore(path).openStatus, 0);
    auto again = Start(disk.Limited(Plain()));
    EXPECT_EQ(again->OtherWindow(), 0u) << "a message came up";
    Quit(*again);
}

// That message comes while the splash is up, which waits for it: under a
// window manager it must not lie beneath the splash, where the player sees
// neither its text nor its button.
TEST_P(StoreRoom, AMessageAtStartUpIsNotHiddenByTheSplash)
{
    if (!HaveOpenbox())
        GTEST_SKIP() << "needs openbox (tools/setup.sh installs it)";
    Desktop desktop(server->Name());
    ASSERT_TRUE(desktop.Ready()) << "openbox did not take the screen";
    SmallDisk disk(dir.Home(), 256);
    disk.Fill(kRoomLeft);
    Program program(server->Name(), dir.Home(), dir.Data(), disk.Limited(Plain(), kRoomLeft));
    const WindowId message = program.AwaitDialog(kMessageTitle, 20s);
    ASSERT_NE(message, 0u) << "no word that the store cannot be written";
    EXPECT_TRUE(WaitFor([&] { return program.ShownOnTop(message); }, 3s)) << "the message lies under another window";
    program.Xdotool("key Return");
    ASSERT_TRUE(program.WaitForWindow());
    Quit(program);
}

INSTANTIATE_TEST_SUITE_P(Programs, StoreRoom, ::testing::ValuesIn(Deliverables()), DeliverableName);

} // namespace
