/*
 * Checks when a card may go up to its foundation without being asked for, and what such moves
 * leave in the undo list. The safety rules are tried one call at a time on a seven-pile table that
 * a template lays over each rule base, so the same cards give answers that differ by base alone.
 * Whole passes run on CFreeCell, with cards put down by hand or after a seeded deal. Tests that
 * call SmartAutoPlay set gAutoPlayUpOn first, since nothing moves while it is 0.
 */
#include "CStack.h"
#include "EngineTestSupport.h"

using namespace enginetest;

namespace {
// A small table for the rule bases: pile 1 a deck, 2 and 3 play piles,
// 4 to 7 foundations of suits 1 to 4 built up by suit.
template <class Base> class TestRules : public Base {
public:
    void ITheGame(uint8_t) override
    {
        this->fNumPiles = 7;
        this->fFirstFoundation = 4;
        this->fNumFoundations = 4;
        this->InstallPile(1, std::make_unique<CDeck>());
        this->InstallPile(2, std::make_unique<CPile>());
        this->InstallPile(3, std::make_unique<CPile>());
        for (int16_t s = 1; s <= 4; ++s) {
            auto f = std::make_unique<CFoundation>();
            f->SetStartCard(1, s);
            this->InstallPile(static_cast<int16_t>(3 + s), std::move(f));
        }
        for (int16_t p = 1; p <= 7; ++p) {
            // The order is top, left, bottom, right: pile 1 spans 70 to 126 across and pile 2
            // starts at 130, so neighbours do not overlap.
            KPLRect r{10, static_cast<int16_t>(10 + p * 60), 90, static_cast<int16_t>(66 + p * 60)};
            this->fPiles[p]->SetPileRects(&r, 0, p <= 3 ? 18 : 0, p <= 3 ? 52 : 13, 1);
        }
    }

    // Only the top card of pile 2 or 3 may move, and only to a foundation. Foundation dst takes
    // suit dst - 3, so pile 6 takes suit 3, and the value one above its top card. An ace fits an
    // empty foundation only when card 0 reads as value 0.
    int16_t ValidMove(int16_t src, int16_t srcCard, int16_t dst, int16_t) override
    {
        CPile *from = this->GetPile(src);
        CPile *to = this->GetPile(dst);
        if (dst < 4 || src < 2 || src > 3 || srcCard != from->GetNumberOfCards())
            return 0;
        int16_t sv, ss, dv, ds;
        from->GetCardInfo(srcCard, &sv, &ss);
        to->GetCardInfo(to->GetNumberOfCards(), &dv, &ds);
        return ss == dst - 3 && sv == dv + 1 ? 1 : 0;
    }
};

const char *kRanks = "A23456789TJQK";

// Foundation of suit s (1 to 4) built up to value top.
void BuildFoundation(CGame &game, int16_t suit, int top)
{
    // Suits count from 1, so index 0 is a filler.
    static const char kSuits[] = "?SCDH";
    for (int v = 1; v <= top; ++v)
        Put(game, static_cast<int16_t>(3 + suit), std::string{kRanks[v - 1], kSuits[suit]});
}
} // namespace

class AutoPlayTest : public EngineTest {
protected:
    // A top of 0 leaves that foundation empty, because the loop in BuildFoundation then puts
    // nothing.
    template <class Rules> CGame &Table(std::array<int, 4> tops, const std::string &pile2)
    {
        CGame &g = EmptyTable<TestRules<Rules>>();
        for (int16_t s = 1; s <= 4; ++s)
            BuildFoundation(g, s, tops[s - 1]);
        Put(g, 2, pile2);
        return g;
    }
};

TEST_F(AutoPlayTest, SafetyRulesByFamily)
{
    struct SafetyCase {
        std::array<int, 4> tops;
        const char *card; // on pile 2, of suit spades unless stated
        int16_t base, always, type1, type2, redBlack;
    };
    // In these rows type1 and redBlack accept a card up to two above the lowest top, type2 up to
    // one above. With lowest top 3, 5S passes type1 (3 + 2) but not type2, and 6S fails both.
    const std::vector<SafetyCase> cases = {
        // foundation tops 3, 5, 0, 7: m = 0
        {{0, 5, 0, 7}, "AS", 0, 1, 1, 1, 1},
        {{1, 5, 0, 7}, "2S", 0, 1, 1, 0, 1},
        {{2, 5, 0, 7}, "3S", 0, 1, 0, 0, 0},
        // tops 4, 5, 3, 7: m = 3
        {{4, 5, 3, 7}, "5S", 0, 1, 1, 0, 1},
        {{3, 5, 3, 7}, "4S", 0, 1, 1, 1, 1},
        {{5, 5, 3, 7}, "6S", 0, 1, 0, 0, 0},
    };
    for (const SafetyCase &c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(Table<CGame>(c.tops, c.card).IsMoveSafe(2, 1), 0);
        EXPECT_EQ(Table<CAutoPlayAlwaysGame>(c.tops, c.card).IsMoveSafe(2, 1), c.always);
        EXPECT_EQ(Table<CSmartAutoPlayGameType1>(c.tops, c.card).IsMoveSafe(2, 1), c.type1);
        EXPECT_EQ(Table<CSmartAutoPlayGameType2>(c.tops, c.card).IsMoveSafe(2, 1), c.type2);
        EXPECT_EQ(Table<CSmartAutoPlayRedBlackGame>(c.tops, c.card).IsMoveSafe(2, 1), c.redBlack);
    }
}

