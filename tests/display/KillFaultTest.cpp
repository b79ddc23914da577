// The real program killed with SIGKILL again and again while it saves: every
// next start must take the store as it is (no repair message, nothing set
// aside) and the statistics in it must never go back.
#include <poll.h>
#include <sys/inotify.h>

#include <array>
#include <future>

#include "StoreReader.h"
#include "ProgramDriver.h"

namespace {

using namespace programdriver;
using Clock = std::chrono::steady_clock;

// Offsets of two per-game statistics in the player record.
constexpr size_t kGamesPlayedAt = 120;
constexpr size_t kGamesEndedAt = 212;

enum class Work { NewDeal, Quit };
// What a round's delay counts from: the command sent, the first change to
// the store after it, or the first change after a pause of the program's
// writing (a new deal records the abandoned deal at once, then saves the
// new deal once it is dealt).
enum class Anchor { CommandSent, FirstChange, NextBurst };

struct Moment {
    Work work;
    Anchor anchor;
    int delayMicroseconds;
};

using enum Work;
using enum Anchor;

// Fifty kills in a fixed order, spread over the saving work of a new deal
// and of a quit (which writes every record, and compacts the store at every
// tenth save).
constexpr std::array<Moment, 50> kMoments{{
    {NewDeal, CommandSent, 0},        {NewDeal, FirstChange, 0},        {NewDeal, NextBurst, 0},
    {Quit, FirstChange, 0},           {NewDeal, NextBurst, 40},         {NewDeal, FirstChange, 30},
    {Quit, FirstChange, 300},         {NewDeal, NextBurst, 90},         {NewDeal, CommandSent, 40000},
    {NewDeal, FirstChange, 60},       {Quit, FirstChange, 800},         {NewDeal, NextBurst, 150},
    {NewDeal, NextBurst, 230},        {NewDeal, FirstChange, 100},      {Quit, FirstChange, 1500},
    {NewDeal, NextBurst, 320},        {NewDeal, FirstChange, 150},      {Quit, FirstChange, 2500},
    {NewDeal, NextBurst, 430},        {NewDeal, CommandSent, 150000},   {NewDeal, FirstChange, 220},
    {Quit, FirstChange, 3500},        {NewDeal, NextBurst, 560},        {NewDeal, NextBurst, 700},
    {Quit, FirstChange, 5000},        {NewDeal, FirstChange, 300},      {NewDeal, NextBurst, 860},
    {Quit, FirstChange, 6500},        {NewDeal, NextBurst, 1050},       {NewDeal, FirstChange, 450},
    {Quit, FirstChange, 8000},        {NewDeal, NextBurst, 1300},       {NewDeal, CommandSent, 400000},
    {Quit, FirstChange, 10000},       {NewDeal, NextBurst, 1600},       {NewDeal, FirstChange, 700},
    {Quit, FirstChange, 12000},       {NewDeal, NextBurst, 2000},       {NewDeal, NextBurst, 2600},
    {Quit, FirstChange, 14500},       {NewDeal, FirstChange, 1000},     {NewDeal, NextBurst, 3500},
    {Quit, FirstChange, 17000},       {NewDeal, NextBurst, 5000},       {Quit, FirstChange, 20000},
    {NewDeal, NextBurst, 8000},       {Quit, FirstChange, 24000},       {Quit, FirstChange, 29000},
    {Quit, FirstChange, 36000},       {Quit, FirstChange, 50000},
}};

// Changes to one file, as the kernel reports them.
class FileWatch {
public:
    explicit FileWatch(const std::string &path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            inotify_add_watch(fd_, path.c_str(), IN_MODIFY);
    }
    ~FileWatch()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;

    bool Ok() const { return fd_ >= 0; }

    // Waits for the next change; false when none comes within `limit`.
    bool Next(std::chrono::milliseconds limit)
    {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(limit.count())) != 1)
            return false;
        Drain();
        return true;
    }
    // Waits until the file has been left alone for `quiet`.
    void Settle(std::chrono::milliseconds quiet)
    {
        while (Next(quiet)) {
        }
    }
    void Drain()
    {
        std::array<char, 4096> buffer;
        while (read(fd_, buffer.data(), buffer.size()) > 0) {
        }
    }

private:
    int fd_;
};

