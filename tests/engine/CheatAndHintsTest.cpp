/*
 * Exercises the cheat click, hit testing, key-to-number mapping, the card highlight list and
 * scoring on hand-laid tables. A test empties the table with EmptyTable, fills piles with Put,
 * calls the engine and compares the result with literals. Cheat mode, the undo history and the
 * highlight list are globals, so the cheat cases set theirs again on each pass. Pile text runs
 * from the bottom card to the top one.
 */
#include "EngineTestSupport.h"

using namespace enginetest;

class CheatAndHintsTest : public EngineTest {
protected:
    // The small offset matters in a fanned column, where the lower part of a card lies under the
    // next one: 5 pixels below the top edge still hits the covered card.
    static KPLPoint Inside(const KPLRect &r, int dv = 5) { return {static_cast<int16_t>(r.top + dv), static_cast<int16_t>(r.left + 5)}; }
};

TEST_F(CheatAndHintsTest, CheatClickTable)
{
    struct CheatCase {
        const char *name;
        int16_t pile, card; // 0, 0: a point outside every pile
        // gCountCheat before the click. At 0 the cheat moves the card but leaves the game
        // unmarked, and gCountCheat is 1 afterwards, so a further cheat would count.
        uint8_t countCheat;
        const char *after;
        int16_t sound;
        uint8_t cheated;
        uint8_t countAfter;
    };
    const std::vector<CheatCase> cases = {
        {"buried card to the top", 2, 2, 1, "KS 9D 4C QH", 7000, 1, 1},
        {"first cheat free when not counted", 2, 1, 0, "QH 9D 4C KS", 7000, 0, 1},
        {"the top card", 2, 4, 1, "KS QH 9D 4C", 7001, 0, 1},
        {"outside every pile", 0, 0, 1, "KS QH 9D 4C", 7001, 0, 1},
    };
    for (const CheatCase &c : cases) {
        SCOPED_TRACE(c.name);
        CFreeCell &g = EmptyTable<CFreeCell>();
        Put(g, 2, "KS QH 9D 4C");
        // One recorded move, so that a cleared history (0 moves) can be told from a kept one (1
        // move).
        gUndoManager.AddMove(3, 1, 4, 1, 0);
        gCheatMode = 1;
        gCountCheat = c.countCheat;
        KPLPoint where = c.pile ? Inside(g.GetPile(c.pile)->CardRect(c.card)) : KPLPoint{-50, -50};
        g.CheatClick(where);
        EXPECT_EQ(PileText(g, 2), c.after);
        EXPECT_EQ(sounds, std::vector<int16_t>{c.sound});
        EXPECT_EQ(g.fCheated, c.cheated);
        EXPECT_EQ(g.fCheatCount, c.cheated);
        EXPECT_EQ(gCountCheat, c.countAfter);
        // Cheat mode lasts for one click, even one that misses.
        EXPECT_EQ(gCheatMode, 0);
        // A cheat clears the history; a miss keeps it.
        EXPECT_EQ(gUndoManager.GetNumMoves(), c.sound == 7000 ? 0 : 1);
    }
}

TEST_F(CheatAndHintsTest, WhereIsPointAndRect)
{
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "KS QH");
    int16_t pile, card;
    g.WhereIsPoint(Inside(g.GetPile(2)->CardRect(2)), &pile, &card);
    EXPECT_EQ(pile, 2);
    EXPECT_EQ(card, 2);
    // Column 3 is empty, so a point in its first slot gives the pile with card 0.
    g.WhereIsPoint(Inside(g.GetPile(3)->CardRect(1)), &pile, &card);
    EXPECT_EQ(pile, 3);
    EXPECT_EQ(card, 0);
    g.WhereIsPoint({-20, -20}, &pile, &card);
    EXPECT_EQ(pile, 0);
    EXPECT_EQ(card, -1);

    KPLRect nowhere{-200, -200, -100, -100};
    // A miss gives pile -1 here but pile 0 from WhereIsPoint, so the two results need different
    // checks.
    g.WhereIsRect(&nowhere, &pile, &card);
    EXPECT_EQ(pile, -1);
    EXPECT_EQ(card, -1);
    // Mostly over column 3's empty place, a little over column 2's top card.
    KPLRect between = RectOffset(g.GetPile(3)->CardRect(1), -10, 0);
    g.WhereIsRect(&between, &pile, &card);
    EXPECT_EQ(pile, 3);
    EXPECT_EQ(card, 0);
}

