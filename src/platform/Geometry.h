/*
 * Works out where things lie on a 2D surface, with y growing downwards. Rectangles are unions,
 * overlaps and hit areas along the axes; matrices place them by scale, rotation and shift. All are
 * plain values, so results come back as new objects.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // The left and top edges are inside, the right and bottom ones outside, so a point on the
    // border of two adjoining rectangles hits just one.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    // Whether the other rectangle lies inside this one, give or take a hundredth of a pixel.
    bool containsRect(Rect const& o) const
    {
        constexpr double slack = 0.01;
        return o.x >= x - slack && o.y >= y - slack && o.right() <= right() + slack && o.bottom() <= bottom() + slack;
    }
    Rect united(Rect const& o) const
    {
        // An empty rectangle adds nothing; otherwise a default one at (0, 0) would stretch the
        // union to the origin.
        if (empty())
            return o;
        if (o.empty())
            return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return { l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t };
    }
    Rect intersected(Rect const& o) const
    {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch have no overlap, and the sizes never come out negative.
        if (r <= l || b <= t)
            return { l, t, 0, 0 };
        return { l, t, r - l, b - t };
    }
};

// Affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix compose(double x, double y, double scaleX, double scaleY, double rotationDegrees)
    {
        // Scales first, then rotates, then moves: with scale 2 × 1 and 90 degrees, (1, 0) lands on
        // (x, y + 2).
        double r = rotationDegrees * std::numbers::pi / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return { cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y };
    }
    // this ∘ other: apply other first, then this.
    Matrix operator*(Matrix const& o) const
    {
        return { a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty };
    }
    Point apply(Point p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    Matrix inverted() const
    {
        double det = a * d - b * c;
        // A scale of 0 flattens the plane and cannot be undone.
        if (det == 0)
            return { 0, 0, 0, 0, 0, 0 };
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return { ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty) };
    }
    Rect mapRect(Rect const& r) const
    {
        if (r.empty())
            return { apply({ r.x, r.y }).x, apply({ r.x, r.y }).y, 0, 0 };
        // Rotation can make any corner the outermost: 10 × 20 turned by 90 degrees has bounds of
        // 20 × 10.
        Point p[4] = { apply({ r.x, r.y }), apply({ r.right(), r.y }), apply({ r.x, r.bottom() }), apply({ r.right(), r.bottom() }) };
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return { l, t, rr - l, bb - t };
    }
};

}
