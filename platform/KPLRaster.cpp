#include "KPLRaster.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace KPLRaster {
namespace {

// Which quarter a start angle names: the signs of x and y (y downwards).
bool QuarterSigns(int startDegrees, int &sx, int &sy)
{
    switch (((startDegrees % 360) + 360) % 360) {
    case 0: sx = 1; sy = -1; return true;
    case 90: sx = -1; sy = -1; return true;
    case 180: sx = -1; sy = 1; return true;
    case 270: sx = 1; sy = 1; return true;
    default: return false;
    }
}

// Half-open membership on one axis of a quarter: the centre line belongs to the
// quarter on its positive side only.
bool OnSide(int64_t d, int sign)
{
    return d * sign > 0 || (d == 0 && sign > 0);
}

// Floor and ceiling of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

} // namespace

void FillArc(int x, int y, int w, int h, int startDegrees, int sweepDegrees, const SpanFn &span)
{
    if (w <= 0 || h <= 0)
        return;
    bool whole = sweepDegrees >= 360;
    int sx = 0, sy = 0;
    if (!whole && (sweepDegrees != 90 || !QuarterSigns(startDegrees, sx, sy)))
        return;
    // Doubled coordinates keep the centre (x + w/2, y + h/2) on the grid.
    const int64_t cx2 = 2LL * x + w, cy2 = 2LL * y + h;
    const int64_t ww = int64_t{w} * w, hh = int64_t{h} * h;
    for (int py = y; py <= y + h; ++py) {
        int64_t dY = 2LL * py - cy2;
        if (!whole && !OnSide(dY, sy))
            continue;
        int first = 0, last = -1;
        for (int px = x; px <= x + w; ++px) {
            int64_t dX = 2LL * px - cx2;
            if (!whole && !OnSide(dX, sx))
                continue;
            int64_t f = dX * dX * hh + dY * dY * ww - ww * hh;
            bool inside = f < 0 || (f == 0 && (dX < 0 || (dX == 0 && dY < 0)));
            if (!inside)
                continue;
            if (last < first)
                first = px;
            last = px;
        }
        if (last >= first)
            span(py, first, last + 1);
    }
}

void ArcOutline(int x, int y, int w, int h, int startDegrees, int sweepDegrees, const PointFn &point)
{
    if (w < 0 || h < 0)
        return;
    bool whole = sweepDegrees >= 360;
    int qx = 0, qy = 0;
    if (!whole && (sweepDegrees != 90 || !QuarterSigns(startDegrees, qx, qy)))
        return;
    const int64_t cx2 = 2LL * x + w, cy2 = 2LL * y + h;
    const int64_t ww = int64_t{w} * w, hh = int64_t{h} * h;
    auto F = [&](int64_t X, int64_t Y) { return X * X * hh + Y * Y * ww - ww * hh; };

    // One quarter (x <= 0, y <= 0 about the centre, doubled coordinates) by the
    // midpoint rule: x-major from the top while the slope is below 1, then
    // y-major down to the horizontal axis.
    std::vector<std::pair<int64_t, int64_t>> quarter;
    int64_t X = -(w % 2), Y = -h;
    quarter.emplace_back(X, Y);
    while (hh * std::llabs(X) < ww * std::llabs(Y) && -X < w) {
        X -= 2;
        if (F(X, Y + 1) >= 0)
            Y += 2;
        quarter.emplace_back(X, Y);
    }
    while (Y < -(h % 2)) {
        Y += 2;
        if (F(X - 1, Y) <= 0)
            X -= 2;
        quarter.emplace_back(X, Y);
    }

    for (auto [qX, qY] : quarter) {
        for (int mx : {1, -1}) {
            for (int my : {1, -1}) {
                int64_t dX = mx * qX, dY = my * qY;
                if (!whole && (dX * qx < 0 || dY * qy < 0))
                    continue;
                point(static_cast<int>((dX + cx2) / 2), static_cast<int>((dY + cy2) / 2));
            }
        }
    }
}

void Line(int x1, int y1, int x2, int y2, const PointFn &point)
{
    int dx = x2 - x1, dy = y2 - y1;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    int major = xMajor ? std::abs(dx) : std::abs(dy);
    int minor = xMajor ? dy : dx;
    int step = (xMajor ? dx : dy) >= 0 ? 1 : -1;
    if (major == 0) {
        point(x1, y1);
        return;
    }
    // Offset along the minor axis rounded to nearest, halves away from the
    // start point.
    int minorSign = minor >= 0 ? 1 : -1;
    int64_t absMinor = std::abs(minor);
    for (int k = 0; k <= major; ++k) {
        int64_t off = (2 * k * absMinor + major) / (2LL * major);
        int m = static_cast<int>(off) * minorSign;
        if (xMajor)
            point(x1 + k * step, y1 + m);
        else
            point(x1 + m, y1 + k * step);
    }
}

void FillPolygon(std::span<const KPLPolyPoint> points, const SpanFn &span)
{
    size_t n = points.size();
    if (n < 3)
        return;
    int ymin = points[0].y, ymax = points[0].y;
    for (const auto &p : points) {
        ymin = std::min<int>(ymin, p.y);
        ymax = std::max<int>(ymax, p.y);
    }
    std::vector<int64_t> xs;
    for (int y = ymin; y < ymax; ++y) {
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            int64_t ax = points[i].x, ay = points[i].y;
            int64_t bx = points[(i + 1) % n].x, by = points[(i + 1) % n].y;
            if (ay == by)
                continue;
            if (ay > by) {
                std::swap(ax, bx);
                std::swap(ay, by);
            }
            if (y < ay || y >= by)
                continue;
            // Crossing at ax + (y - ay)(bx - ax)/(by - ay); pixel x is right of
            // it when x >= crossing, so only the ceiling matters.
            xs.push_back(CeilDiv(ax * (by - ay) + (y - ay) * (bx - ax), by - ay));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            if (xs[i] < xs[i + 1])
                span(y, static_cast<int>(xs[i]), static_cast<int>(xs[i + 1]));
    }
}

} // namespace KPLRaster
