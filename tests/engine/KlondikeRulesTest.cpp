/*
 * Checks the rules of CKlondike on small hand-laid tables and on seeded deals. Each test builds a
 * table, drives it through the game's own calls, then compares the text of the piles and the
 * entries left in gUndoManager. In that text the last card is the top one and a # marks a card
 * lying face down. Undo, hint list, autoplay and cheat state are globals, so a test reads them
 * right after the call it checks.
 */
#include "EngineTestSupport.h"

using namespace enginetest;

// Piles: 1 stock, 2-8 columns, 9 waste, 10-13 foundations (spades, clubs, diamonds, hearts).
class KlondikeRulesTest : public EngineTest {
protected:
    // Gives a fresh table holding just the listed cards. The looped tests call it once per case
    // and expect the undo count to start from zero each time, so it must not carry entries over
    // from the case before.
    CKlondike &Lay(const std::vector<Layout> &layout)
    {
        return EmptyTableWith<CKlondike>(layout);
    }
};

TEST_F(KlondikeRulesTest, ValidMoveTable)
{
    // Card numbers count from 1 at the base of a pile, so in "5D# KS" the king is card 2. Piles
    // left out of a layout are empty.
    struct MoveCase {
        const char *name;
        std::vector<Layout> layout;
        int16_t src, srcCard, dst;
        int16_t valid;
    };
    // Columns build down in alternating colours and take a king when empty; foundations build up
    // from the ace in their own suit. Most rules stand here as a pair, one allowed move and one
    // that differs in a single respect, so a failure names the broken condition.
    const std::vector<MoveCase> cases = {
        {"king to an empty column", {{3, "5D# KS"}}, 3, 2, 2, 1},
        {"queen to an empty column", {{3, "5D# QS"}}, 3, 2, 2, 0},
        {"run headed by a king to an empty column", {{3, "5D# KS QH JC"}}, 3, 2, 2, 1},
        {"run headed by a queen to an empty column", {{3, "5D# QH JC"}}, 3, 2, 2, 0},
        {"one lower in the other colour", {{2, "8C"}, {3, "7D"}}, 3, 1, 2, 1},
        {"one lower in the same colour", {{2, "8C"}, {3, "7S"}}, 3, 1, 2, 0},
        {"a face-down card never moves", {{2, "8C"}, {3, "7D# 2S"}}, 3, 1, 2, 0},
        {"a run of any length", {{2, "KC"}, {3, "QD JS TH 9S 8D 7C 6H 5S"}}, 3, 1, 2, 1},
        {"a broken run", {{2, "KC"}, {3, "QD JS TS"}}, 3, 1, 2, 0},
        {"the waste's top card onto a column", {{2, "8C"}, {9, "2S 7H"}}, 9, 2, 2, 1},
        {"a buried waste card is no run", {{2, "8C"}, {9, "7H 6S"}}, 9, 1, 2, 0},
        {"the stock is no source", {{2, "8C"}, {1, "7H"}}, 1, 1, 2, 0},
        {"a foundation card never comes back", {{10, "AS 2S"}, {2, "3H"}}, 10, 2, 2, 0},
        {"ace to its suit's foundation", {{2, "AD"}}, 2, 1, 12, 1},
        {"ace to another foundation", {{2, "AD"}}, 2, 1, 13, 0},
        {"two onto its ace", {{12, "AD"}, {2, "2D"}}, 2, 1, 12, 1},
        {"two of another suit onto an ace", {{12, "AD"}, {2, "2H"}}, 2, 1, 12, 0},
        {"a covered card to a foundation", {{2, "AD 5S"}}, 2, 1, 12, 0},
        {"the waste's ace up", {{9, "AH"}}, 9, 1, 13, 1},
        {"nothing onto the waste", {{2, "7H"}, {9, "8C"}}, 2, 1, 9, 0},
        {"nothing onto the stock", {{2, "7H"}}, 2, 1, 1, 0},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        CKlondike &g = Lay(c.layout);
        // The last argument is the number of cards already on the target: 0 for an empty column, 1
        // for the two going onto its ace.
        EXPECT_EQ(g.ValidMove(c.src, c.srcCard, c.dst, g.GetPile(c.dst)->GetNumberOfCards()), c.valid);
    }
}

