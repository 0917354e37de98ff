// The whole-pixel geometry the renderer uses to leave out what opaque pictures hide.
#include "platform/host/Occlusion.h"

#include <gtest/gtest.h>

#include <vector>

using platform::PixelRect;

namespace {

// Which pixels of a small grid the pieces cover, and how often.
std::vector<int> coverage(std::vector<PixelRect> const& pieces, int size)
{
    // Counts instead of marking, so pieces that overlap show up as 2. The pieces must lie within
    // the size × size grid, as nothing here clips them.
    std::vector<int> grid(static_cast<size_t>(size) * size);
    for (auto const& p : pieces) {
        for (int y = p.y; y < p.bottom(); ++y) {
            for (int x = p.x; x < p.right(); ++x)
                ++grid[static_cast<size_t>(y) * size + x];
        }
    }
    return grid;
}

}

TEST(Occlusion, SubtractingLeavesExactlyThePixelsOutsideTheCoverEachOnce)
{
    constexpr int size = 12;
    struct Case {
        char const* name;
        PixelRect piece;
        PixelRect cover;
    };
    // In "cover inside" a piece of 100 pixels loses 6 and keeps 94. In "cover touching" the cover
    // starts at x = 5, where the piece has already ended, so nothing is lost.
    Case const cases[] = {
        { "cover inside", { 1, 1, 10, 10 }, { 3, 4, 2, 3 } },
        { "cover over one edge", { 1, 1, 10, 10 }, { 0, 5, 6, 12 } },
        { "cover over a corner", { 2, 2, 8, 8 }, { 7, 0, 5, 4 } },
        { "cover apart", { 0, 0, 4, 4 }, { 6, 6, 3, 3 } },
        { "cover over all", { 3, 3, 4, 4 }, { 0, 0, 12, 12 } },
        { "cover touching", { 0, 0, 5, 5 }, { 5, 0, 5, 5 } },
    };
    for (auto const& c : cases) {
        std::vector<PixelRect> pieces { c.piece };
        std::vector<PixelRect> scratch;
        platform::subtract(pieces, c.cover, scratch);
        auto grid = coverage(pieces, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // The right and bottom bounds are exclusive, matching the loops in coverage().
                bool inPiece = x >= c.piece.x && x < c.piece.right() && y >= c.piece.y && y < c.piece.bottom();
                bool inCover = x >= c.cover.x && x < c.cover.right() && y >= c.cover.y && y < c.cover.bottom();
                ASSERT_EQ(grid[static_cast<size_t>(y) * size + x], inPiece && !inCover ? 1 : 0) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(Occlusion, TheOpaqueMiddleStaysOffEverySeeThroughPixelByOne)
{
    // A 20 × 10 card with a see-through margin of 2, cut corners and a half-transparent dot.
    constexpr int w = 20;
    constexpr int h = 10;
    std::vector<uint8_t> alpha(w * h, 0);
    for (int y = 2; y < 8; ++y) {
        for (int x = 2; x < 18; ++x)
            alpha[y * w + x] = 255;
    }
    // Two corners are cleared, and a 254 counts as see-through although it is nearly opaque.
    alpha[2 * w + 2] = 0;
    alpha[7 * w + 17] = 0;
    alpha[5 * w + 3] = 254;
    PixelRect r = platform::opaqueMiddle(alpha.data(), w, h, 1, w);
    ASSERT_FALSE(r.empty());
    // Walks one pixel beyond the rectangle on each side, as that ring has to be opaque too. For
    // the result below it spans x 4 to 16 and y 2 to 7, which just misses the dot at x = 3 and the
    // cut corner at x = 17.
    for (int y = r.y - 1; y < r.bottom() + 1; ++y) {
        for (int x = r.x - 1; x < r.right() + 1; ++x)
            ASSERT_EQ(alpha[y * w + x], 255) << x << "," << y;
    }
    EXPECT_EQ(r, (PixelRect { 5, 3, 11, 4 }));

    // This pixel lies inside the rectangle found above; the answer is then empty, not a smaller
    // rectangle beside the hole.
    alpha[5 * w + 10] = 0;
    EXPECT_TRUE(platform::opaqueMiddle(alpha.data(), w, h, 1, w).empty()) << "a see-through middle hides nothing";
}
