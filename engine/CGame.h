#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "CMyButton.h"
#include "CPile.h"
#include "KPLGeometry.h"
#include "TAVFlight.h"

// Move kinds handed to the move and animation operations.
enum : int16_t {
    kMoveReturn = 0,   // a dragged card back to its own place (nothing recorded)
    kMoveDrop = 1,     // dropped on the highlighted pile
    kMoveThrow = 2,
    kMoveClick = 4,    // click or double-click move to a found destination
    kMoveAutoPlay = 5,
    kMoveUndo = 6,
    kMoveRedo = 7,
    kMoveStock = 9,    // a deal from the stock, and undo or redo touching pile 1
    kMoveFlip = 11,    // a card turned over in place
};

// Hilite kinds given to CPile::HiliteCard.
enum : int16_t {
    kHiliteAsked = 0,      // a card of an asked rank or suit; a drop target
    kHiliteToEmpty = 1,    // the card can move to an empty play pile
    kHiliteOntoCard = 5,   // onto a card of a play pile
    kHiliteFoundation = 10 // to a foundation; the flash of a clicked card
};

// The rules of a game and the one place where cards move. Pile 1 is the stock,
// the play piles follow, the foundations are one run from fFirstFoundation.
class CGame {
public:
    static constexpr int16_t kMaxPiles = 53;

    CGame();
    virtual ~CGame();
    CGame(const CGame &) = delete;
    CGame &operator=(const CGame &) = delete;

    virtual void IGame(uint8_t flag);
    virtual void ITheGame(uint8_t restore);
    virtual void Deal();
    virtual void Draw();
    virtual void GetHintRect(KPLRect *out);
    virtual void AdjustLayout(uint8_t firstTime);
    // Places of the in-window buttons that cover none of the piles of the
    // layout at the current window size.
    virtual TAVButtonPlaces ButtonPlaces();
    virtual void FinishShowingMovesToClickedSpace();
    // 1 when the card (with the cards above it) may go onto dstCard of dstPile.
    virtual int16_t ValidMove(int16_t srcPile, int16_t srcCard, int16_t dstPile, int16_t dstCard);
    virtual uint8_t FindValidMove(int16_t pile, int16_t card, int16_t *dstPile, int16_t *dstCard);
    virtual int16_t CountValidMoves();
    virtual bool AnyGoodMovesLeft();
    virtual bool IsThereAValidMove();
    virtual bool IsThereAFoundationMove();
    virtual void HiliteAllMoves();
    virtual void MoveCard(KPLPoint velocity, KPLRect *rect, int16_t src, int16_t srcCard,
                          int16_t dst, uint8_t flip, int16_t kind);
    virtual void MoveSequenceOfCards(KPLPoint velocity, KPLRect *rect, int16_t src,
                                     int16_t firstCard, int16_t dst, int16_t kind);
    virtual void DoForceMove(int16_t src, int16_t srcCard, int16_t dst, uint8_t unused1,
                             uint8_t flip, uint8_t unused2, int16_t kind);
    virtual void SmartAutoPlay();
    virtual int16_t IsMoveSafe(int16_t pile, int16_t card);
    virtual void FlipPile(int16_t src, int16_t dst);
    virtual void Click(KPLPoint pt);
    virtual void CheatClick(KPLPoint pt);
    virtual int16_t GetCheatDialogID();
    virtual void FlipDeck(uint8_t flash);
    virtual void FixCursor(KPLPoint pt);
    virtual void WhereIsPoint(KPLPoint pt, int16_t *pile, int16_t *card);
    virtual int16_t Score();
    virtual bool IsScoreBetter(int16_t a, int16_t b);
    virtual void SaveGame();
    virtual void ReadGame();

    CPile *GetPile(int16_t n) const;
    int16_t GetNumberOfPiles() const { return fNumPiles; }
    void WhereIsRect(const KPLRect *rect, int16_t *pile, int16_t *card);
    void WhereIsCard(int16_t value, int16_t suit, int16_t *pile, int16_t *card);
    void CheckPilesForAdjustment();
    void DrawSpecialHintPICT(uint8_t hilite);
    void DrawToOffscreen();

    // Move search, hints and autoplay.
    uint8_t DoubleClick(int16_t pile, int16_t card);
    void HiliteCardsByRank(int16_t value);
    void HiliteCardsBySuit(int16_t suit);
    void AutoPlay();
    void ForcedAutoPlay();
    // Lowest top value over the foundations (empty counts 0); 1000 without foundations.
    int16_t LowestFoundationValue();

    // Drag, click and throw. A press starts a drag of one card or of the run
    // from `card` up; motion steps follow the pointer and the release decides
    // between a drop, a throw, a return and a click move.
    int16_t TrackCardDrag(int16_t pile, int16_t card, int16_t *unused);
    int16_t TrackMultiCardDrag(int16_t pile, int16_t card, int16_t *unused);
    void StartColorDragGraphics();
    void StartColorMultiDragGraphics();
    void MouseMovedColorDragGraphics();
    void MouseMovedColorMultiDragGraphics();
    void FinishColorDragGraphics();
    void FinishColorMultiDragGraphics();
    void FinishCardDrag();
    void FinishMultiCardDrag();
    // The pile a card thrown from rect with this pointer travel lands on:
    // *found is 1 with the pile and the slot it takes, else 0.
    void DoWackyMove(int16_t srcPile, int16_t srcCard, const KPLRect *rect, int16_t *dstPile,
                     int16_t *dstCard, uint8_t *found, KPLPoint velocity);

