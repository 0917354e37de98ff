/*
 * Checks the polygon that is laid around the coloured part of a picture so that its clear rest can
 * be left out. Masks drawn by small rules are outlined, and the result is tested from two sides:
 * it must hold each coloured pixel with a margin of one, yet enclose no more than a given share of
 * the picture. Where an outline would gain little, or nothing is coloured, it must be empty.
 */
#include "platform/host/Outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace platform;

namespace {

// An alpha-only picture drawn by a rule.
struct Mask {
    int width;
    int height;
    std::vector<uint8_t> alpha;
    // Coloured pixels get 200 and not 255, so the outline has to take in partly see-through pixels
    // as well.
    Mask(int w, int h, std::function<bool(int, int)> const& coloured)
        : width(w)
        , height(h)
        , alpha(static_cast<size_t>(w) * h)
    {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                alpha[static_cast<size_t>(y) * w + x] = coloured(x, y) ? 200 : 0;
        }
    }
    std::vector<Point> outline() const { return outlineOf(alpha.data(), width, height, 1, width); }
};

// Inside or on the edge of a convex polygon of either turning.
bool inside(std::vector<Point> const& polygon, Point p)
{
    // The cross product tells on which side of an edge the point lies. Its sign must be the same
    // for all edges; which sign it is depends on the turning, so the first edge that gives one
    // decides.
    int sign = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        Point a = polygon[i];
        Point b = polygon[(i + 1) % polygon.size()];
        double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point in line with an edge, within rounding, gives no side. If it lies beyond the
        // edge's ends, the other edges still reject it.
        if (std::abs(c) < 1e-6)
            continue;
        int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

double area(std::vector<Point> const& p)
{
    // Sums the cross products of neighbouring corners, which gives twice the area, negative for
    // one turning. A square of side 10 from the origin adds up to 200, so 100.
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i)
        twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::abs(twice) / 2;
}

}

TEST(Outline, HoldsEveryColouredPixelAndItsNeighboursAndStaysOnThePicture)
{
    struct Case {
        char const* what;
        Mask mask;
        double mostShare;
    };
    // The limits leave some slack. The dot covers 5 × 5 pixels, or 6 × 6 with its margin cut off
    // at the picture's edge: 36 of 8100, where 0.01 allows 81.
    Case const cases[] = {
        { "a diamond", Mask(120, 80, [](int x, int y) { return std::abs(x - 60) / 60.0 + std::abs(y - 40) / 40.0 < 0.9; }), 0.6 },
        { "a disc", Mask(100, 100, [](int x, int y) { return std::hypot(x - 49.5, y - 49.5) < 45; }), 0.85 },
        // A sun ray: from a point at the left middle to a round tip at the right.
        { "a spindle", Mask(420, 64, [](int x, int y) { return std::abs(y - 32) < 26 * std::sin(3.14159 * x / 420.0); }), 0.8 },
        { "a thin diagonal line", Mask(200, 200, [](int x, int y) { return std::abs(x - y) < 2; }), 0.2 },
        { "a dot in a corner", Mask(90, 90, [](int x, int y) { return x > 84 && y > 84; }), 0.01 },
    };
    for (auto const& c : cases) {
        auto const outline = c.mask.outline();
        ASSERT_GE(outline.size(), 3u) << c.what;
        EXPECT_LE(outline.size(), MostOutlineCorners) << c.what;
        for (auto const& p : outline) {
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= c.mask.width && p.y <= c.mask.height) << c.what;
        }
        double const w = c.mask.width;
        double const h = c.mask.height;
        EXPECT_LE(area(outline), c.mostShare * w * h) << c.what;
        // Every corner of the square one pixel around each coloured pixel, inside the picture.
        for (int y = 0; y < c.mask.height; ++y) {
            for (int x = 0; x < c.mask.width; ++x) {
                if (c.mask.alpha[static_cast<size_t>(y) * c.mask.width + x] == 0)
                    continue;
                // Pixel x reaches from x to x + 1, so the square one pixel around it runs from x -
                // 1 to x + 2. At the picture's edge it is clamped, as the outline may not leave
                // the picture.
                for (double cy : { y - 1.0, y + 2.0 }) {
                    for (double cx : { x - 1.0, x + 2.0 }) {
                        Point corner { std::clamp(cx, 0.0, w), std::clamp(cy, 0.0, h) };
                        ASSERT_TRUE(inside(outline, corner)) << c.what << ": pixel " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(Outline, NoneWhereItWouldSaveLittleOrNothingIsColoured)
{
    struct Case {
        char const* what;
        Mask mask;
    };
    // The rectangle fills 94 × 56 of 100 × 60 pixels, about 88 percent, so little could be left
    // out. The frame has a clear middle, but a convex polygon around it would take in the whole
    // picture.
    Case const cases[] = {
        { "all coloured", Mask(64, 64, [](int, int) { return true; }) },
        { "a rectangle with a thin clear margin", Mask(100, 60, [](int x, int y) { return x > 2 && x < 97 && y > 1 && y < 58; }) },
        { "nothing coloured", Mask(64, 64, [](int, int) { return false; }) },
        { "a frame around a clear middle", Mask(80, 80, [](int x, int y) { return x < 4 || y < 4 || x > 75 || y > 75; }) },
    };
    for (auto const& c : cases)
        EXPECT_TRUE(c.mask.outline().empty()) << c.what;
}
