#pragma once
#include "CPile.h"

// A squared pile: every card on one spot, seen from above, stepping 1 pixel up
// and right every fifth slot. Only the top card can be hit or highlighted.
class CStack : public CPile {
public:
    void IPile(const KPLRect *first, int16_t dx, int16_t dy, int16_t capacity) override;
    void SetPileRects(const KPLRect *first, int16_t dx, int16_t dy, int16_t count,
                      uint8_t reinitialise) override;
    void SetPileBoundaries(int16_t dx, int16_t dy, int16_t columns, int16_t rows) override;
    int16_t CheckForAdjustment() override;
    void AdjustPileRects() override;
    void Draw() override;
    void GetPileRect(KPLRect *out) override;
    void CopyCardFromOffscreen1(int16_t card) override;
    void CopyCardFromOffscreen2(int16_t card) override;
    void HiliteCard(int16_t card, int16_t kind) override;
    void UnhiliteCard(int16_t card) override;
    void GetCardHiliteRgn(int16_t card, KPLRegion *out) override;
    void AddNewCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw) override;
    void RemoveTopCard(int16_t *value, int16_t *suit, uint8_t redrawTop, uint8_t draw) override;
    int16_t PtInPile(KPLPoint pt) override;

protected:
    void PlaceStackSlots(const KPLRect *first);
    void DrawStackMode(int16_t mode);
};

// A stack drawn with its own stack mode; no game of the collection makes one.
class CNoEmptyPlayStack : public CStack {
public:
    void Draw() override;
};

// The deal source: an empty deck shows bare table.
class CDeck : public CStack {
public:
    void Draw() override;
};

// A stock that can be turned over again: an empty one shows the redeal button.
class CDeckWithRedeal : public CStack {
public:
    void Draw() override;
    void DrawTopCard() override;
    void Hilite() override;
    virtual void Unhilite();
};

// A stock with a limited number of redeals; no game of the collection makes one.
class CDeckWithLimitedRedeal : public CStack {
public:
    void Draw() override;
    void DrawTopCard() override;
    void Hilite() override;
    virtual void Unhilite();

    int16_t fRedealsLeft = 0;
};

// A foundation, built from its start card, shown greyed while it is empty.
class CFoundation : public CStack {
public:
    CFoundation();
    void SetStartCard(int16_t value, int16_t suit);
    void GetStartCard(int16_t *value, int16_t *suit) const;
    void Draw() override;
    void GetCardInfo(int16_t card, int16_t *value, int16_t *suit) override;

    CCard fStartCard;
};