    // Move animations.
    void DoAnimation(int16_t kind, KPLPoint velocity, KPLRect *rect, int16_t src, int16_t srcCard,
                     int16_t dst, int16_t dstCard, uint8_t flip);
    void DoMultiCardAnimation(int16_t kind, KPLPoint velocity, KPLRect *rect, int16_t src,
                              int16_t srcCard, int16_t dst, int16_t dstCard, int16_t dy);
    void ReturnCardAnimation(KPLPoint velocity, int16_t value, int16_t suit, KPLRect *rect,
                             int16_t pile, int16_t card);
    void DoDragAnimation(KPLPoint velocity, int16_t value, int16_t suit, KPLRect *rect,
                         int16_t dst, int16_t dstCard);
    void ThrowCardAnimation(KPLPoint velocity, int16_t value, int16_t suit, KPLRect *rect,
                            int16_t dst, int16_t dstCard, int16_t kind);
    void ReturnPileAnimation(KPLPoint velocity, int16_t count, const int16_t *values,
                             const int16_t *suits, KPLRect *rect, int16_t pile, int16_t card,
                             int16_t dy);
    void DoDragPileAnimation(KPLPoint velocity, int16_t count, const int16_t *values,
                             const int16_t *suits, KPLRect *rect, int16_t dst, int16_t dstCard,
                             int16_t dy);
    void ThrowPileAnimation(KPLPoint velocity, int16_t count, const int16_t *values,
                            const int16_t *suits, KPLRect *rect, int16_t dst, int16_t dstCard,
                            int16_t dy, int16_t kind);
    // The 40-pixel start vector of a move that does not come from a drag.
    KPLPoint AngledVelocity(const KPLRect &from, int16_t dst, int16_t dstCard);

    // Score box.
    void DrawScore();
    void ReallyDrawScore(int16_t score);
    // The box's inner area drawn pressed, from the score drawn last.
    void HiliteScore();
    // One digit picture (code 0 to 9, 13 the minus sign; 11 a blank) into
    // gDrawView, centred in a 25-pixel cell whose top-left is at.
    void DrawDigit(int16_t code, KPLPoint at);

    int16_t fNumPiles = 0;
    int16_t fWastePile = 0;      // the pile FlipDeck deals onto; 0 when none
    int16_t fCardsPerFlip = 0;
    uint8_t fFlashEmptyStock = 0;
    int16_t fFirstFoundation = 0;
    int16_t fNumFoundations = 0;
    int16_t fWinScore = 0;
    int16_t fShownScore = 0;
    char fName[52] = {};
    std::array<std::unique_ptr<CPile>, kMaxPiles + 1> fPiles; // entry 0 unused
    uint32_t fStartTime = 0;
    int16_t fScoreLeft = 0;
    int16_t fScoreTop = 0;
    uint32_t fDealSeed = 0;
    uint8_t fFromWinnableList = 0;
    uint8_t fCheated = 0;
    int16_t fCheatCount = 0;
    int16_t fCheatDialogID = 0;

protected:
    // Takes pile n into the table (1 to kMaxPiles).
    void InstallPile(int16_t n, std::unique_ptr<CPile> pile);
    // The end of every game's set-up once its piles are in: the layout, then
    // the saved deal read back (restore) or a new deal.
    void LayOutAndDeal(uint8_t restore);
    // The 52 cards in order, face down and undrawn, onto pile.
    static void FillWithFullDeck(CPile *pile);
    // Every pile drawn into off-screen 1 and copied to the window.
    void DrawEveryPile();
    // Erases the slot a card will take on dst, in the look of mode; the erased area.
    KPLRect EraseNextSlot(int16_t dst, int16_t mode);
    // Moves the top card of src onto dst with its face, drawing nothing.
    void TransferTopCard(int16_t src, int16_t dst);
    // The bookkeeping a player's move starts with: a return goes back to its
    // own place, a move onto its own pile becomes a flip, anything else is a
    // card moved and is noted in the history. The card's place on dst.
    int16_t NoteMove(int16_t src, int16_t srcCard, int16_t *dst, uint8_t flip, int16_t *kind);
    // Whether pile is one of the foundations.
    bool IsFoundation(int16_t pile) const;
    int16_t LastFoundation() const { return static_cast<int16_t>(fFirstFoundation + fNumFoundations - 1); }
    int16_t KindOfEntry(int16_t dstPile) const;
    static bool AutoPlayFollows(int16_t kind);
    // Calls visit(pile, card, destination pile) for every face-up card of the
    // piles before the foundations (the stock left out) that has a valid move.
    template <class Visit>
    void ForEachValidMove(Visit visit)
    {
        for (int16_t p = 2; p < fFirstFoundation; ++p) {
            CPile *pile = fPiles[p].get();
            for (int16_t c = 1; c <= pile->GetNumberOfCards(); ++c) {
                int16_t dp, dc;
                if (pile->IsFaceUp(c) && FindValidMove(p, c, &dp, &dc))
                    visit(p, c, dp);
            }
        }
    }
};

// Manhattan distance between the top-left corners of two rectangles.
int16_t DistanceMoved(const KPLRect *a, const KPLRect *b);
// The flying sound of a move kind.
void PlayAppropriateFlyingSound(int16_t kind);
