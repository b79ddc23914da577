// The player's world across runs of the real program: the store a first
// start makes, the deal and its undo history kept over a restart, a damaged
// store set aside with a message, a damaged saved deal told and dealt anew.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "CSavedGame.h"
#include "StoreReader.h"
#include "ProgramDriver.h"

namespace {

using namespace programdriver;

// The cards of the saved deal, pile by pile (count, then the card bytes).
std::vector<int> SavedCards(const Store &store)
{
    std::vector<int> cards;
    const std::vector<uint8_t> *bytes = store.First("save");
    CSavedGame saved;
    if (!bytes || saved.Decode(*bytes) != SavedGameFault::None)
        return cards;
    for (const CSavedGame::Pile &pile : saved.fPiles) {
        cards.push_back(pile.count);
        for (int c = 0; c < pile.count; ++c)
            cards.push_back(pile.cards[static_cast<size_t>(c)]);
    }
    return cards;
}

class SavedWorld : public SmallScreenProgramTest {
protected:
    // A start that reaches the dealt table with no question on the way.
    std::unique_ptr<Program> Start()
    {
        auto program = Launch();
        EXPECT_TRUE(program->WaitForWindow());
        return program;
    }
    // A click on the Klondike stock (bottom left): a card turned over.
    static void ClickStock(Program &program)
    {
        const WindowAttributes a = program.Attributes();
        const int top = a.height - kTableHeight;
        program.Xdotool("mousemove --window " + std::to_string(program.MainWindow()) + " 65 " +
                        std::to_string(top + 370) + " click 1");
    }
    // Clicks the stock and waits for the table to show the change.
    static void PlayStock(Program &program)
    {
        TableLook before = program.Table(kTableHeight), after;
        ClickStock(program);
        EXPECT_TRUE(program.WaitForTable(
            kTableHeight, [&](const TableLook &l) { return l.pixels != before.pixels; }, &after));
    }
    static void Quit(Program &program)
    {
        program.Menu("Up Return");
        EXPECT_EQ(program.WaitForExit(10s), std::optional<int>(0));
    }

    // The error dialog, under the error title, before the main window; Return
    // closes it and the main window follows.
    static bool ErrorToldBeforeTheTable(Program &program)
    {
        // Shown, not only made: the focus cannot go to a window not yet on
        // the screen.
        if (!program.AwaitWindow("TAV Patience: Something Went Wrong", 20s)) {
            ADD_FAILURE() << "no error dialog";
            return false;
        }
        EXPECT_FALSE(program.HasWindow()) << "the message comes before the table";
        program.Xdotool("key Return");
        return program.WaitForWindow();
    }

    static constexpr int kTableHeight = 500; // size 4 on an 800 x 600 screen
};

TEST_P(SavedWorld, FirstStartMakesTheStoreWithEveryRecord)
{
    auto program = Start();
    Quit(*program);
    const std::string path = StorePath(dir.Home());
    ASSERT_FALSE(path.empty());
    const Store store = ReadStore(path);
    ASSERT_EQ(store.openStatus, 0);
    EXPECT_EQ(store.Count("pref"), 1);
    EXPECT_EQ(store.Count("Wins"), 23);
    EXPECT_EQ(store.Count("plyr"), 1);
    EXPECT_EQ(store.Count("save"), 1);
    EXPECT_EQ(store.Count("undh"), 1);
    EXPECT_EQ(store.Count("undm"), 1);
    ASSERT_NE(store.First("save"), nullptr);
    EXPECT_EQ(store.First("save")->size(), 5960u);
    EXPECT_FALSE(fs::exists(path + ".bak"));
}

TEST_P(SavedWorld, DealAndUndoHistoryOutliveARestart)
{
    auto first = Start();
    for (int move = 0; move < 3; ++move)
        PlayStock(*first);
    Quit(*first);
    const std::string path = StorePath(dir.Home());
    const Store played = ReadStore(path);
    ASSERT_EQ(played.openStatus, 0);
    const std::vector<int> cards = SavedCards(played);
    ASSERT_FALSE(cards.empty());

    // Started again and quit at once: the same deal, the same history.
    auto second = Start();
    Quit(*second);
    const Store again = ReadStore(path);
    ASSERT_EQ(again.openStatus, 0);
    EXPECT_EQ(SavedCards(again), cards);
    ASSERT_NE(again.First("undh"), nullptr);
    ASSERT_NE(again.First("undm"), nullptr);
    EXPECT_EQ(*again.First("undh"), *played.First("undh"));
    EXPECT_EQ(*again.First("undm"), *played.First("undm"));

    // The history works after the restart: Edit, Undo changes the table and
    // the deal kept at the next exit.
    auto third = Start();
    TableLook shown, undone;
    ASSERT_TRUE(third->WaitForTable(kTableHeight, HasCards, &shown));
    third->Menu("Right Down Return");
    EXPECT_TRUE(third->WaitForTable(
        kTableHeight, [&](const TableLook &l) { return l.pixels != shown.pixels; }, &undone));
    Quit(*third);
    const Store afterUndo = ReadStore(path);
    ASSERT_EQ(afterUndo.openStatus, 0);
    EXPECT_NE(SavedCards(afterUndo), cards);
    EXPECT_NE(*afterUndo.First("undh"), *again.First("undh"));
}

// Moves recorded and moves done, from the stored undo header.
std::pair<int, int> StoredHistory(const Store &store)
{
    const std::vector<uint8_t> *header = store.First("undh");
    if (!header || header->size() != 10)
        return {-1, -1};
    const auto word = [&](size_t at) { return static_cast<int16_t>((*header)[at] << 8 | (*header)[at + 1]); };
    return {word(4), word(6)};
}

// A logout or a kill ends the program the way Quit does: the deal as it was
// and its undo history are there at the next start.
TEST_P(SavedWorld, EndSignalsSaveTheDealAndItsHistoryAsQuitDoes)
{
    auto program = Start();
    const std::string path = StorePath(dir.Home());
    std::vector<int> atSignal;
    std::pair<int, int> historyAtSignal;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TableLook shown, undone;
        ASSERT_TRUE(program->WaitForTable(kTableHeight, HasCards, &shown));
        const Store started = ReadStore(path);
        const std::vector<int> atStart = SavedCards(started);
        if (!atSignal.empty()) {
            // The start after a signal: that deal and its history, which undoes a move.
            EXPECT_EQ(atStart, atSignal);
            EXPECT_EQ(StoredHistory(started), historyAtSignal);
            program->Menu("Right Down Return");
            EXPECT_TRUE(program->WaitForTable(
                kTableHeight, [&](const TableLook &l) { return l.pixels != shown.pixels; }, &undone));
        }
        for (int move = 0; move < 2; ++move)
            PlayStock(*program);
        program->Signal(signal);
        EXPECT_EQ(program->WaitForExit(10s), std::optional<int>(0));

        const Store signalled = ReadStore(path);
        ASSERT_EQ(signalled.openStatus, 0);
        atSignal = SavedCards(signalled);
        historyAtSignal = StoredHistory(signalled);
        EXPECT_FALSE(atSignal.empty());
        EXPECT_NE(atSignal, atStart) << "the deal is saved as it was at the signal";
        EXPECT_GE(historyAtSignal.first, 2);
        EXPECT_EQ(historyAtSignal.second, historyAtSignal.first);
        program = Start();
    }
    TableLook shown;
    ASSERT_TRUE(program->WaitForTable(kTableHeight, HasCards, &shown));
    Quit(*program);
    EXPECT_EQ(SavedCards(ReadStore(path)), atSignal);
    EXPECT_EQ(StoredHistory(ReadStore(path)), historyAtSignal);
}

