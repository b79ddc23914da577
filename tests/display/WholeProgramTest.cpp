// The whole program played as a player plays it, on an X server of its own:
// a FreeCell deal won with the mouse alone and the win it records; Klondike's
// stock, drags, double-clicks, undo and redo, the give-up question; a restart
// in the middle of each; every enabled menu command and key command. Where
// piles and cards lie comes from the program's own layout (TableLayout.h).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CFreeCell.h"
#include "CKlondike.h"
#include "CPlayer.h"
#include "CSavedGame.h"
#include "CWinnableGames.h"
#include "FreeCellSolver.h"
#include "GameIndexes.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "MenuKeys.h"
#include "StoreReader.h"
#include "TableLayout.h"
#include "BackgroundLook.h"

namespace {

using namespace programdriver;
using namespace std::chrono_literals;

// The player's settings, changed in the store between two runs. The deal in
// progress and its history are dropped, so the next start deals anew, or
// the deal given becomes the one in progress.
void SetUpStore(const std::string &path, const std::function<void(CPlayer &)> &edit, const CSavedGame *deal)
{
    int16_t savedGameKey = -1;
    EditStoredPlayer(path, [&](CPlayer &player) {
        edit(player);
        savedGameKey = player.fSavedGameKey;
    });
    if (::testing::Test::HasFatalFailure())
        return;
    KPLKeyFile store;
    ASSERT_EQ(store.Open(path.c_str(), KPLKeyFile::kOpenWritable | KPLKeyFile::kOpenNoCreate, 0, 0), 0);
    for (const uint32_t type : {KPLTypeCode("save"), KPLTypeCode("undh"), KPLTypeCode("undm")}) {
        const auto code = static_cast<int32_t>(type);
        int16_t id = 0;
        while (store.GetID(code, 0, &id) == 0)
            ASSERT_EQ(store.Delete(code, id), 0);
    }
    if (deal) {
        std::vector<uint8_t> saved(CSavedGame::kRecordSize);
        deal->Encode(std::span<uint8_t, CSavedGame::kRecordSize>(saved.data(), saved.size()));
        ASSERT_GE(savedGameKey, 0);
        ASSERT_EQ(store.Write(static_cast<int32_t>(KPLTypeCode("save")), savedGameKey, CSavedGame::kRecordSize,
                              saved.data()),
                  0);
    }
}

struct Card {
    int16_t value, suit;
};

// A Klondike deal of our own: one face-up card on each column, face-down
// cards under two of them, and a short stock.
//   2: AS   3: 9C   4: TH   5: 2S   6: KD   7: 18 down, 7D   8: 18 down, 8S
CSavedGame KnownKlondikeDeal()
{
    CSavedGame deal;
    const Card up[] = {{1, 1}, {9, 2}, {10, 4}, {2, 1}, {13, 3}, {7, 3}, {8, 1}};
    const auto used = [&](int16_t value, int16_t suit) {
        for (const Card &c : up)
            if (c.value == value && c.suit == suit)
                return true;
        return false;
    };
    std::vector<uint8_t> rest;
    for (int16_t suit = 1; suit <= 4; ++suit)
        for (int16_t value = 1; value <= 13; ++value)
            if (!used(value, suit))
                rest.push_back(EncodeCardByte(value, suit, false));
    const auto put = [&](int16_t pile, uint8_t card) {
        auto &p = deal.fPiles[static_cast<size_t>(pile - 1)];
        p.cards[static_cast<size_t>(p.count++)] = card;
    };
    size_t next = 0;
    for (int16_t pile : {7, 8})
        for (int i = 0; i < 18; ++i)
            put(pile, rest[next++]);
    for (int16_t column = CKlondike::kFirstColumn; column <= CKlondike::kLastColumn; ++column) {
        const Card &c = up[column - CKlondike::kFirstColumn];
        put(column, EncodeCardByte(c.value, c.suit, true));
    }
    while (next < rest.size())
        put(1, rest[next++]);
    std::snprintf(deal.fName.data(), deal.fName.size(), "%s", "Klondike");
    deal.fGameIndex = kKlondike;
    deal.fSeed = 12345;
    return deal;
}

// Moves made with the engine's animations and autoplay off take no time and
// make exactly the move asked for.
void QuickAndManual(CPlayer &player)
{
    player.fAutoPlayUpOn = 0;
    player.fFlyingCardsOn = 0;
}

class WholeProgram : public SmallScreenProgramTest {
protected:
    // Every background of the data, for the background chooser.
    WholeProgram() : SmallScreenProgramTest(DataDir::kEveryBackground) {}
    void Start()
    {
        program = Launch();
        ASSERT_TRUE(program->WaitForWindow());
        ASSERT_TRUE(WaitForLayout([](const TableLayout &l) { return l.CardsOnTable() == 52; }).Valid());
    }
    void Quit()
    {
        program->PressCloseBox();
        EXPECT_EQ(program->WaitForExit(10s), std::optional<int>(0));
        program.reset();
    }
    // A first run makes the store; the player's settings are then changed in it.
    void PrepareStore(const std::function<void(CPlayer &)> &edit, const CSavedGame *deal = nullptr)
    {
        Start();
        Quit();
        store = dir.Store();
        ASSERT_FALSE(store.empty());
        SetUpStore(store, edit, deal);
    }
    // A key pressed over the table.
    void Key(const std::string &key)
    {
        program->Xdotool(At(table.width / 2, table.height - 10) + " key " + key);
    }
    // A window the program shows over the table (a question, the
    // statistics) answered by a key: Return is yes, Escape is no.
    void Answer(const std::string &key, const std::string &what = "the question")
    {
        WindowId shown = 0;
        ASSERT_TRUE(WaitFor([&] { return (shown = program->OtherWindow()) != 0; }, 10s)) << what << " shows nothing";
        program->FocusWhenDrawn(shown);
        program->Xdotool("key " + key);
        // The next window (the statistics after a question) may come up
        // at once: the one answered is gone when another or none is shown.
        ASSERT_TRUE(WaitFor([&] { return program->OtherWindow() != shown; }, 10s)) << what << " stays";
    }