TEST_F(KlondikeRulesTest, BuriedWasteCardsAreNeitherHintedNorCounted)
{
    // 6S on the waste could join 7H onto 8C as a "run" if buried cards counted.
    CKlondike &g = Lay({{1, "2C#"}, {2, "8C"}, {9, "7H 6S"}});
    // 8C is no king and finds no red nine, 6S finds no red seven, and 7H is buried. The card in
    // the stock shows that a possible deal does not count as a move.
    EXPECT_EQ(g.CountValidMoves(), 0);
    gTheCardList.SetHiliteNumber(CCardList::kAllMoves);
    EXPECT_EQ(gTheCardList.fNumEntries, 0);
}

TEST_F(KlondikeRulesTest, HintKindsMarkFoundationsAndKingsAtAColumnBase)
{
    // Columns 7 and 8 are both empty, yet each king gives one entry: the list holds movable cards,
    // not pairs of card and target. 9C has no entry because no red ten is on the table.
    CKlondike &g = Lay({{2, "KS"}, {3, "AH"}, {4, "9C"}, {5, "8D"}, {6, "4S# KD"}});
    gTheCardList.SetHiliteNumber(CCardList::kAllMoves);
    std::vector<std::tuple<int16_t, int16_t, int16_t>> entries;
    for (int16_t i = 0; i < gTheCardList.fNumEntries; ++i)
        entries.emplace_back(gTheCardList.fEntries[i].pile, gTheCardList.fEntries[i].card,
                             gTheCardList.fKinds[i]);
    // The comparison covers the order too: entries come by rising pile number.
    std::vector<std::tuple<int16_t, int16_t, int16_t>> expected = {
        {2, 1, kHiliteToEmpty}, // a king at the base of its column (to the empty column 7)
        {3, 1, kHiliteFoundation},
        {5, 1, kHiliteOntoCard},
        {6, 2, kHiliteOntoCard}, // the king on a face-down card goes to the empty column
    };
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(g.CountValidMoves(), 4);
}

TEST_F(KlondikeRulesTest, StockDealsThreeTwoOrNothing)
{
    struct StockCase {
        const char *stock;
        const char *waste;
        const char *stockAfter;
        const char *wasteAfter;
        int entries;
    };
    // Cards leave the stock from its top, so a deal turns their order round: 5C goes first and
    // ends deepest, 3C last and on top. With fewer than three left, the deal takes what there is.
    const std::vector<StockCase> cases = {
        {"2C# 3C# 4C# 5C#", "", "2C#", "5C 4C 3C", 3},
        {"4C# 5C#", "9D", "", "9D 5C 4C", 2},
        {"", "", "", "", 0},
    };
    for (const StockCase &c : cases) {
        SCOPED_TRACE(c.stock);
        CKlondike &g = Lay({{1, c.stock}, {9, c.waste}});
        g.FlipDeck(0);
        EXPECT_EQ(PileText(g, 1), c.stockAfter);
        EXPECT_EQ(PileText(g, 9), c.wasteAfter);
        // A deal writes one entry per card, so three cards make three entries.
        EXPECT_EQ(gUndoManager.GetNumMoves(), c.entries);
        // The first card is an ordinary move, the rest follow it.
        for (int i = 1; i <= c.entries; ++i)
            EXPECT_EQ(gUndoManager.GetEntry(static_cast<int16_t>(i)).fForce, i > 1 ? 1 : 0);
    }
}

