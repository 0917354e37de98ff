#include "platform/host/Outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

double cross(Point o, Point a, Point b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double area(std::vector<Point> const& p)
{
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Point const& a = p[i];
        Point const& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// Counter-clockwise in a y-down picture is clockwise on paper; the order only has to be one.
std::vector<Point> convexHull(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3)
        return points;
    std::vector<Point> hull(2 * points.size());
    size_t k = 0;
    for (auto const& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// Where the line through a and b meets the line through c and d; false when they are parallel.
bool meet(Point a, Point b, Point c, Point d, Point& out)
{
    double const denom = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (std::abs(denom) < 1e-12)
        return false;
    double const t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / denom;
    out = { a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) };
    return true;
}

// Takes away corners by dropping the edge whose two neighbours, drawn on until they meet, add
// the least area, so that the polygon only ever grows; corners outside the picture are not
// taken, since the polygon must stay on it.
bool reduce(std::vector<Point>& p, double width, double height)
{
    constexpr double slack = 1e-6;
    while (p.size() > MostOutlineCorners) {
        size_t const n = p.size();
        double best = std::numeric_limits<double>::infinity();
        size_t bestEdge = n;
        Point bestCorner;
        for (size_t i = 0; i < n; ++i) {
            Point const& before = p[(i + n - 1) % n];
            Point const& a = p[i];
            Point const& b = p[(i + 1) % n];
            Point const& after = p[(i + 2) % n];
            Point q;
            if (!meet(before, a, b, after, q))
                continue;
            // The neighbours must meet ahead of the edge, not behind it.
            if ((q.x - a.x) * (a.x - before.x) + (q.y - a.y) * (a.y - before.y) < -slack)
                continue;
            if (q.x < -slack || q.y < -slack || q.x > width + slack || q.y > height + slack)
                continue;
            double const added = std::abs(cross(a, q, b)) / 2;
            if (added < best) {
                best = added;
                bestEdge = i;
                bestCorner = { std::clamp(q.x, 0.0, width), std::clamp(q.y, 0.0, height) };
            }
        }
        if (bestEdge == n)
            return false;
        size_t const next = (bestEdge + 1) % n;
        p[bestEdge] = bestCorner;
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(next));
    }
    return true;
}

}

std::vector<Point> outlineOf(uint8_t const* alpha, int width, int height, int stride, int pitch)
{
    if (width <= 0 || height <= 0)
        return {};
    double const w = width;
    double const h = height;
    // Each row's coloured span, widened by the pixel to spare, gives four corners; their hull
    // holds every coloured pixel and its neighbours.
    std::vector<Point> corners;
    for (int y = 0; y < height; ++y) {
        uint8_t const* row = alpha + static_cast<std::ptrdiff_t>(y) * pitch;
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            if (row[static_cast<std::ptrdiff_t>(x) * stride] != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        double const left = std::max(0.0, first - 1.0);
        double const right = std::min(w, last + 2.0);
        double const top = std::max(0.0, y - 1.0);
        double const bottom = std::min(h, y + 2.0);
        corners.insert(corners.end(), { { left, top }, { right, top }, { left, bottom }, { right, bottom } });
    }
    if (corners.empty())
        return {};
    std::vector<Point> hull = convexHull(std::move(corners));
    if (hull.size() < 3 || !reduce(hull, w, h))
        return {};
    if (area(hull) > MostOutlineShare * w * h)
        return {};
    return hull;
}

}