    // Chooses an enabled item from the menu bar with the keyboard.
    void Choose(int menu, long key)
    {
        const TableLayout now = Layout();
        ASSERT_TRUE(now.menu.contains(key) && now.menu.at(key).enabled) << "menu item " << key << " is not enabled";
        program->Menu(MenuKeys(now, menu, key));
    }
    static constexpr long kNewDeal = 0, kReplay = 2, kQuit = 5, kUndo = 100, kRedo = 101;
    static constexpr long kBackground = 207, kPreferences = 209, kStatistics = 208;
    static constexpr long kAbout = 501, kHowToPlay = 502, kQuickReference = 503;
    static constexpr long kFreeCellItem = 303 + kFreeCell, kKlondikeItem = 303 + kKlondike;


    TableLayout Layout() const { return ParseLayout(program->LayoutText()); }
    // The layout once `wanted` holds and it has stopped changing.
    TableLayout WaitForLayout(const std::function<bool(const TableLayout &)> &wanted, std::chrono::milliseconds limit = 5s)
    {
        std::string last;
        TableLayout layout;
        const bool found = WaitFor([&] {
            const std::string text = program->LayoutText();
            const bool settled = !text.empty() && text == last;
            last = text;
            layout = ParseLayout(text);
            return settled && layout.Valid() && wanted(layout);
        }, limit);
        EXPECT_TRUE(found) << "the table did not reach the state looked for:\n" << last;
        return layout;
    }
    // The layout once its history reaches `moves` (the program writes the
    // whole layout at once, after a move is complete), looked at often: a
    // whole deal is played this way.
    TableLayout WaitForMoves(int moves)
    {
        TableLayout layout;
        const auto end = std::chrono::steady_clock::now() + 5s;
        do {
            layout = Layout();
            if (layout.Valid() && layout.moves == moves && layout.current == moves)
                return layout;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
        ADD_FAILURE() << "the history did not reach " << moves << " moves";
        return layout;
    }

    // Table coordinates to the window's: the menu bar lies above the table.
    std::string At(int x, int y) { return program->At(x, program->Attributes().height - table.height + y); }
    void Click(const Box &b) { program->Xdotool(At(b.CenterX(), b.CenterY()) + " click 1"); }
    void DoubleClick(const Box &b) { program->Xdotool(At(b.CenterX(), b.CenterY()) + " click --repeat 2 --delay 60 1"); }
    // Drags card `index` (0 first) of a pile, with the cards on it, so that
    // it lands on `onto`.
    void Drag(const LaidPile &pile, size_t index, const Box &onto)
    {
        const Box &b = pile.cards.at(index).box;
        // The part of the card the next one leaves uncovered.
        const int shown = index + 1 < pile.cards.size() ? pile.cards[index + 1].box.top - b.top : b.bottom - b.top;
        const int x0 = b.CenterX(), y0 = b.top + std::min(10, std::max(shown / 2, 1));
        const int x1 = x0 + onto.left - b.left, y1 = y0 + onto.top - b.top;
        std::string steps = At(x0, y0) + " mousedown 1";
        for (int i = 1; i <= 2; ++i)
            steps += " sleep 0.01 " + At(x0 + (x1 - x0) * i / 2, y0 + (y1 - y0) * i / 2);
        // The program takes in the last motion, and shows where the card
        // would land, before the release.
        program->Xdotool(steps + " sleep 0.03 mouseup 1");
    }
    // Where a card dropped on a pile goes: on its top card, or its empty slot.
    static Box Onto(const LaidPile &pile) { return pile.cards.empty() ? pile.slot : pile.cards.back().box; }

    // One move of the solver's notation, made with the mouse. A click sends
    // a card to where it goes best, home first: moves home are clicks from a
    // column, and double-clicks from a free cell (whose second click finds
    // the cell empty and does nothing); the others are drags.
    void Play(const std::string &move)
    {
        const int16_t source = freecellsolver::PileOf(move.at(0));
        const LaidPile &from = table.Pile(source);
        ASSERT_FALSE(from.cards.empty()) << move;
        if (move.at(1) == 'h') {
            if (source >= CFreeCell::kFirstCell)
                DoubleClick(from.cards.back().box);
            else
                Click(from.cards.back().box);
            return;
        }
        const int16_t to = freecellsolver::PileOf(move.at(1));
        const LaidPile &onto = table.Pile(to);
        std::vector<int> values;
        for (const LaidCard &c : from.cards)
            values.push_back(c.value);
        const bool column = to <= CFreeCell::kLastColumn && !onto.cards.empty();
        const int count = freecellsolver::RunLength(move, values, column ? onto.cards.back().value : 0);
        Drag(from, from.cards.size() - static_cast<size_t>(count), Onto(onto));
    }

    // Plays moves [first, last) of a solution, each checked in the layout.
    void PlayMoves(const std::vector<std::string> &moves, size_t first, size_t last)
    {
        for (size_t i = first; i < last && !HasFailure(); ++i) {
            const int done = table.moves + 1;
            Play(moves[i]);
            // The winning move ends in the statistics, shown before the
            // table's layout is written again.
            if (i + 1 == moves.size())
                return;
            table = WaitForMoves(done);
            ASSERT_EQ(table.current, done) << "move " << i << " (" << moves[i] << ") was not made";
        }
    }

    std::unique_ptr<Program> program;
    std::string store;
    TableLayout table;
};

std::string FreeCellBoard(const TableLayout &table)
{
    std::string board;
    for (int p = CFreeCell::kFirstColumn; p <= CFreeCell::kLastColumn; ++p) {
        for (const LaidCard &c : table.Pile(p).cards)
            board += freecellsolver::SolverCardName(c.value, c.suit) + " ";
        board += "\n";
    }
    return board;
}

TEST_P(WholeProgram, AFreeCellDealWonWithTheMouseAloneIsRecorded)
{
    if (!freecellsolver::Installed())
        GTEST_SKIP() << "fc-solve is not installed";
    PrepareStore(QuickAndManual);
    CWinnableList before;
    ASSERT_TRUE(before.Decode(ReadStore(store).records.at({"Wins", kFreeCell})));

    Start();
    Choose(kGameMenu, kFreeCellItem);
    table = WaitForLayout([](const TableLayout &l) { return l.game == kFreeCell && l.CardsOnTable() == 52; });
    EXPECT_NE(program->Title().find("FreeCell"), std::string::npos) << program->Title();
    // A deal the solver gives up on is left, untouched, for the next one:
    // leaving it records nothing.
    std::vector<std::string> moves = freecellsolver::Solve(FreeCellBoard(table));
    for (int redeal = 0; redeal < 4 && moves.empty(); ++redeal) {
        const uint32_t unsolved = table.seed;
        Choose(kFileMenu, kNewDeal);
        table = WaitForLayout([&](const TableLayout &l) { return l.seed != unsolved && l.CardsOnTable() == 52; });
        moves = freecellsolver::Solve(FreeCellBoard(table));
    }
    ASSERT_FALSE(moves.empty()) << "no solution for\n" << FreeCellBoard(table);
    const uint32_t seed = table.seed;
    EXPECT_FALSE(before.Contains(seed));

    // Half the solution, then a restart: the deal in progress and every
    // move of its history come back.
    const size_t half = moves.size() / 2;
    PlayMoves(moves, 0, half);
    const TableLayout halfway = table;
    Quit();
    Start();
    table = WaitForLayout([&](const TableLayout &l) { return l.moves == halfway.moves; });
    EXPECT_EQ(table.Cards(), halfway.Cards());
    EXPECT_EQ(table.seed, seed);
    EXPECT_EQ(table.current, halfway.current);
    EXPECT_TRUE(table.canUndo);

    PlayMoves(moves, half, moves.size());
    ASSERT_FALSE(HasFailure());

    // The win: the statistics come up over the table; when they are closed
    // the next deal is dealt.
    Answer("Return", "the statistics after the win");
    table = WaitForLayout([&](const TableLayout &l) { return l.seed != seed && l.moves == 0; });
    Quit();

    const Store after = ReadStore(store);
    auto player = StoredPlayer(after);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->fWins[kFreeCell], 1u);
    EXPECT_EQ(player->fGamesPlayed[kFreeCell], 1u);
    EXPECT_EQ(player->fCurrentStreak[kFreeCell], 1);
    CWinnableList winnable;
    ASSERT_TRUE(winnable.Decode(after.records.at({"Wins", kFreeCell})));
    EXPECT_TRUE(winnable.Contains(seed)) << "the won deal joins the winnable list";
    EXPECT_EQ(winnable.Count(), before.Count() + 1);
}

TEST_P(WholeProgram, KlondikeStockDragsClicksUndoRedoRestartAndGivingUp)
{
    const CSavedGame deal = KnownKlondikeDeal();
    PrepareStore(QuickAndManual, &deal);
    Start();
    table = Layout();
    ASSERT_EQ(table.game, kKlondike);
    const auto card = [&](int pile) { return table.Pile(pile).cards.back(); };
    const auto foundation = [&](int suit) { return CKlondike::kFirstFoundationPile + suit - 1; };
    ASSERT_EQ(card(2).value, 1);
    constexpr int kStock = 52 - 7 - 2 * 18;
    ASSERT_EQ(table.Count(1), kStock);

    // Each step waits for the table it should bring: a stock deal of
    // several cards is several moves of the history.
    const auto until = [&](const std::function<bool(const TableLayout &)> &wanted) {
        table = WaitForLayout(wanted);
    };
    const auto count = [](int pile, int n) { return [=](const TableLayout &l) { return l.Count(pile) == n; }; };

    // The ace and then the two of spades are double-clicked home; each
    // second click lands on the emptied column and does nothing.
    DoubleClick(card(2).box);
    until(count(foundation(1), 1));
    DoubleClick(card(5).box);
    until(count(foundation(1), 2));
    EXPECT_EQ(table.Count(2), 0);
    EXPECT_EQ(table.Count(5), 0);

    // The black nine is dragged onto the red ten, the king into an empty column.
    Drag(table.Pile(3), 0, Onto(table.Pile(4)));
    until(count(4, 2));
    EXPECT_EQ(table.Count(3), 0);
    EXPECT_EQ(card(4).value, 9);
    Drag(table.Pile(6), 0, Onto(table.Pile(2)));
    until(count(2, 1));
    EXPECT_EQ(card(2).value, 13);
    EXPECT_EQ(table.Count(6), 0);

    // The stock deals by a click and by the space key.
    Click(card(1).box);
    until([&](const TableLayout &l) { return l.Count(1) < kStock; });
    const int perDeal = table.Count(CKlondike::kWaste);
    ASSERT_EQ(kStock % perDeal, 0);
    ASSERT_EQ(kStock / perDeal, 3) << "the deal is sized for three deals of the stock";
    Key("space");
    until(count(CKlondike::kWaste, 2 * perDeal));
    const TableLayout twoDeals = table;

    // Undo by its key, redo from the Edit menu; undo from the menu too.
    Key("BackSpace");
    until(count(CKlondike::kWaste, perDeal));
    EXPECT_TRUE(table.canRedo);
    EXPECT_LT(table.current, table.moves);
    const auto same = [](const TableLayout &as) { return [&as](const TableLayout &l) { return l.Cards() == as.Cards(); }; };
    Choose(kEditMenu, kRedo);
    until(same(twoDeals));
    EXPECT_FALSE(table.canRedo);
    Choose(kEditMenu, kUndo);
    until(count(CKlondike::kWaste, perDeal));
    Choose(kEditMenu, kRedo);
    until(same(twoDeals));

    // Two quick clicks on the stock: the first deals its last cards, the
    // second turns the waste over into it again, face down; nothing more.
    DoubleClick(card(1).box);
    until(count(1, kStock));
    std::this_thread::sleep_for(300ms); // a third deal would come now
    table = Layout();
    EXPECT_EQ(table.Count(1), kStock);
    EXPECT_EQ(table.Count(CKlondike::kWaste), 0);
    for (const LaidCard &c : table.Pile(1).cards)
        EXPECT_FALSE(c.faceUp);

    // A restart brings back the deal and its history: the redeal undoes.
    const TableLayout before = table;
    Quit();
    Start();
    until([&](const TableLayout &l) { return l.moves == before.moves && l.current == before.current; });
    EXPECT_EQ(table.Cards(), before.Cards());
    Key("BackSpace");
    until(count(CKlondike::kWaste, kStock));
    EXPECT_EQ(table.Count(1), 0);
    Choose(kEditMenu, kRedo);
    until(count(1, kStock));

    // A new deal asks first, once a card has moved: no keeps the deal, yes
    // gives it up (counted as played, not won) and deals anew.
    const TableLayout kept = table;
    Choose(kFileMenu, kNewDeal);

    Answer("Escape");
    EXPECT_EQ(Layout().Cards(), kept.Cards());
    EXPECT_EQ(Layout().moves, kept.moves);
    Choose(kFileMenu, kNewDeal);
    Answer("Return");
    // The statistics of the deal given up come next.
    Answer("Return", "the statistics of the deal given up");
    table = WaitForLayout([](const TableLayout &l) { return l.moves == 0 && l.CardsOnTable() == 52; });
    EXPECT_NE(table.Cards(), kept.Cards());

    // Given up again, and the close box pressed while its statistics are
    // up: the program ends as from the close box alone.
    Key("space");
    until([](const TableLayout &l) { return l.moves > 0; });
    Choose(kFileMenu, kNewDeal);
    Answer("Return");
    ASSERT_TRUE(WaitFor([&] { return program->OtherWindow() != 0; }, 10s)) << "no statistics after giving up";
    Quit();

    auto player = StoredPlayer(ReadStore(store));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->fGamesPlayed[kKlondike], 2u);
    EXPECT_EQ(player->fWins[kKlondike], 0u);
    EXPECT_EQ(player->fCurrentStreak[kKlondike], -2);
}

