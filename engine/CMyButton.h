#pragma once
#include <cstdint>

#include "KPLGeometry.h"

// A picture button drawn on the table. Its picture is fPictID, pressed
// fPictID + 1; once drawn, its hit area is the rectangle the picture took.
class CMyButton {
public:
    CMyButton() = default;
    virtual ~CMyButton() = default;
    CMyButton(const CMyButton &) = delete;
    CMyButton &operator=(const CMyButton &) = delete;

    virtual void DoCommand();
    // Places the button for the current window size.
    virtual void Move();
    virtual void DoMouseMoved(KPLPoint where);
    virtual void DoMouseUp();

    void IButton(int16_t pictID);
    // Draws the button as it is (shown or erased) and copies it to the window.
    void Draw();
    // Draws the pressed picture and copies it to the window.
    void Hilite();
    uint8_t PtInButton(KPLPoint where) const;
    // Starts following a press on the button; the mouse-tracking mode is 2
    // until the release.
    int16_t TrackButtonPress();
    void Show();
    void Hide();
    uint8_t IsVisibile() const { return fVisible; }

    KPLRect fButtonRect{};
    int16_t fPictID = 0;
    uint8_t fVisible = 0;

protected:
    // Takes the new place; a shown button shows again there.
    void PlaceAt(const KPLRect &r);
};

// Gives up the deal (after the confirmation question) and deals the next.
class CGiveUpButton : public CMyButton {
public:
    void DoCommand() override;
    void Move() override;
};

class CHelpButton : public CMyButton {
public:
    void DoCommand() override;
    void Move() override;
};

// A card-sized place left of centre; only its placement exists.
class CDrawButton : public CMyButton {
public:
    void Move() override;
};

// Where the give-up and the help button stand at the current window size.
struct TAVButtonPlaces {
    KPLRect giveUp, help;
};
// The top-right corner of the table, the give-up button under the help button.
TAVButtonPlaces CornerButtonPlaces();

extern CMyButton *gCurrentButtonToTrack; // the button being pressed, or null
extern uint8_t gInButton;                // the pointer is inside it (drawn pressed)
