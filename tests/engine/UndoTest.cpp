/*
 * Drives the undo manager through real moves on small hand-built tables, and in places by adding
 * entries directly, then compares pile texts, history entries, the undo counter and the menu
 * flags. A player's move and what it sets off, such as a turned card or autoplay, form a chain of
 * entries that one Undo or Redo walks as a unit. The manager, the counter, the flags and the
 * autoplay setting are globals, so each test sets the ones it depends on before it moves. Piles,
 * cards within a pile and history entries are all numbered from 1.
 */
#include "EngineTestSupport.h"

using namespace enginetest;

namespace {
// Plain copy of one history entry, in the order the expected lists are written. The defaulted
// comparison lets whole vectors be checked with one EXPECT_EQ.
struct UndoEntry {
    int16_t from, fromIndex, to, toIndex;
    int32_t flip, force;
    friend bool operator==(const UndoEntry &, const UndoEntry &) = default;
};

// Copies entries 1 to GetNumMoves() inclusive; entry 0 is left out because it never holds a move.
std::vector<UndoEntry> History()
{
    std::vector<UndoEntry> entries;
    for (int16_t i = 1; i <= gUndoManager.GetNumMoves(); ++i) {
        const CUndo &e = gUndoManager.GetEntry(i);
        entries.push_back({e.fFrom, e.fFromIndex, e.fTo, e.fToIndex, e.fFlip, e.fForce});
    }
    return entries;
}

// Snapshot of the whole table as text. Element 0 is pile 1, and comparing two snapshots also
// catches a card that strayed into a pile the test doesn't name.
std::vector<std::string> Table(const CGame &game)
{
    std::vector<std::string> piles;
    for (int16_t p = 1; p <= game.GetNumberOfPiles(); ++p)
        piles.push_back(PileText(game, p));
    return piles;
}
} // namespace

class UndoTest : public EngineTest {};

TEST_F(UndoTest, OneUndoTakesBackAMoveWithItsTurnedCardAndItsAutoplay)
{
    gAutoPlayUpOn = 1;
    CKlondike &g = EmptyTable<CKlondike>();
    Put(g, 1, "9C#");
    // A # after a card means it lies face down, so AH can only go up once 5S has left and it has
    // been turned.
    Put(g, 2, "AH# 5S");
    Put(g, 3, "6H");
    Put(g, 4, "2H");
    const auto before = Table(g);

    EXPECT_EQ(g.DoubleClick(2, 2), 1); // 5S onto 6H uncovers AH
    const auto after = Table(g);
    EXPECT_EQ(PileText(g, 13), "AH 2H");
    EXPECT_EQ(PileText(g, 2), "");
    // Only the first entry has force 0; the three that follow from it have force 1, which ties
    // them to it. A turn is stored as a move from a place to itself with flip 1. The indexes are
    // those at the time of each step: 5S becomes card 2 of pile 3, and 2H becomes card 2 of pile
    // 13 because AH got there first.
    const std::vector<UndoEntry> expected = {
        {2, 2, 3, 2, 0, 0},  // the move
        {2, 1, 2, 1, 1, 1},  // AH turned in place
        {2, 1, 13, 1, 0, 1}, // AH up
        {4, 1, 13, 2, 0, 1}, // 2H up
    };
    EXPECT_EQ(History(), expected);

    gUndoManager.Undo();
    EXPECT_EQ(Table(g), before);
    // The counter goes up by one for each entry taken back, not for each Undo call, so this chain
    // adds 4 and the Redo below brings it back to 0.
    EXPECT_EQ(undoCounter, 4u);
    EXPECT_EQ(gUndoManager.GetCurrent(), 0);
    EXPECT_EQ(gCanDoUndo, 0);
    EXPECT_EQ(gCanDoRedo, 1);

    gUndoManager.Redo();
    EXPECT_EQ(Table(g), after);
    EXPECT_EQ(undoCounter, 0u);
    EXPECT_EQ(gCanDoUndo, 1);
    EXPECT_EQ(gCanDoRedo, 0);
}

