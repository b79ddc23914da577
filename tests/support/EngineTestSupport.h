#pragma once
// Shared set-up of the engine tests: window sizes, a test clock, hooks that
// note sounds, and a way to lay out any position from card names.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCardList.h"
#include "CFreeCell.h"
#include "CGame.h"
#include "CKlondike.h"
#include "CUndoManager.h"
#include "KPLUtilities.h"
#include "TAVCardDrawing.h"
#include "TAVDrawing.h"
#include "TAVGlobals.h"
#include "TAVShellHooks.h"
#include "ResetWorld.h"

namespace enginetest {

struct WindowSize {
    int16_t width, height, cardWidth, cardHeight;
};

// The seven window sizes: window and card dimensions.
inline WindowSize SizeOf(int index)
{
    static const WindowSize kSizes[] = {{508, 302, 38, 53},   {636, 340, 48, 68},
                                        {636, 400, 48, 68},   {800, 500, 56, 80},
                                        {1000, 625, 72, 100}, {1210, 740, 90, 125},
                                        {1460, 850, 108, 150}};
    return kSizes[index - 1];
}

inline void UseWindowSize(int index)
{
    WindowSize s = SizeOf(index);
    gWindowSize = static_cast<int16_t>(index);
    gWindowWidth = s.width;
    gWindowHeight = s.height;
    gCardWidth = s.cardWidth;
    gCardHeight = s.cardHeight;
    gCardCurve = 8;
    SetUpOffScreenRectArray();
}

struct Card {
    int16_t value = 0;
    int16_t suit = 0;
    bool faceUp = true;
    friend bool operator==(const Card &, const Card &) = default;
};

// "AS", "TD", "QH", "KC"; a trailing '#' marks a face-down card.
inline Card ParseCard(const std::string &text)
{
    static const std::string kRanks = "A23456789TJQK";
    static const std::string kSuits = "SCDH";
    Card c;
    c.value = static_cast<int16_t>(kRanks.find(text.at(0)) + 1);
    c.suit = static_cast<int16_t>(kSuits.find(text.at(1)) + 1);
    c.faceUp = !(text.size() > 2 && text[2] == '#');
    return c;
}

inline std::string CardName(int16_t value, int16_t suit)
{
    static const char *kRanks = "?A23456789TJQK";
    static const char *kSuits = "?SCDH";
    return {kRanks[value], kSuits[suit]};
}

inline std::vector<Card> PileCards(const CGame &game, int16_t pile)
{
    std::vector<Card> cards;
    CPile *p = game.GetPile(pile);
    for (int16_t i = 1; i <= p->GetNumberOfCards(); ++i) {
        CCard *c = p->GetCard(i);
        cards.push_back({c->fValue, c->fSuit, c->fFaceUp != 0});
    }
    return cards;
}

// The pile as text, bottom card first: "KS QH 5D#".
inline std::string PileText(const CGame &game, int16_t pile)
{
    std::string text;
    for (const Card &c : PileCards(game, pile)) {
        if (!text.empty())
            text += ' ';
        text += CardName(c.value, c.suit);
        if (!c.faceUp)
            text += '#';
    }
    return text;
}

inline void ClearTable(CGame &game)
{
    for (int16_t p = 1; p <= game.GetNumberOfPiles(); ++p) {
        CPile *pile = game.GetPile(p);
        while (pile->GetNumberOfCards() > 0) {
            int16_t v, s;
            pile->RemoveTopCard(&v, &s, 0, 0);
        }
    }
}

// Puts the cards on the pile, bottom card first.
inline void Put(CGame &game, int16_t pile, const std::string &cards)
{
    std::istringstream in(cards);
    std::string word;
    while (in >> word) {
        Card c = ParseCard(word);
        game.GetPile(pile)->AddNewCard(c.value, c.suit, c.faceUp ? 1 : 0, 0);
    }
}

// Cards for one pile of a hand-made position, as Put takes them.
struct Layout {
    int16_t pile;
    const char *cards;
};

// A drag's motion step and its release, handed on as the window does for the
// tracking mode the press chose.
inline void DragMotion(CGame &g)
{
    if (gMouseTrackingMode == 1)
        g.MouseMovedColorMultiDragGraphics();
    else
        g.MouseMovedColorDragGraphics();
}
inline void Release(CGame &g)
{
    if (gMouseTrackingMode == 1)
        g.FinishColorMultiDragGraphics();
    else
        g.FinishColorDragGraphics();
}

inline int CardsOnTable(const CGame &game)
{
    int total = 0;
    for (int16_t p = 1; p <= game.GetNumberOfPiles(); ++p)
        total += game.GetPile(p)->GetNumberOfCards();
    return total;
}

// A headless engine: no views, sound ids noted, the frame clock on a test
// clock, fresh history and highlight list, animations off unless asked.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorld();
        UseWindowSize(4);
        gFlyingCardsOn = 0;
        gAutoPlayUpOn = 0;
        gGameStarted = 1;
        gVelocity = {};
        TAVShellHooks hooks;
        hooks.playSound = [this](int16_t id) { sounds.push_back(id); };
        hooks.showError = [this](int16_t n) { errors.push_back(n); };
        SetShellHooks(hooks);
        gUndoManager.SetUndoCounter(&undoCounter);
    }

    void TearDown() override { ResetWorld(); }

    // Deals a game from a seed as the shell does: set-up moves are not recorded.
    template <class Game> Game &Deal(uint32_t seed, bool autoplayAtDeal = false)
    {
        gTheCardList.ICardList();
        delete gGame;
        auto *made = new Game;
        Game &ref = *made;
        gGame = made;
        gUndoManager.IUndoManager();
        const uint8_t autoplay = gAutoPlayUpOn;
        gAutoPlayUpOn = autoplayAtDeal ? 1 : 0;
        SetRandSeed(seed);
        gDoingUndo = 1;
        ref.ITheGame(0);
        ref.IGame(0);
        gDoingUndo = 0;
        gAutoPlayUpOn = autoplay;
        ref.fDealSeed = seed;
        return ref;
    }

    // A dealt game whose table is then cleared, for hand-made positions.
    template <class Game> Game &EmptyTable()
    {
        Game &g = Deal<Game>(1);
        ClearTable(g);
        gMovedACard = 0;
        sounds.clear();
        return g;
    }

    // An empty table with the piles of `layout` laid on it.
    template <class Game> Game &EmptyTableWith(const std::vector<Layout> &layout)
    {
        Game &g = EmptyTable<Game>();
        for (const Layout &l : layout)
            Put(g, l.pile, l.cards);
        return g;
    }

    int Count(int16_t sound) const
    {
        int n = 0;
        for (int16_t s : sounds)
            n += s == sound;
        return n;
    }

    KPLTestClock clock{0, 1};
    std::vector<int16_t> sounds;
    std::vector<int16_t> errors;
    uint32_t undoCounter = 0;
};

} // namespace enginetest