class KillFault : public SmallScreenProgramTest {
protected:
    // A start that must reach the table with no repair message on the way.
    std::unique_ptr<Program> Start(int round)
    {
        auto program = Launch();
        if (!program->Connected())
            return nullptr;
        // A repair message is shown before the table exists and holds the
        // start until it is answered; the table's window takes its title
        // only once dealt, so a window still titled with the program's name
        // after that is a message (an error has a title of its own).
        const bool table = program->WaitForWindow();
        EXPECT_TRUE(table) << "no table at the start after round " << round;
        WindowId message = program->WindowNamed("TAV Patience");
        if (!message)
            message = program->WindowNamed("TAV Patience: Something Went Wrong");
        EXPECT_EQ(message, 0u) << "a message at the start after round " << round;
        const std::string path = StorePath(dir.Home());
        EXPECT_FALSE(path.empty());
        EXPECT_FALSE(fs::exists(path + ".bak")) << "the store was set aside after round " << round;
        if (message || !table || path.empty())
            return nullptr;
        return program;
    }

};

TEST_P(KillFault, TheStoreSurvivesAKillAtAnyMomentOfTheSavingWork)
{
    uint64_t ended = 0, played = 0;
    int newDeals = 0, countedForSure = 0;
    for (size_t round = 0; round < kMoments.size(); ++round) {
        const Moment &moment = kMoments[round];
        SCOPED_TRACE("round " + std::to_string(round));
        std::unique_ptr<Program> program = Start(static_cast<int>(round));
        ASSERT_NE(program, nullptr);
        const std::string path = StorePath(dir.Home());
        FileWatch watch(path);
        ASSERT_TRUE(watch.Ok());
        watch.Settle(300ms); // the start's own saving is over

        // The menu is opened, then its item chosen while the store is
        // watched: the work starts before the keys' sender has ended.
        program->Xdotool("mousemove --window " + std::to_string(program->MainWindow()) + " 15 12 click 1");
        std::this_thread::sleep_for(300ms);
        const std::string keys = "DISPLAY=" + server->Name() + " xdotool key --delay 60 " +
                                 (moment.work == NewDeal ? "Down Return" : "Up Return");
        std::future<int> sent = std::async(std::launch::async, [keys] { return std::system(keys.c_str()); });
        if (moment.anchor == CommandSent) {
            EXPECT_EQ(sent.get(), 0);
        } else {
            ASSERT_TRUE(watch.Next(10s)) << "no saving work seen";
        }
        // The record of the abandoned deal takes well under 2 ms. When the
        // save of the new deal followed it at once, it is over by now: the
        // kill then comes after all the work, which the table allows too.
        if (moment.anchor == NextBurst) {
            watch.Settle(2ms);
            watch.Next(3s);
        }
        const auto until = Clock::now() + std::chrono::microseconds(moment.delayMicroseconds);
        while (Clock::now() < until) {
        }
        program->Kill();
        if (sent.valid())
            sent.wait(); // the keys may have had no window left to go to

        // What the next start will find.
        const Store store = ReadStore(path);
        ASSERT_EQ(store.openStatus, 0);
        ASSERT_EQ(store.Count("plyr"), 1);
        const std::vector<uint8_t> &player = *store.First("plyr");
        const uint64_t nowEnded = StatisticTotal(player, kGamesEndedAt);
        const uint64_t nowPlayed = StatisticTotal(player, kGamesPlayedAt);
        EXPECT_GE(nowEnded, ended) << "the statistics went back";
        EXPECT_GE(nowPlayed, played) << "the statistics went back";
        EXPECT_LE(nowEnded, ended + (moment.work == NewDeal ? 1 : 0));
        ended = nowEnded;
        played = nowPlayed;
        newDeals += moment.work == NewDeal ? 1 : 0;
        countedForSure += moment.anchor == NextBurst ? 1 : 0;
    }
    // A new deal records the abandoned one before it saves the next.
    EXPECT_GE(ended, static_cast<uint64_t>(countedForSure));
    EXPECT_LE(ended, static_cast<uint64_t>(newDeals));

    // The start after the last kill.
    auto last = Start(static_cast<int>(kMoments.size()));
    ASSERT_NE(last, nullptr);
    last->Kill();
    const Store store = ReadStore(StorePath(dir.Home()));
    ASSERT_EQ(store.openStatus, 0);
    ASSERT_NE(store.First("plyr"), nullptr);
    EXPECT_GE(StatisticTotal(*store.First("plyr"), kGamesEndedAt), ended);
}

INSTANTIATE_TEST_SUITE_P(Programs, KillFault, ::testing::ValuesIn(Deliverables()), DeliverableName);

} // namespace