TEST_F(UndoTest, ReplaysRecordNothingTurnNothingAndStartNoAutoplay)
{
    gAutoPlayUpOn = 1;
    CKlondike &g = EmptyTable<CKlondike>();
    Put(g, 1, "9C#");
    Put(g, 2, "AH# 5S");
    Put(g, 3, "6H");
    g.DoubleClick(2, 2);
    // Three entries here: the move of 5S, the turn of AH and AH going up. Autoplay stays on during
    // the replays, so a Redo that turned cards or played up by itself would add entries and change
    // this number.
    const int16_t recorded = gUndoManager.GetNumMoves();
    for (int i = 0; i < 3; ++i) {
        gUndoManager.Undo();
        gUndoManager.Redo();
    }
    EXPECT_EQ(gUndoManager.GetNumMoves(), recorded);
    EXPECT_EQ(PileText(g, 13), "AH");
}

TEST_F(UndoTest, ANewMoveAfterUndosDropsWhatCouldBeRedone)
{
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "KS QH");
    Put(g, 3, "9C 8D");
    Put(g, 4, "TD 3C");
    // The number of cards in a pile is also the index of its top card, as counting starts at 1.
    for (int16_t p : {2, 3, 4})
        g.DoubleClick(p, g.GetPile(p)->GetNumberOfCards()); // each top card to an empty column
    EXPECT_EQ(gUndoManager.GetNumMoves(), 3);
    gUndoManager.Undo();
    gUndoManager.Undo();
    EXPECT_EQ(gUndoManager.GetCurrent(), 1);
    // With 8D and 3C back in place, only entry 1 is still done. Moving 3C afresh becomes entry 2
    // and discards the old entries 2 and 3, so the history holds 2 moves rather than 4.
    g.DoubleClick(4, 2);
    EXPECT_EQ(gUndoManager.GetNumMoves(), 2);
    EXPECT_EQ(gUndoManager.GetCurrent(), 2);
    EXPECT_EQ(gCanDoRedo, 0);
}

TEST_F(UndoTest, RunsAndTheirUncoveredCardsUndoTogether)
{
    // Autoplay is off so that the history holds just the run and the turned card.
    gAutoPlayUpOn = 0;
    CKlondike &g = EmptyTable<CKlondike>();
    Put(g, 2, "4D# KS QH JC");
    const auto before = Table(g);
    g.DoubleClick(2, 2); // the run headed by KS to the first empty column
    EXPECT_EQ(PileText(g, 3), "KS QH JC");
    EXPECT_EQ(PileText(g, 2), "4D");
    // The three cards of the run share one entry, and the turn of 4D is the second.
    EXPECT_EQ(gUndoManager.GetNumMoves(), 2);
    gUndoManager.Undo();
    EXPECT_EQ(Table(g), before);
    gUndoManager.Redo();
    EXPECT_EQ(PileText(g, 3), "KS QH JC");
    EXPECT_EQ(PileText(g, 2), "4D");
}

TEST_F(UndoTest, TheUndoCounterStopsAtItsLimits)
{
    // The counter comes from the stored player record and may hold anything.
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "KS QH");
    g.DoubleClick(2, 2);
    // The values straddle the signed limit: 0x7FFFFFFF must go on to 0x80000000, and that to
    // 0x80000001. Only UINT32_MAX stays put, where adding one would wrap to 0.
    for (uint32_t stored : {uint32_t{0x7FFFFFFF}, uint32_t{0x80000000}, UINT32_MAX}) {
        undoCounter = stored;
        gUndoManager.Undo();
        EXPECT_EQ(undoCounter, stored == UINT32_MAX ? stored : stored + 1);
        // Redo counts down, so from 0 it has to stay at 0 and not wrap to the largest value. It
        // also puts the single move back, ready for the next pass.
        undoCounter = 0;
        gUndoManager.Redo();
        EXPECT_EQ(undoCounter, 0u);
    }
    ASSERT_EQ(gUndoManager.GetCurrent(), 1);
    undoCounter = UINT32_MAX;
    gUndoManager.ResetUndoPointer(); // a replay counts every done move again
    EXPECT_EQ(undoCounter, UINT32_MAX);
}