TEST_F(KlondikeRulesTest, ADealFromTheStockUndoesAsOneStep)
{
    // A full deal leaves 52 - 28 = 24 cards in the stock, hence the 21 after three are dealt.
    CKlondike &g = Deal<CKlondike>(77);
    const std::string stock = PileText(g, 1);
    g.FlipDeck(1);
    EXPECT_EQ(g.GetPile(9)->GetNumberOfCards(), 3);
    gUndoManager.Undo();
    EXPECT_EQ(PileText(g, 1), stock);
    EXPECT_EQ(g.GetPile(9)->GetNumberOfCards(), 0);
    // One Undo call went back over all three entries, because the second and third are forced to
    // follow the first.
    EXPECT_EQ(gUndoManager.GetCurrent(), 0);
    gUndoManager.Redo();
    EXPECT_EQ(g.GetPile(9)->GetNumberOfCards(), 3);
    EXPECT_EQ(g.GetPile(1)->GetNumberOfCards(), 21);
}

TEST_F(KlondikeRulesTest, TurningTheWasteBackIsOneEntryAndUndoes)
{
    CKlondike &g = Lay({{9, "2C 3D 4H"}});
    KPLRect stockSlot = g.GetPile(1)->CardRect(1);
    // Points are given as vertical first, then horizontal. The click lands 5 pixels inside the
    // slot of the empty stock.
    g.Click({static_cast<int16_t>(stockSlot.top + 5), static_cast<int16_t>(stockSlot.left + 5)});
    // The whole waste is turned over, so its top card 4H becomes the base and 2C will be dealt
    // first again.
    EXPECT_EQ(PileText(g, 1), "4H# 3D# 2C#");
    EXPECT_EQ(PileText(g, 9), "");
    ASSERT_EQ(gUndoManager.GetNumMoves(), 1);
    const CUndo &e = gUndoManager.GetEntry(1);
    // A negative source pile marks the turning of a whole pile; no single card is meant, so both
    // indexes stay 0.
    EXPECT_EQ(e.fFrom, -9);
    EXPECT_EQ(e.fTo, 1);
    EXPECT_EQ(e.fFromIndex, 0);
    EXPECT_EQ(e.fToIndex, 0);
    EXPECT_EQ(Count(5001), 1);
    gUndoManager.Undo();
    EXPECT_EQ(PileText(g, 9), "2C 3D 4H");
    EXPECT_EQ(PileText(g, 1), "");
    gUndoManager.Redo();
    EXPECT_EQ(PileText(g, 1), "4H# 3D# 2C#");
}

TEST_F(KlondikeRulesTest, DeckKeyOnAnEmptyStockAndWasteDoesNothing)
{
    CKlondike &g = Lay({{2, "KS"}});
    g.FlipDeck(1);
    EXPECT_EQ(gUndoManager.GetNumMoves(), 0);
    EXPECT_EQ(CardsOnTable(g), 1);
}

TEST_F(KlondikeRulesTest, TheWasteWaitsWhileTheStockHoldsCards)
{
    gAutoPlayUpOn = 1;
    struct WasteCase {
        const char *stock;
        int16_t safe;
    };
    // The ace could go up in both cases; the stock alone decides. The value serves as the expected
    // answer and as the card count of the hearts foundation after autoplay.
    for (const WasteCase &c : std::vector<WasteCase>{{"9C#", 0}, {"", 1}}) {
        CKlondike &g = Lay({{1, c.stock}, {9, "AH"}});
        EXPECT_EQ(g.IsMoveSafe(9, 1), c.safe);
        g.SmartAutoPlay();
        EXPECT_EQ(g.GetPile(13)->GetNumberOfCards(), c.safe);
    }
}

