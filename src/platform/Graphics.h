/*
 * Collects coloured rectangles in the order they were added and derives bounds and hits from them
 * on demand.
 */
#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

// Vector drawing of an object: filled rectangles, drawn below its children.
class Graphics {
public:
    struct Fill {
        Rect rect;
        uint32_t rgb = 0;
        double alpha = 1;
    };

    void fillRect(Rect r, uint32_t rgb, double alpha = 1) { m_fills.push_back({ r, rgb, alpha }); }
    void clear() { m_fills.clear(); }
    bool empty() const { return m_fills.empty(); }
    std::vector<Fill> const& fills() const { return m_fills; }
    Rect bounds() const
    {
        Rect r;
        for (auto& f : m_fills)
            r = r.united(f.rect);
        return r;
    }
    // Tests the fills one by one, so a gap between two fills is a miss although bounds() covers
    // it. Alpha plays no part.
    bool contains(Point p) const
    {
        for (auto& f : m_fills) {
            if (f.rect.contains(p))
                return true;
        }
        return false;
    }

private:
    std::vector<Fill> m_fills;
};

}
