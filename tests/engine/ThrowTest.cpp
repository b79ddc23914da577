// The throw target: which pile a card released in motion goes to, on a table
// of piles placed at chosen bearings around the card.
#include <cmath>
#include <set>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {
// The piles around the card share one distance, so bearing and weight alone decide between them.
// Tops stay within 100 to 500 and lefts within 200 to 600, well inside int16_t.
constexpr int kCardTop = 300, kCardLeft = 400, kDistance = 200;

struct PileSpec {
    float degrees; // bearing from the card: 0 up, clockwise
    int16_t cards = 0;
};

// Pile 1 is the card's own pile; the others lie around it. Piles from
// firstFoundation up are foundations. ValidMove accepts the piles in
// `accepted`; FindValidMove names `preferred` (0 for none).
class ThrowTable : public CGame {
public:
    // The spec at index i becomes pile i + 2. With two piles in all, a firstFoundation of 2 gives
    // one foundation, while 9 gives 2 - 9 + 1 = -6, which is raised to 0.
    ThrowTable(const std::vector<PileSpec> &around, int16_t firstFoundation, std::set<int16_t> accepted,
               int16_t preferred)
        : accepted_(std::move(accepted)), preferred_(preferred)
    {
        fNumPiles = static_cast<int16_t>(around.size() + 1);
        fFirstFoundation = firstFoundation;
        fNumFoundations = static_cast<int16_t>(std::max(0, fNumPiles - firstFoundation + 1));
        Add(1, kCardTop, kCardLeft, 1);
        for (size_t i = 0; i < around.size(); ++i) {
            // Top grows downwards, hence the minus before the cosine: 0 degrees lands at top 100,
            // left 400, and 90 degrees at top 300, left 600.
            const double a = around[i].degrees * M_PI / 180.0;
            Add(static_cast<int16_t>(i + 2), static_cast<int>(std::lround(kCardTop - kDistance * std::cos(a))),
                static_cast<int>(std::lround(kCardLeft + kDistance * std::sin(a))), around[i].cards);
        }
    }
    int16_t ValidMove(int16_t, int16_t, int16_t dstPile, int16_t) override { return accepted_.count(dstPile) ? 1 : 0; }
    // The outputs are written only when a pile is preferred; the slot is then one above that
    // pile's last card.
    uint8_t FindValidMove(int16_t, int16_t, int16_t *dstPile, int16_t *dstCard) override
    {
        if (preferred_ == 0)
            return 0;
        *dstPile = preferred_;
        *dstCard = static_cast<int16_t>(fPiles[preferred_]->GetNumberOfCards() + 1);
        return 1;
    }

private:
    // A count of 0 skips the loop and leaves the pile empty. The cards go in before InstallPile,
    // because the move gives the pointer away.
    void Add(int16_t n, int top, int left, int16_t cards)
    {
        auto pile = std::make_unique<CPile>();
        KPLRect r{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + gCardHeight),
                  static_cast<int16_t>(left + gCardWidth)};
        pile->IPile(&r, 0, 0, CPile::kMaxSlots);
        for (int16_t c = 1; c <= cards; ++c)
            pile->AddNewCard(c, 1, 1, 0);
        InstallPile(n, std::move(pile));
    }
    std::set<int16_t> accepted_;
    int16_t preferred_;
};

struct ThrowCase {
    const char *name;
    std::vector<PileSpec> around; // piles 2, 3, ...
    int16_t firstFoundation;      // beyond the last pile: no foundations
    std::set<int16_t> accepted;
    int16_t preferred;
    KPLPoint travel;              // v, h
    int16_t target;               // 0: no throw
};

// Twenty up at bearing 0, so a pile's own degrees are also its angle off the throw.
const KPLPoint kUp{-20, 0};
} // namespace

class ThrowTest : public EngineTest {};