TEST_F(KlondikeRulesTest, AutoplayRunsOnceTheWholeFlipIsDealtAndUndoesWithIt)
{
    gAutoPlayUpOn = 1;
    // Dealt 9D, 2S, AS: only with the stock empty may the waste's cards go up.
    CKlondike &g = Lay({{1, "AS# 2S# 9D#"}, {2, "KD"}});
    g.FlipDeck(0);
    EXPECT_EQ(PileText(g, 10), "AS 2S");
    EXPECT_EQ(PileText(g, 9), "9D");
    // Three entries for the dealt cards and two for AS and 2S going up. The single Undo below must
    // take back all five, so the autoplay moves have to be tied to the deal.
    EXPECT_EQ(gUndoManager.GetNumMoves(), 5);
    gUndoManager.Undo();
    EXPECT_EQ(PileText(g, 1), "AS# 2S# 9D#");
    EXPECT_EQ(PileText(g, 10), "");
    EXPECT_EQ(undoCounter, 5u);
}

TEST_F(KlondikeRulesTest, CheatOnTheStockDealsOneCardAndCountsIt)
{
    CKlondike &g = Lay({{1, "2C# 3C# 4C#"}});
    // An invented entry, there so that the count of 0 further down proves that cheating clears the
    // history.
    gUndoManager.AddMove(2, 1, 3, 1, 0);
    KPLRect stockSlot = g.GetPile(1)->CardRect(3);
    gCheatMode = 1;
    g.CheatClick({static_cast<int16_t>(stockSlot.top + 5), static_cast<int16_t>(stockSlot.left + 5)});
    EXPECT_EQ(PileText(g, 9), "4C");
    EXPECT_EQ(PileText(g, 1), "2C# 3C#");
    EXPECT_EQ(g.fCheatCount, 1);
    EXPECT_EQ(g.fCheated, 1);
    // The single card is an exception for this click: the setting of three per flip must survive
    // it, and the cheat mode ends with it.
    EXPECT_EQ(g.fCardsPerFlip, 3);
    EXPECT_EQ(gUndoManager.GetNumMoves(), 0);
    EXPECT_EQ(gCheatMode, 0);
    EXPECT_EQ(Count(7000), 1);
}

TEST_F(KlondikeRulesTest, DealLeavesOnlyTopCardsFaceUp)
{
    CKlondike &g = Deal<CKlondike>(123);
    for (int16_t p = 2; p <= 8; ++p) {
        CPile *column = g.GetPile(p);
        // Pile p holds p - 1 cards, from 1 in pile 2 to 7 in pile 8, 28 in all. A wrong count
        // stops the test before the cards are looked at.
        ASSERT_EQ(column->GetNumberOfCards(), p - 1);
        for (int16_t c = 1; c <= column->GetNumberOfCards(); ++c)
            EXPECT_EQ(column->IsFaceUp(c), c == column->GetNumberOfCards());
    }
    EXPECT_EQ(g.GetPile(1)->GetNumberOfCards(), 24);
    EXPECT_FALSE(g.GetPile(1)->IsFaceUp(24));
}

TEST_F(KlondikeRulesTest, AMoveThatEmptiesItsSourceTurnsNothingOver)
{
    struct EmptyingCase {
        const char *name;
        std::vector<Layout> layout;
        int16_t src, card;
        int entries;
    };
    // 4D blocks column 2, so the kings must find another empty column. The ace goes to its
    // foundation.
    const std::vector<EmptyingCase> cases = {
        {"a lone king to another column", {{3, "KS"}, {2, "4D"}}, 3, 1, 1},
        {"a whole run", {{3, "KS QH JC"}, {2, "4D"}}, 3, 1, 1},
        {"an ace from a one-card column", {{3, "AS"}}, 3, 1, 1},
    };
    for (const EmptyingCase &c : cases) {
        SCOPED_TRACE(c.name);
        CKlondike &g = Lay(c.layout);
        EXPECT_EQ(g.DoubleClick(c.src, c.card), 1);
        EXPECT_EQ(g.GetPile(c.src)->GetNumberOfCards(), 0);
        // Turning over a card would show as a second entry; an emptied column has none to turn.
        EXPECT_EQ(gUndoManager.GetNumMoves(), c.entries);
    }
}