TEST_F(AutoPlayTest, TypeThreeIsSafeOnlyWithASingleMovableCard)
{
    // No diamond is up yet, so 9D fits nowhere and AS is the only card that can move. With AD in
    // its place two cards can go up, and the answer turns to 0.
    CGame &one = Table<CSmartAutoPlayGameType3>({0, 0, 0, 0}, "AS");
    Put(one, 3, "9D");
    EXPECT_EQ(one.IsMoveSafe(2, 1), 1);
    CGame &two = Table<CSmartAutoPlayGameType3>({0, 0, 0, 0}, "AS");
    Put(two, 3, "AD");
    EXPECT_EQ(two.IsMoveSafe(2, 1), 0);
}

TEST_F(AutoPlayTest, RepeatedPassesPlayWhatEarlierPassesUncover)
{
    gAutoPlayUpOn = 1;
    // 2H waits on pile 2 until the AH of pile 3 has gone up in the first pass.
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "KC 2H");
    Put(g, 3, "AH");
    // Set beforehand to show that autoplay leaves the flag at 1.
    gNotEnoughEmptySpacesFlag = 1;
    g.SmartAutoPlay();
    EXPECT_EQ(PileText(g, 16), "AH 2H");
    EXPECT_EQ(PileText(g, 2), "KC");
    EXPECT_EQ(gNotEnoughEmptySpacesFlag, 1);
    ASSERT_EQ(gUndoManager.GetNumMoves(), 2);
    // The order of the entries shows the two passes: pile 3 gave its ace before pile 2 gave 2H.
    EXPECT_EQ(gUndoManager.GetEntry(1).fFrom, 3);
    EXPECT_EQ(gUndoManager.GetEntry(2).fFrom, 2);
    EXPECT_EQ(gUndoManager.GetEntry(1).fForce, 1);
    EXPECT_EQ(gUndoManager.GetEntry(2).fForce, 1);
}

TEST_F(AutoPlayTest, NothingMovesWhileTheOptionIsOff)
{
    gAutoPlayUpOn = 0;
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 3, "AH");
    g.SmartAutoPlay();
    EXPECT_EQ(PileText(g, 3), "AH");
}

TEST_F(AutoPlayTest, TheWholeFoundationRuleAppliesToAutoPlay)
{
    // AutoPlay takes what fits without the safety rule, as ordinary moves.
    CFreeCell &g = EmptyTable<CFreeCell>();
    Put(g, 2, "3S 2S AS");
    Put(g, 3, "2D AD");
    g.AutoPlay();
    EXPECT_EQ(PileText(g, 14), "AS 2S 3S");
    EXPECT_EQ(PileText(g, 15), "AD 2D");
    EXPECT_EQ(gUndoManager.GetNumMoves(), 5);
    // Entries made by SmartAutoPlay carry fForce 1, these carry 0.
    EXPECT_EQ(gUndoManager.GetEntry(5).fForce, 0);
}

TEST_F(AutoPlayTest, DealTimeAutoplayRecordsNothing)
{
    // Seeds whose deal leaves a card that autoplay takes up at once.
    int dealsWithAutoplay = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        CFreeCell &g = Deal<CFreeCell>(seed, true);
        EXPECT_EQ(CardsOnTable(g), 52);
        EXPECT_EQ(gUndoManager.GetNumMoves(), 0);
        // No top card of a column that is safe and fits a foundation is left behind.
        for (int16_t p = 2; p <= 13; ++p) {
            const int16_t n = g.GetPile(p)->GetNumberOfCards();
            // An empty pile has no top card to ask about, so n = 0 skips the loop.
            for (int16_t f = 14; f <= 17 && n > 0; ++f) {
                if (g.ValidMove(p, n, f, g.GetPile(f)->GetNumberOfCards())) {
                    EXPECT_EQ(g.IsMoveSafe(p, n), 0) << "seed " << seed;
                }
            }
        }
        dealsWithAutoplay += g.Score() > 0;
    }
    // Without this the test could pass on forty deals in which nothing went up.
    EXPECT_GT(dealsWithAutoplay, 0);
}