TEST_F(ThrowTest, TargetByBearingWeightAndOrder)
{
    // Travel adds both parts: 4 + 3 = 7 is too short, 4 + 4 = 8 is enough. Halving turns 120 into
    // 60, which loses to 50, and 90 into 45, which beats 50. A preferred foundation at 100 counts
    // as 50 and loses to 40; halved twice it would be 25 and win. A travel of {20, -3} points to
    // about 188.5 degrees, 18.5 from the pile at 170 but 71.5 from the one at -100.
    const std::vector<ThrowCase> cases = {
        {"travel of 7 throws nothing", {{45}}, 9, {2}, 0, {-4, 3}, 0},
        {"travel of 8 throws", {{45}}, 9, {2}, 0, {-4, 4}, 2},
        {"118 degrees off is within reach", {{118}}, 9, {2}, 0, kUp, 2},
        {"122 degrees off is out of reach", {{122}}, 9, {2}, 0, kUp, 0},
        {"-118 degrees off is within reach", {{-118}}, 9, {2}, 0, kUp, 2},
        {"a foundation behind the throw is halved into reach", {{170}}, 2, {2}, 0, kUp, 2},
        {"the preferred pile behind the throw is halved into reach", {{170}}, 9, {2}, 2, kUp, 2},
        {"a plain pile nearer the bearing beats a halved foundation", {{50}, {120}}, 3, {2, 3}, 0, kUp, 2},
        {"a halved foundation beats a plain pile further round", {{50}, {90}}, 3, {2, 3}, 0, kUp, 3},
        {"a preferred foundation is halved only once", {{40}, {100}}, 3, {2, 3}, 3, kUp, 2},
        {"a tie goes to the lower pile", {{-60}, {60}}, 9, {2, 3}, 0, kUp, 2},
        {"a tie goes to the lower pile, the other way round", {{60}, {-60}}, 9, {2, 3}, 0, kUp, 2},
        {"the card's own pile is never the target", {{90}}, 9, {1, 2}, 0, kUp, 2},
        {"a pile that refuses the card is passed over", {{0}, {30}}, 9, {3}, 0, kUp, 3},
        {"bearings grow clockwise: a throw to the right", {{-90}, {90}}, 9, {2, 3}, 0, {0, 20}, 3},
        {"bearings wrap around straight down", {{170}, {-100}}, 9, {2, 3}, 0, {20, -3}, 2},
        {"nothing accepts the card", {{0}, {10}}, 9, {}, 0, kUp, 0},
    };
    for (const ThrowCase &c : cases) {
        ThrowTable table(c.around, c.firstFoundation, c.accepted, c.preferred);
        const KPLRect card = table.GetPile(1)->CardRect(1);
        // Start values that tell an untouched output from a written one: without a throw, found
        // must become 0 while pile keeps its -7.
        int16_t pile = -7, slot = -7;
        uint8_t found = 9;
        table.DoWackyMove(1, 1, &card, &pile, &slot, &found, c.travel);
        if (c.target == 0) {
            EXPECT_EQ(found, 0) << c.name;
            EXPECT_EQ(pile, -7) << c.name << ": the outputs are left alone";
        } else {
            EXPECT_EQ(found, 1) << c.name;
            EXPECT_EQ(pile, c.target) << c.name;
        }
    }
}

TEST_F(ThrowTest, TheTargetSlotIsTheOneAboveTheTopCard)
{
    for (int16_t cards : {int16_t{0}, int16_t{1}, int16_t{12}}) {
        ThrowTable table({{0, cards}}, 9, {2}, 0);
        const KPLRect card = table.GetPile(1)->CardRect(1);
        // Zeros will do here, since the expected slot is at least 1: an empty pile gives 1, twelve
        // cards give 13.
        int16_t pile = 0, slot = 0;
        uint8_t found = 0;
        table.DoWackyMove(1, 1, &card, &pile, &slot, &found, kUp);
        EXPECT_EQ(found, 1);
        EXPECT_EQ(slot, cards + 1);
    }
}
