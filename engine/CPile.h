#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "CCard.h"
#include "KPLGeometry.h"
#include "KPLRegion.h"

// The answer of a rectangle hit test: overlap area and card number.
struct CRectHit {
    int16_t area;
    int16_t card;
};

// A pile: a fixed array of card slots laid out from a first slot rectangle with
// a spacing, so every slot's place is known whether or not it holds a card.
// Cards are numbered from 1 (bottom) to the count (top); card 0 names the pile.
class CPile {
public:
    static constexpr int16_t kMaxSlots = 104;

    CPile() = default;
    virtual ~CPile() = default;
    CPile(const CPile &) = delete;
    CPile &operator=(const CPile &) = delete;

    virtual void IPile(const KPLRect *first, int16_t dx, int16_t dy, int16_t capacity);
    virtual void SetPileRects(const KPLRect *first, int16_t dx, int16_t dy, int16_t count,
                              uint8_t reinitialise);
    virtual void SetPileBoundaries(int16_t dx, int16_t dy, int16_t columns, int16_t rows);
    // Fits the spacing to the boundary; 1 when it changed.
    virtual int16_t CheckForAdjustment();
    virtual void AdjustPileRects();
    virtual void Draw();
    virtual void DrawTopCard();
    virtual void GetPileRect(KPLRect *out);
    virtual void CopyCardFromOffscreen1(int16_t card);
    virtual void CopyCardFromOffscreen2(int16_t card);
    virtual void Hilite();
    virtual void HiliteCard(int16_t card, int16_t kind);
    virtual void UnhiliteCard(int16_t card);
    virtual void GetCardHiliteRgn(int16_t card, KPLRegion *out);
    virtual void AddNewCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw);
    virtual void RemoveTopCard(int16_t *value, int16_t *suit, uint8_t redrawTop, uint8_t draw);
    // Card number under pt; 0 for a hit on an empty pile, -1 for a miss.
    virtual int16_t PtInPile(KPLPoint pt);
    virtual CRectHit RectInPile(const KPLRect *rect);
    virtual void GetCardInfo(int16_t card, int16_t *value, int16_t *suit);

    int16_t GetNumberOfCards() const { return fNumCards; }
    int16_t GetMaxCards() const { return fMaxCards; }
    void GetCardRect(int16_t card, KPLRect *out) const;
    KPLRect CardRect(int16_t card) const;
    void GetMaxPileRect(KPLRect *out) const;
    // The slot's card; null outside 1 to the capacity.
    CCard *GetCard(int16_t card) const;
    // Face of a held card; false outside 1 to the count.
    bool IsFaceUp(int16_t card) const;
    void Erase();
    void CopyFromOffscreen1();
    void CopyFromOffscreen2();
    void Unhilite();
    void FlipTopCard();
    void Shuffle();
    void Sort(int16_t value);
    // First card (from the bottom) of that value and suit; 0 when none.
    int16_t WhereIs(int16_t value, int16_t suit);
    int16_t TrackMouse(int16_t card);
    void PopUpCard(int16_t card);
    void PopUpCardMouseMoved();
    void PopUpCardMouseUp();

    int16_t fNumCards = 0;
    int16_t fMaxCards = 0;
    std::array<std::unique_ptr<CCard>, kMaxSlots + 1> fCards; // slot 0 unused
    int16_t fCurDX = 0;
    int16_t fCurDY = 0;
    int16_t fMaxWidth = 0;  // widest area the pile may cover, card included
    int16_t fMaxHeight = 0; // tallest area; 0 means no vertical limit
    int16_t fBaseDX = 0;    // the spacing the pile returns to when room allows
    int16_t fBaseDY = 0;

protected:
    // Places slots 1 to count at first offset by (i - 1) x (dy down, dx right).
    void PlaceSpreadSlots(const KPLRect *first, int16_t dx, int16_t dy, int16_t count);
    void ClearSlot(int16_t card);
    // Pushes gDrawView's mask minus the card above `card`, so it stays untouched.
    void PushCoverMask(int16_t card);
    // The rounded card shape of a rectangle.
    static void SetCardShape(KPLRegion *region, const KPLRect &r);

    KPLRegion fMaskRgn; // scratch clip while a covered card is drawn

    // Pop-up state of a covered card raised out of the pile.
    KPLRect fPopUpRect{};
    KPLRect fPopUpRaised{};
    int16_t fPopUpCard = -666;
};

// A pile that shows nothing when it is empty.
class CNoEmptyPlayPile : public CPile {
public:
    void Draw() override;
};

// A pile whose card lies over up to two piles and is covered by up to two.
class CPyramidPile : public CNoEmptyPlayPile {
public:
    void HiliteCard(int16_t card, int16_t kind) override;
    void UnhiliteCard(int16_t card) override;
    void GetCardHiliteRgn(int16_t card, KPLRegion *out) override;
    void RemoveTopCard(int16_t *value, int16_t *suit, uint8_t redrawTop, uint8_t draw) override;
    CRectHit RectInPile(const KPLRect *rect) override;

    int16_t fUnderPile1 = 0;
    int16_t fUnderPile2 = 0;
    int16_t fCoverPile1 = 0;
    int16_t fCoverPile2 = 0;

private:
    bool IsCovered() const;
    void PushPyramidMask();
};