TEST_F(CheatAndHintsTest, KeysAskForRanksAndSuits)
{
    const std::vector<std::pair<std::string, int16_t>> keys = {
        {"Aa1!", 1},  {"2@", 2},   {"3#", 3},   {"4$", 4},   {"5%", 5},   {"6^", 6},
        {"7&", 7},    {"8*", 8},   {"9(", 9},   {"0)", 10},  {"Jj", 11},  {"Qq", 12},
        {"Kk", 13},   {"Ss", -1},  {"Cc", -2},  {"Dd", -3},  {"Hh", -4},  {"xZ -+", 0},
    };
    for (const auto &[chars, value] : keys)
        for (char ch : chars)
            EXPECT_EQ(GetValueFromKey(ch), value) << "key " << ch;
}

TEST_F(CheatAndHintsTest, HighlightNumberTable)
{
    CKlondike &g = EmptyTable<CKlondike>();
    Put(g, 2, "QH# QS 5D");
    Put(g, 3, "QD");
    Put(g, 4, "KC");
    Put(g, 10, "AS");
    // The steps share one list and depend on their order: all moves is refused while 12 is stored
    // and accepted once 0 has been set.
    struct HiliteStep {
        const char *name;
        int16_t number;
        int16_t stored;
        int16_t entries;
    };
    const std::vector<HiliteStep> steps = {
        {"queens: face up only", 12, 12, 2},
        {"all moves while queens show: ignored", CCardList::kAllMoves, 12, 2},
        {"spades, foundations included", -1, -1, 2},
        {"the same number again", -1, -1, 2},
        {"off", 0, 0, 0},
        {"all moves: QD onto KC, KC to an empty column", CCardList::kAllMoves, CCardList::kAllMoves, 2},
        {"an invalid number", 20, 20, 0},
    };
    for (const HiliteStep &s : steps) {
        SCOPED_TRACE(s.name);
        gTheCardList.SetHiliteNumber(s.number);
        EXPECT_EQ(gTheCardList.GetHiliteNumber(), s.stored);
        EXPECT_EQ(gTheCardList.fNumEntries, s.entries);
        for (int16_t i = 0; i < gTheCardList.fNumEntries && s.stored != CCardList::kAllMoves; ++i)
            EXPECT_EQ(gTheCardList.fKinds[i], kHiliteAsked);
    }
    (void)g;
}

TEST_F(CheatAndHintsTest, TheListHoldsAtMost104Cards)
{
    CCardList list;
    for (int i = 0; i < 105; ++i)
        list.AddEntry(2, static_cast<int16_t>(i + 1), kHiliteAsked);
    // The 105th entry is dropped and the last slot keeps its content: index 103 still holds card
    // 104.
    EXPECT_EQ(list.fNumEntries, 104);
    EXPECT_EQ(list.fEntries[103].card, 104);
    EXPECT_TRUE(list.AreMovesHilited());
}

TEST_F(CheatAndHintsTest, ARankHighlightEndsWhenItsKeyIsReleased)
{
    CKlondike &g = EmptyTable<CKlondike>();
    Put(g, 2, "QS");
    // Idle keeps the highlight while gCurrentKeyPressed still matches this key, and resets both
    // the number and the key once it does not.
    gTheCardList.fKey = 'q';
    gTheCardList.SetHiliteNumber(GetValueFromKey('q'));
    gCurrentKeyPressed = 'q';
    gTheCardList.Idle();
    EXPECT_EQ(gTheCardList.GetHiliteNumber(), 12);
    gCurrentKeyPressed = 0;
    gTheCardList.Idle();
    EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);
    EXPECT_EQ(gTheCardList.fKey, ' ');
    (void)g;
}

TEST_F(CheatAndHintsTest, ScoreCountsTheFoundations)
{
    CFreeCell &g = EmptyTable<CFreeCell>();
    EXPECT_EQ(g.Score(), 0);
    // The score counts cards, not suits: four foundations of 13 spades still give 52.
    for (int16_t f = 14; f <= 17; ++f)
        Put(g, f, "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS");
    EXPECT_EQ(g.Score(), 52);
    EXPECT_EQ(g.Score(), g.fWinScore);
    EXPECT_TRUE(g.IsScoreBetter(3, 2));
    EXPECT_FALSE(g.IsScoreBetter(2, 2));
}