TEST_P(SavedWorld, DamagedStoreIsKeptAsideAndThePlayerIsTold)
{
    Quit(*Start());
    const std::string path = StorePath(dir.Home());
    ASSERT_FALSE(path.empty());
    const std::string garbage = "not a store at all, just some words";
    {
        std::FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(garbage.data(), 1, garbage.size(), f);
        std::fclose(f);
    }

    Program program(server->Name(), dir, GetParam());
    ASSERT_TRUE(ErrorToldBeforeTheTable(program));
    Quit(program);

    ASSERT_TRUE(fs::exists(path + ".bak"));
    std::ifstream kept(path + ".bak", std::ios::binary);
    const std::string keptBytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(keptBytes, garbage);
    const Store fresh = ReadStore(path);
    ASSERT_EQ(fresh.openStatus, 0);
    EXPECT_EQ(fresh.Count("pref"), 1);
    EXPECT_EQ(fresh.Count("Wins"), 23);
    EXPECT_EQ(fresh.Count("plyr"), 1);
}

// A saved deal holding one card twice is not laid out: the player is told in
// the error dialog and gets a new deal.
TEST_P(SavedWorld, ADamagedSavedDealIsToldAndANewOneDealt)
{
    Quit(*Start());
    const std::string path = StorePath(dir.Home());
    ASSERT_FALSE(path.empty());
    std::vector<int> damaged;
    EditStoredRecord(path, "save", [&](std::vector<uint8_t> &bytes) {
        CSavedGame saved;
        ASSERT_EQ(saved.Decode(bytes), SavedGameFault{});
        const auto pile = std::find_if(saved.fPiles.begin(), saved.fPiles.end(),
                                       [](const CSavedGame::Pile &p) { return p.count >= 2; });
        ASSERT_NE(pile, saved.fPiles.end());
        pile->cards[1] = pile->cards[0];
        saved.Encode(std::span<uint8_t, CSavedGame::kRecordSize>(bytes.data(), bytes.size()));
        for (const CSavedGame::Pile &p : saved.fPiles) {
            damaged.push_back(p.count);
            for (int c = 0; c < p.count; ++c)
                damaged.push_back(p.cards[static_cast<size_t>(c)]);
        }
    });
    ASSERT_FALSE(damaged.empty());

    Program program(server->Name(), dir, GetParam());
    ASSERT_TRUE(ErrorToldBeforeTheTable(program));
    TableLook shown;
    EXPECT_TRUE(program.WaitForTable(kTableHeight, HasCards, &shown));
    Quit(program);

    const std::vector<int> dealt = SavedCards(ReadStore(path));
    EXPECT_FALSE(dealt.empty()) << "a whole deal is saved again";
    EXPECT_NE(dealt, damaged);
}

INSTANTIATE_TEST_SUITE_P(Programs, SavedWorld, ::testing::ValuesIn(Deliverables()), DeliverableName);

} // namespace