TEST_F(UndoTest, AChainNeverReachesEntryZero)
{
    // A history whose first entry is a forced one (as a damaged or foreign
    // record can hold): undoing it ends the chain at the start.
    CKlondike &g = EmptyTable<CKlondike>();
    Put(g, 2, "7S 4D#");
    g.DoForceMove(2, 2, 2, 1, 1, 0, kMoveFlip);
    EXPECT_EQ(PileText(g, 2), "7S 4D");
    ASSERT_EQ(gUndoManager.GetNumMoves(), 1);
    EXPECT_EQ(gUndoManager.GetEntry(1).fForce, 1);
    // Going backwards, a forced entry asks for the one before it as well. Here there is none, so
    // the chain has to end after one entry, which the counter of 1 confirms.
    gUndoManager.Undo();
    EXPECT_EQ(PileText(g, 2), "7S 4D#");
    EXPECT_EQ(gUndoManager.GetCurrent(), 0);
    EXPECT_EQ(undoCounter, 1u);
    gUndoManager.Undo(); // nothing left: a no-op
    EXPECT_EQ(gUndoManager.GetCurrent(), 0);
    EXPECT_EQ(PileText(g, 2), "7S 4D#");
}

TEST_F(UndoTest, RedoDropsAChainThatNoLongerMatchesTheTable)
{
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "KS QH");
    Put(g, 3, "9C 8D");
    g.DoubleClick(2, 2);
    g.DoubleClick(3, 2);
    gUndoManager.Undo();
    gUndoManager.Undo();
    // The table drifts from the history: the card entry 1 names is gone.
    int16_t v, s;
    g.GetPile(2)->RemoveTopCard(&v, &s, 0, 0);
    g.GetPile(2)->RemoveTopCard(&v, &s, 0, 0);
    // Entry 1 can't be carried out, and entry 2 is dropped with it although 8D still lies where
    // that entry expects it. Later entries build on earlier ones, so none is tried after a
    // failure.
    gUndoManager.Redo();
    EXPECT_EQ(gUndoManager.GetNumMoves(), 0);
    EXPECT_EQ(gUndoManager.GetCurrent(), 0);
    EXPECT_EQ(gCanDoRedo, 0);
    EXPECT_EQ(PileText(g, 3), "9C 8D");
}

TEST_F(UndoTest, UndoClearsAHistoryThatNoLongerMatchesTheTable)
{
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "KS QH");
    g.DoubleClick(2, 2);
    int16_t v, s;
    // The destination is read from the entry, so the test doesn't depend on which empty column the
    // double click picked.
    g.GetPile(gUndoManager.GetEntry(1).fTo)->RemoveTopCard(&v, &s, 0, 0); // the moved card vanishes
    gUndoManager.Undo();
    EXPECT_EQ(gUndoManager.GetNumMoves(), 0);
    EXPECT_EQ(gCanDoUndo, 0);
    EXPECT_EQ(PileText(g, 2), "KS");
}

TEST_F(UndoTest, HistoryGrowsBy512FromAFreshCapacityOf1023)
{
    EXPECT_EQ(gUndoManager.GetCapacity(), 1023);
    for (int i = 1; i <= 1023; ++i)
        gUndoManager.AddMove(2, 1, 3, 1, 0);
    EXPECT_EQ(gUndoManager.GetCapacity(), 1023);
    // Move 1024 is the first that doesn't fit in 1023, and 1023 + 512 = 1535. Reading that entry
    // back shows it was stored after the growth.
    gUndoManager.AddMove(2, 1, 3, 1, 0);
    EXPECT_EQ(gUndoManager.GetCapacity(), 1535);
    EXPECT_EQ(gUndoManager.GetNumMoves(), 1024);
    EXPECT_EQ(gUndoManager.GetEntry(1024).fFrom, 2);
}