TEST_P(WholeProgram, EveryMenuCommandAndKeyCommandDoesItsWork)
{
    PrepareStore([](CPlayer &player) {
        QuickAndManual(player);
        SetBackground(player, kBGGradient, "Ocean");
    });
    const auto sizeBefore = StoredPrefs(ReadStore(store));
    ASSERT_TRUE(sizeBefore);
    const auto before = StoredPlayer(ReadStore(store));
    ASSERT_NE(before, nullptr);
    Start();
    table = Layout();
    ASSERT_EQ(table.game, kKlondike);
    const auto until = [&](const std::function<bool(const TableLayout &)> &wanted) {
        table = WaitForLayout(wanted);
    };
    // File: a new deal; the deal replayed from its start after a stock deal.
    const uint32_t first = table.seed;
    Choose(kFileMenu, kNewDeal);
    until([&](const TableLayout &l) { return l.seed != first && l.CardsOnTable() == 52; });
    const TableLayout dealt = table;
    Click(table.Pile(1).cards.back().box);
    until([](const TableLayout &l) { return l.moves > 0; });
    Choose(kFileMenu, kReplay);
    until([&](const TableLayout &l) { return l.current == 0; });
    EXPECT_EQ(table.seed, dealt.seed);
    EXPECT_EQ(table.Cards(), dealt.Cards());

    // Options: the two check items turn over, as the store shows at the end.
    for (long item : {203L, 204L}) {
        if (!table.menu.at(item).enabled)
            continue; // sound effects need a mixer
        const bool was = table.menu.at(item).checked;
        Choose(kOptionsMenu, item);
        until([&](const TableLayout &l) { return l.menu.at(item).checked != was; });
    }
    const bool soundToggled = table.menu.at(204).enabled;

    // Statistics and Help: each opens its window.
    Choose(kStatisticsMenu, kStatistics);
    Answer("Return", "Statistics of This Game");
    Choose(kHelpMenu, kAbout);
    Answer("Return", "About");
    Choose(kHelpMenu, kQuickReference);
    Answer("Return", "Quick Reference");

    // How to Play: the help of the game; the next topic shows its own
    // pictures; Return closes it.
    Choose(kHelpMenu, kHowToPlay);
    const WindowId help = program->AwaitWindow(kHelpTitle);
    ASSERT_NE(help, 0u) << "How to Play shows nothing";
    Shot gameHelp, topic;
    ASSERT_TRUE(program->Settled(help, [](const Shot &s) { return s.width > 0; }, &gameHelp));
    program->Xdotool("key Down");
    EXPECT_TRUE(program->Settled(help, [&](const Shot &s) { return s.pixels != gameHelp.pixels; }, &topic))
        << "another topic shows the same";
    program->Xdotool("key Return");
    EXPECT_TRUE(program->WindowGone(kHelpTitle));

    // Game: FreeCell and back to Klondike, in the title too. The deal
    // played above is given up first.
    Choose(kGameMenu, kFreeCellItem);
    Answer("Return");
    Answer("Return", "the statistics of the deal given up");
    until([](const TableLayout &l) { return l.game == kFreeCell && l.CardsOnTable() == 52; });
    EXPECT_NE(program->Title().find("FreeCell"), std::string::npos) << program->Title();

    // Background...: the chooser opens on the player's gradient (Ocean); Escape
    // leaves the table as it was, the next gradient taken by Return paints
    // it (and is the player's at the end).
    const int height = table.height;
    for (const char *answer : {"Escape", "Return"}) {
        Choose(kOptionsMenu, kBackground);
        ASSERT_NE(program->AwaitWindow(kBackgroundChooserTitle), 0u) << "Background... shows nothing";
        program->Xdotool(std::string("key --delay 100 Down ") + answer);
        EXPECT_TRUE(program->WindowGone(kBackgroundChooserTitle)) << answer;
        EXPECT_TRUE(ShowsGradient(*program, height, answer == std::string("Return") ? "Sunset" : "Ocean")) << answer;
    }

    // A held rank key (0 for the ten) shows that rank's cards, all face up
    // in FreeCell, and lets them be when released.
    TableLook plain;
    ASSERT_TRUE(program->WaitForTable(height, [](const TableLook &) { return true; }, &plain));
    for (const char *key : {"a", "2", "3", "4", "5", "6", "7", "8", "9", "0", "j", "q", "k"}) {
        TableLook look;
        program->Xdotool(At(table.width / 2, height - 10) + " keydown " + key);
        EXPECT_TRUE(program->WaitForTable(height, [&](const TableLook &l) { return l.pixels != plain.pixels; }, &look))
            << key << " shows nothing";
        program->Xdotool("keyup " + std::string(key));
        EXPECT_TRUE(program->WaitForTable(height, [&](const TableLook &l) { return l.pixels == plain.pixels; }, &look))
            << key << " stays shown";
    }

    // Preferences...: the size list has the keys, and Up takes the next
    // smaller size at once. Escape brings back the size the dialog opened
    // with; Return keeps the new one, which the store holds at the end.
    const int width = table.width;
    ASSERT_EQ(program->Attributes().width, width);
    for (const char *answer : {"Escape", "Return"}) {
        Choose(kOptionsMenu, kPreferences);
        ASSERT_NE(program->AwaitWindow(kPreferencesTitle), 0u) << "Preferences... shows nothing";
        program->Xdotool("key Up");
        EXPECT_TRUE(WaitFor([&] { return program->Attributes().width < width; }, 10s)) << "no new size at once";
        program->Xdotool(std::string("key ") + answer);
        EXPECT_TRUE(program->WindowGone(kPreferencesTitle)) << answer;
        if (answer == std::string("Escape")) {
            EXPECT_TRUE(WaitFor([&] { return program->Attributes().width == width; }, 10s)) << "the size stays";
        }
    }
    until([&](const TableLayout &l) { return l.width < width; });
    EXPECT_EQ(program->Attributes().width, table.width);
    const int smaller = table.width;

    Choose(kGameMenu, kKlondikeItem);
    until([](const TableLayout &l) { return l.game == kKlondike && l.CardsOnTable() == 52; });
    EXPECT_NE(program->Title().find("Klondike"), std::string::npos) << program->Title();

    // Control-Z asks for the window to be iconified.
    IconifyWatch watch(server->Name());
    Key("ctrl+z");
    EXPECT_TRUE(watch.Asked(program->MainWindow()));

    // File, Quit: the program ends and keeps the options changed above.
    Choose(kFileMenu, kQuit);
    EXPECT_EQ(program->WaitForExit(10s), std::optional<int>(0));
    program.reset();
    const Store stored = ReadStore(store);
    const auto after = StoredPlayer(stored);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->fShowPlayableCards, before->fShowPlayableCards);
    if (soundToggled) {
        EXPECT_NE(after->fSoundOn, before->fSoundOn);
    }
    EXPECT_EQ(BackgroundOf(*after), std::make_pair(kBGGradient, std::string("Sunset")));
    const auto sizeAfter = StoredPrefs(stored);
    ASSERT_TRUE(sizeAfter);
    EXPECT_EQ(sizeAfter->fWindowSize, sizeBefore->fWindowSize - 1);
    EXPECT_EQ(sizeAfter->fWindowWidth, smaller);
}

} // namespace
INSTANTIATE_TEST_SUITE_P(Programs, WholeProgram, ::testing::ValuesIn(Deliverables()), DeliverableName);
