#pragma once
// Drawing requests of moving cards, noted in one log across off-screen 1,
// off-screen 2, the moving-pile off-screen and the window, so tests can read
// a flight or a drag frame by frame.
#include <string>
#include <utility>
#include <vector>

#include "CMovingPileOffView.h"
#include "EngineTestSupport.h"
#include "KPLWindow.h"
#include "TAVAnimationTimes.h"
#include "TAVFlight.h"

namespace motiontest {

// '1' off-screen 1, '2' off-screen 2, 'P' moving pile, 'W' window.
struct Request {
    char view;
    int16_t mode;
    KPLRect src, dest;
};

inline std::vector<Request> &Log()
{
    static std::vector<Request> log;
    return log;
}

inline void Note(char view)
{
    Log().push_back({view, gDrawingMode, gSrcRect, gDestRect});
    gDrawingMode = 0;
    gHiliteMode = 2;
}

class LogOffscreen : public TAVOffscreen {
public:
    explicit LogOffscreen(char name) : name_(name) {}
    void DoDraw() override { Note(name_); }

private:
    char name_;
};

class LogMovingPile : public CMovingPileOffView {
public:
    void DoDraw() override { Note('P'); }
};

class LogWindow : public KPLWindow {
public:
    void DoDraw() override { Note('W'); }
};

// A point as (v, h), for comparisons.
inline std::pair<int16_t, int16_t> VH(KPLPoint p)
{
    return {p.v, p.h};
}

inline bool Contains(const KPLRect &outer, const KPLRect &inner)
{
    return outer.top <= inner.top && outer.left <= inner.left && outer.bottom >= inner.bottom &&
           outer.right >= inner.right;
}

inline std::string Text(const KPLRect &r)
{
    return "{" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
           std::to_string(r.right) + "}";
}

inline KPLRect CardAt(int top, int left)
{
    return {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + gCardHeight),
            static_cast<int16_t>(left + gCardWidth)};
}

// The images put into off-screen 2 (a card face, mode 4, or a run, mode 7),
// each with the request to off-screen 2 just before it and the window copy
// just after it.
struct Frame {
    KPLRect image;
    const Request *refresh = nullptr; // the off-screen 2 request before the image
    const Request *shown = nullptr;   // the window copy after it
};

inline std::vector<Frame> Frames(const std::vector<Request> &log)
{
    std::vector<Frame> frames;
    const Request *lastTo2 = nullptr;
    for (size_t i = 0; i < log.size(); ++i) {
        const Request &r = log[i];
        if (r.view == '2' && (r.mode == 4 || r.mode == 7)) {
            Frame f{r.dest, lastTo2, nullptr};
            for (size_t j = i + 1; j < log.size(); ++j)
                if (log[j].view == 'W') {
                    f.shown = &log[j];
                    break;
                }
            frames.push_back(f);
        }
        if (r.view == '2')
            lastTo2 = &r;
    }
    return frames;
}

// An engine with recording views in place of the off-screen set and window,
// flying cards on.
class MotionTest : public enginetest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        gOffscreen1 = &off1;
        gOffscreen2 = &off2;
        gMovingPileOffView = &movingPile;
        window.bounds = {0, 0, gWindowHeight, gWindowWidth};
        gKPLWindow = &window;
        gDrawView = &off1;
        gFlyingCardsOn = 1;
        Log().clear();
    }
    void TearDown() override
    {
        gOffscreen1 = nullptr;
        gOffscreen2 = nullptr;
        gMovingPileOffView = nullptr;
        gKPLWindow = nullptr;
        gDrawView = nullptr;
        Log().clear();
        EngineTest::TearDown();
    }

    LogOffscreen off1{'1'}, off2{'2'};
    LogMovingPile movingPile;
    LogWindow window;
};

} // namespace motiontest
