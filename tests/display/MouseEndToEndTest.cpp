// The real program played with the mouse: a known deal is put into the
// player's saved game, the program restores it, and a double-click, a drag,
// a refused drop, undo and redo are checked on the screen and in the store
// the program writes when it ends.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CKlondike.h"
#include "CPile.h"
#include "CSavedGame.h"
#include "KPLByteOrder.h"
#include "KPLKeyFile.h"
#include "TAVGlobals.h"
#include "TAVWindowSizes.h"

// Xlib defines None as a macro.
constexpr SavedGameFault kRecordHolds = SavedGameFault::None;

#include "ProgramDriver.h"
#include "TAVRecordTypes.h"

namespace {

using namespace programdriver;
using namespace std::chrono_literals;

constexpr int16_t kStock = 1;

// The pixels of a table rectangle (table coordinates; the table is the
// window's lowest rows).
std::vector<uint32_t> Region(const Shot &shot, int tableHeight, const KPLRect &r)
{
    std::vector<uint32_t> out;
    const int top = shot.height - tableHeight;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (x >= 0 && x < shot.width && top + y >= 0 && top + y < shot.height)
                out.push_back(shot.pixels[static_cast<size_t>(top + y) * shot.width + x]);
    return out;
}

struct PlacedCard {
    int16_t value, suit;
};

// Klondike piles: 2 to 8 the columns, 10 to 13 the foundations (10 takes suit 1).
constexpr int16_t kAcePile = 2, kNinePile = 3, kTenPile = 4, kFivePile = 5, kTwoPile = 6;
constexpr PlacedCard kAce{1, 1}, kNine{9, 2}, kTen{10, 3}, kFive{5, 1}, kTwo{2, 4};

void PutPile(CSavedGame &saved, int16_t pile, std::initializer_list<PlacedCard> cards, bool faceUp)
{
    auto &p = saved.fPiles[pile - 1];
    p = {};
    for (const PlacedCard &c : cards)
        p.cards[p.count++] = EncodeCardByte(c.value, c.suit, faceUp);
}

// One face-up card on five columns, the other 47 in the stock.
void PrepareDeal(CSavedGame &saved)
{
    for (auto &p : saved.fPiles)
        p = {};
    PutPile(saved, kAcePile, {kAce}, true);
    PutPile(saved, kNinePile, {kNine}, true);
    PutPile(saved, kTenPile, {kTen}, true);
    PutPile(saved, kFivePile, {kFive}, true);
    PutPile(saved, kTwoPile, {kTwo}, true);
    auto &stock = saved.fPiles[kStock - 1];
    for (int16_t suit = 1; suit <= 4; ++suit)
        for (int16_t value = 1; value <= 13; ++value) {
            bool used = false;
            for (const PlacedCard &c : {kAce, kNine, kTen, kFive, kTwo})
                used = used || (c.value == value && c.suit == suit);
            if (!used)
                stock.cards[stock.count++] = EncodeCardByte(value, suit, false);
        }
    std::snprintf(saved.fName.data(), saved.fName.size(), "%s", "Klondike");
    saved.fGameIndex = 12;
    saved.fWon = 0;
    saved.fCheated = 0;
}

// The player's saved game in the store: its key and its decoded record.
bool ReadSave(const std::string &path, int16_t *key, CSavedGame *saved)
{
    KPLKeyFile store;
    if (store.Open(path.c_str(), 0, 0, 0) != 0)
        return false;
    int32_t count = 0;
    const bool found = store.Count(kSaveType, &count) == 0 && count == 1 && store.GetID(kSaveType, 0, key) == 0;
    std::vector<uint8_t> bytes;
    const bool read = found && store.ReadAlloc(kSaveType, *key, bytes) == 0;
    store.Close();
    return read && saved->Decode(bytes) == kRecordHolds;
}

std::vector<int> Cards(const CSavedGame &saved, int16_t pile)
{
    std::vector<int> out;
    const auto &p = saved.fPiles[pile - 1];
    for (int i = 0; i < p.count; ++i) {
        int16_t value = 0, suit = 0;
        bool faceUp = false;
        if (DecodeCardByte(p.cards[i], &value, &suit, &faceUp))
            out.push_back(value * 10 + suit);
    }
    return out;
}

// The share of a region's pixels that show the green table, not a card.
double GreenShare(const std::vector<uint32_t> &pixels)
{
    size_t green = 0;
    for (uint32_t p : pixels) {
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        green += g > r + 20 && g > b + 10;
    }
    return pixels.empty() ? 0 : static_cast<double>(green) / pixels.size();
}

// A card's face without its rounded corners, where the table under the card
// shows through and may have been drawn by another path.
KPLRect Face(const KPLRect &r)
{
    return {static_cast<int16_t>(r.top + 4), static_cast<int16_t>(r.left + 4), static_cast<int16_t>(r.bottom - 4),
            static_cast<int16_t>(r.right - 4)};
}

int Code(PlacedCard c) { return c.value * 10 + c.suit; }

class MouseEndToEnd : public ProgramTest {};

TEST_P(MouseEndToEnd, DoubleClickDragRefusedDropUndoAndRedoReachScreenAndStore)
{
    ASSERT_TRUE(StartScreen(1280, 1024));

    // A first run makes the store with its player; the known deal then
    // replaces the player's saved game.
    {
        Program first(server->Name(), dir, GetParam());
        ASSERT_TRUE(first.WaitForWindow());
        Shot shot;
        ASSERT_TRUE(first.Settled([](const Shot &) { return true; }, &shot));
        first.PressCloseBox();
        ASSERT_EQ(first.WaitForExit(10s), std::optional<int>(0));
    }
    const std::string path = dir.Store();
    ASSERT_FALSE(path.empty());
    int16_t key = -1;
    CSavedGame saved;
    ASSERT_TRUE(ReadSave(path, &key, &saved));
    PrepareDeal(saved);
    {
        std::vector<uint8_t> bytes(CSavedGame::kRecordSize);
        saved.Encode(std::span<uint8_t, CSavedGame::kRecordSize>(bytes.data(), bytes.size()));
        KPLKeyFile store;
        ASSERT_EQ(store.Open(path.c_str(), KPLKeyFile::kOpenWritable, 0, 0), 0);
        ASSERT_EQ(store.Write(kSaveType, key, CSavedGame::kRecordSize, bytes.data()), 0);
        store.Close();
    }

    // Where the piles lie: the engine's own layout at size 6, the size a
    // 1280 x 1024 screen takes.
    const int16_t oldSize = gWindowSize;
    gWindowSize = 6;
    SetWindowSizeGlobals();
    const int tableWidth = gWindowWidth, tableHeight = gWindowHeight;
    auto layout = std::make_unique<CKlondike>();
    layout->ITheGame(0);
    const auto slot = [&](int16_t pile) { return layout->GetPile(pile)->CardRect(1); };
    const auto centre = [](const KPLRect &r, int dy = 0) {
        return std::pair{(r.left + r.right) / 2, r.top + dy};
    };
    const KPLRect ace = slot(kAcePile), nine = slot(kNinePile), ten = slot(kTenPile), five = slot(kFivePile),
                  two = slot(kTwoPile), foundation = slot(CKlondike::kFirstFoundationPile);
    gWindowSize = oldSize;
    SetWindowSizeGlobals();

    Program program(server->Name(), dir, GetParam());
    ASSERT_TRUE(program.WaitForWindow());
    const WindowAttributes a = program.Attributes();
    ASSERT_EQ(a.width, tableWidth);
    const int tableTop = a.height - tableHeight;
    const auto at = [&](const KPLRect &r) {
        const auto [x, y] = centre(r, 12);
        return program.At(x, tableTop + y);
    };
    const auto drag = [&](const KPLRect &from, const KPLRect &to) {
        const auto [x0, y0] = centre(from, 12);
        const auto [x1, y1] = centre(to, 12);
        std::string steps = program.At(x0, tableTop + y0) + " mousedown 1";
        for (int i = 1; i <= 10; ++i)
            steps += " sleep 0.03 " +
                     program.At(x0 + (x1 - x0) * i / 10, tableTop + y0 + (y1 - y0) * i / 10);
        // Held still before the release, so the drop is not a throw.
        steps += " sleep 0.3 mouseup 1";
        program.Xdotool(steps);
    };

    Shot dealt;
    ASSERT_TRUE(program.Settled([&](const Shot &s) { return s.width == tableWidth; }, &dealt));
    const auto region = [&](const Shot &s, const KPLRect &r) { return Region(s, tableHeight, r); };
    // The restored deal: a card on each of five columns, none on the foundation.
    for (const KPLRect &r : {ace, nine, ten, five, two})
        ASSERT_LT(GreenShare(region(dealt, r)), 0.1);
    ASSERT_NE(region(dealt, ace), region(dealt, nine));
    ASSERT_NE(region(dealt, foundation), region(dealt, ace));

    // Double-click the ace: it goes to its foundation.
    program.Xdotool(at(ace) + " click --repeat 2 --delay 80 1");
    Shot clicked;
    EXPECT_TRUE(program.Settled(
        [&](const Shot &s) { return region(s, ace) != region(dealt, ace); }, &clicked));
    EXPECT_NE(region(clicked, foundation), region(dealt, foundation)) << "the ace shows on the foundation";
    EXPECT_EQ(region(clicked, nine), region(dealt, nine));

    // Drag the black nine onto the red ten.
    drag(nine, ten);
    Shot dragged;
    EXPECT_TRUE(program.Settled(
        [&](const Shot &s) { return region(s, nine) != region(clicked, nine); }, &dragged));
    EXPECT_LT(GreenShare(region(clicked, nine)), 0.1);
    EXPECT_GT(GreenShare(region(dragged, nine)), 0.8) << "the nine's column is empty";
    EXPECT_NE(region(dragged, ten), region(clicked, ten));
    EXPECT_EQ(region(dragged, foundation), region(clicked, foundation));

    // The five does not go on the two: it returns, and the table is as it was.
    drag(five, two);
    Shot refused;
    EXPECT_TRUE(program.Settled([&](const Shot &s) { return s.pixels == dragged.pixels; }, &refused))
        << "the five is back on its column";

    // Backspace undoes the drag; the Edit menu's Redo makes it again.
    program.Xdotool(program.At(tableWidth / 2, tableTop + tableHeight - 20) + " key BackSpace");
    Shot undone;
    EXPECT_TRUE(program.Settled([&](const Shot &s) { return region(s, nine) == region(clicked, nine); }, &undone));
    EXPECT_EQ(region(undone, Face(ten)), region(clicked, Face(ten)));
    EXPECT_EQ(region(undone, foundation), region(clicked, foundation)) << "one undo takes back one move";

    program.Xdotool(program.At(15, 12) + " click 1");
    std::this_thread::sleep_for(300ms);
    program.Xdotool("key --delay 60 Right Down Down Return");
    Shot redone;
    EXPECT_TRUE(program.Settled([&](const Shot &s) { return region(s, nine) == region(dragged, nine); }, &redone));
    EXPECT_EQ(region(redone, Face(ten)), region(dragged, Face(ten)));
    EXPECT_EQ(region(redone, nine), region(dragged, nine));

    program.PressCloseBox();
    ASSERT_EQ(program.WaitForExit(10s), std::optional<int>(0));

    CSavedGame stored;
    ASSERT_TRUE(ReadSave(path, &key, &stored));
    EXPECT_EQ(Cards(stored, CKlondike::kFirstFoundationPile), std::vector<int>{Code(kAce)});
    EXPECT_TRUE(Cards(stored, kAcePile).empty());
    EXPECT_TRUE(Cards(stored, kNinePile).empty());
    EXPECT_EQ(Cards(stored, kTenPile), (std::vector<int>{Code(kTen), Code(kNine)}));
    EXPECT_EQ(Cards(stored, kFivePile), std::vector<int>{Code(kFive)});
    EXPECT_EQ(Cards(stored, kTwoPile), std::vector<int>{Code(kTwo)});
    EXPECT_EQ(Cards(stored, kStock).size(), 47u);
}

INSTANTIATE_TEST_SUITE_P(Programs, MouseEndToEnd, ::testing::ValuesIn(Deliverables()), DeliverableName);

} // namespace