TEST_F(UndoTest, AFullHistoryStopsRecordingWithoutWrapping)
{
    // The remainder keeps the target index between 1 and 100, whatever the size of the limit.
    for (int i = 1; i <= CUndoManager::kMaxCapacity; ++i)
        gUndoManager.AddMove(2, 1, 3, static_cast<int16_t>(i % 100 + 1), 0);
    EXPECT_EQ(gUndoManager.GetCapacity(), CUndoManager::kMaxCapacity);
    EXPECT_EQ(gUndoManager.GetNumMoves(), CUndoManager::kMaxCapacity);
    EXPECT_EQ(gCanDoUndo, 1);

    gUndoManager.AddForceMove(4, 1, 5, 1, 0);
    EXPECT_EQ(gUndoManager.GetNumMoves(), CUndoManager::kMaxCapacity);
    gUndoManager.AddMove(4, 1, 5, 1, 0);
    EXPECT_EQ(gUndoManager.GetNumMoves(), CUndoManager::kMaxCapacity);
    EXPECT_EQ(gUndoManager.GetCurrent(), CUndoManager::kMaxCapacity);
    // After the refused moves the history no longer ends with the latest move, so neither undo nor
    // redo is offered, even though the entries are still counted.
    EXPECT_EQ(gCanDoUndo, 0);
    EXPECT_EQ(gCanDoRedo, 0);
}

TEST_F(UndoTest, EditMenuFollowsEveryChange)
{
    int fixes = 0;
    // Starting from the current hooks keeps the others in place; only the menu hook is replaced.
    TAVShellHooks hooks = GetShellHooks();
    hooks.fixEditMenu = [&fixes] { ++fixes; };
    SetShellHooks(hooks);
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "KS QH");
    // Cleared before each action so that calls made by the setup or an earlier step don't count.
    fixes = 0;
    g.DoubleClick(2, 2);
    EXPECT_GE(fixes, 1);
    fixes = 0;
    gUndoManager.Undo();
    EXPECT_GE(fixes, 1);
    fixes = 0;
    gUndoManager.IUndoManager();
    EXPECT_EQ(fixes, 1);
}

TEST_F(UndoTest, RewindingRepeatsTheDealAutoplayWhenItIsNowOff)
{
    // The history of a deal made with autoplay on starts after its autoplay.
    gAutoPlayUpOn = 1;
    uint32_t seed = 0;
    // The search stops at the first seed whose deal already sends cards up, which leaves gGame
    // holding exactly that deal.
    for (uint32_t s = 1; s <= 40 && seed == 0; ++s)
        if (Deal<CFreeCell>(s, true).Score() > 0)
            seed = s;
    ASSERT_NE(seed, 0u);
    CFreeCell &played = *static_cast<CFreeCell *>(gGame);
    const int16_t upAtDeal = played.Score();
    // One move, then a replay of the same deal with autoplay off.
    for (int16_t p = 2; p <= 9; ++p)
        if (played.DoubleClick(p, played.GetPile(p)->GetNumberOfCards()))
            break;
    const auto afterMove = Table(played);
    ASSERT_GT(gUndoManager.GetNumMoves(), 0);

    std::vector<uint8_t> header, moves;
    gUndoManager.SaveUndoRecords(header, moves);
    gAutoPlayUpOn = 0;
    CFreeCell &replay = Deal<CFreeCell>(seed, false);
    // With autoplay off nothing went up, so this table doesn't yet match the point where the saved
    // history begins.
    EXPECT_EQ(replay.Score(), 0);
    ASSERT_TRUE(gUndoManager.LoadUndoRecords(header, moves, replay.GetNumberOfPiles()));
    gUndoManager.ResetUndoPointer();
    gUndoManager.FixMenu();
    // Rewinding has to send up the same cards as the first deal did, or the saved moves would name
    // the wrong places. The setting itself must still be off at the end.
    EXPECT_EQ(replay.Score(), upAtDeal);
    while (gCanDoRedo)
        gUndoManager.Redo();
    EXPECT_EQ(Table(replay), afterMove);
    EXPECT_EQ(gAutoPlayUpOn, 0);
}
