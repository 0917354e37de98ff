/*
 * Checks the synchronous JPEG session: its pixel output, its choice of decoding scale, and which
 * inputs it refuses. Most pictures are flat colours encoded on the spot, so expected sizes and
 * colours are known without image files. Several tests decode repeatedly with one session, because
 * state left by a bad picture must not affect the next.
 */
#include "support/TestJpeg.h"
#include "platform/image/TurboJpegSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

using platform::TurboJpegSession;

TEST(TurboJpegSession, DecodesToStraightRgbaAtFullSize)
{
    auto jpeg = testjpeg::flat(64, 48, { 200, 30, 40 });
    TurboJpegSession session;
    auto image = session.decode(jpeg, 0, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 48);
    EXPECT_EQ(image->sourceWidth, 64);
    EXPECT_EQ(image->sourceHeight, 48);
    ASSERT_EQ(image->rgba.size(), 64u * 48u * 4u);
    // Byte offset of row 24, column 32 at four bytes a pixel: (1536 + 32) * 4 = 6272.
    size_t centre = (24 * 64 + 32) * 4;
    // JPEG is lossy, so colours may drift by a few steps; alpha is not stored in the file and must
    // be exactly 255.
    EXPECT_NEAR(image->rgba[centre], 200, 4);
    EXPECT_NEAR(image->rgba[centre + 1], 30, 4);
    EXPECT_NEAR(image->rgba[centre + 2], 40, 4);
    EXPECT_EQ(image->rgba[centre + 3], 255);
}

TEST(TurboJpegSession, ChoosesTheFastestCoveringScaleWithinHalfAgainTheSmallest)
{
    struct Case {
        int width, height, coverWidth, coverHeight;
        int num, denom;
    };
    // The chosen scale must reach both cover dimensions. For 1280x800, 1/2 gives only 1024 across,
    // so 5/8 is used, giving 1280x960. For 513x192, 1/4 gives 512, one pixel short, so 3/8 is
    // next. A zero cover dimension asks for full size.
    Case const cases[] = {
        { 2048, 1536, 0, 0, 1, 1 },
        { 2048, 1536, 1280, 0, 1, 1 },
        { 2048, 1536, 1280, 800, 5, 8 },
        { 2048, 1536, 1024, 768, 1, 2 },
        { 2048, 1536, 1025, 768, 5, 8 },
        // 7/8 runs a slow transform and saves less than a third of full size's pixels.
        { 2048, 1536, 800, 1280, 1, 1 },
        // 3/4 is slow too, but full size would take 78% more memory.
        { 2048, 1536, 1500, 1100, 3, 4 },
        { 2048, 1536, 513, 192, 3, 8 },
        { 2048, 1536, 256, 192, 1, 8 },
        { 2048, 1536, 1, 1, 1, 8 },
        // Rounded up by TurboJPEG: 1001 / 8 gives 126 pixels.
        { 1001, 1001, 126, 126, 1, 8 },
        // Never enlarged, even when the stage is bigger than the picture.
        { 1000, 750, 2000, 1500, 1, 1 },
    };
    for (auto const& c : cases) {
        auto scale = TurboJpegSession::chooseScale(c.width, c.height, c.coverWidth, c.coverHeight);
        // Cross-multiplied so that equal fractions match in any form, such as 4/8 and 1/2.
        EXPECT_EQ(scale.num * c.denom, c.num * scale.denom)
            << c.width << "x" << c.height << " to cover " << c.coverWidth << "x" << c.coverHeight << ": got "
            << scale.num << "/" << scale.denom;
    }
}

TEST(TurboJpegSession, ScaledDecodeKeepsTheEncodedSize)
{
    auto jpeg = testjpeg::flat(2048, 1536, { 90, 160, 220 });
    TurboJpegSession session;
    auto image = session.decode(jpeg, 1280, 800);
    ASSERT_TRUE(image);
    // At 5/8, 2048x1536 becomes 1280x960: the picture covers the 1280x800 asked for and keeps its
    // proportions, so the height exceeds the request.
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 960);
    EXPECT_EQ(image->sourceWidth, 2048);
    EXPECT_EQ(image->sourceHeight, 1536);
    EXPECT_EQ(image->rgba.size(), 1280u * 960u * 4u);
}

TEST(TurboJpegSession, RefusesBytesThatAreNotAWholeJpeg)
{
    auto jpeg = testjpeg::flat(320, 240, { 10, 200, 10 });
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(4096);
    for (auto& b : noise)
        b = static_cast<uint8_t>(random());
    std::vector<uint8_t> noiseAfterStart = noise;
    // With a valid start marker the noise gets past a check of the first two bytes and has to be
    // refused further on.
    noiseAfterStart[0] = 0xFF;
    noiseAfterStart[1] = 0xD8;
    std::string const png = "\x89PNG\r\n\x1a\n0000000000000000";

    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> const cases = {
        { "empty", {} },
        { "start marker only", { 0xFF, 0xD8 } },
        { "noise", noise },
        { "noise after a start marker", noiseAfterStart },
        { "png", std::vector<uint8_t>(png.begin(), png.end()) },
        { "cut in the headers", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 120) },
        { "cut halfway", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2) },
        { "end marker missing", std::vector<uint8_t>(jpeg.begin(), jpeg.end() - 2) },
        { "cut, with a whole thumbnail inside",
            [&] {
                // The thumbnail sits near the front with its own end marker, and the cut takes the
                // outer picture's. Merely searching the bytes for an end marker would wrongly
                // accept this file.
                auto withThumb = testjpeg::withThumbnail(jpeg, testjpeg::flat(16, 16, { 1, 2, 3 }));
                withThumb.resize(withThumb.size() - 200);
                return withThumb;
            }() },
    };
    TurboJpegSession session;
    for (auto const& c : cases) {
        EXPECT_EQ(session.decode(c.bytes, 0, 0), nullptr) << c.name;
        // A failure must not spoil the session for the next, good picture.
        EXPECT_TRUE(session.decode(jpeg, 0, 0)) << "after " << c.name;
    }
}

TEST(TurboJpegSession, AcceptsHarmlessOddities)
{
    auto jpeg = testjpeg::flat(320, 240, { 10, 200, 10 });
    auto trailing = jpeg;
    // Bytes after the end marker belong to no picture and must not cause a refusal.
    trailing.insert(trailing.end(), { 0x00, 0x12, 0xFF, 0x00 });
    auto thumbnail = testjpeg::withThumbnail(jpeg, testjpeg::flat(16, 16, { 1, 2, 3 }));
    TurboJpegSession session;
    for (auto const* bytes : { &trailing, &thumbnail }) {
        auto image = session.decode(*bytes, 0, 0);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 320);
    }
}

TEST(TurboJpegSession, RefusesPicturesOverSixtyFourMegapixels)
{
    auto jpeg = testjpeg::flat(64, 64, { 0, 0, 0 });
    TurboJpegSession session;
    // 10000 * 6401 is 64,010,000 pixels, just over the bound of 64,000,000.
    EXPECT_EQ(session.decode(testjpeg::withClaimedSize(jpeg, 10000, 6401), 0, 0), nullptr);
    // The bound applies to the encoded size, whatever smaller size is asked for. The product here,
    // 4,225,000,000, would not fit in a signed 32-bit integer.
    EXPECT_EQ(session.decode(testjpeg::withClaimedSize(jpeg, 65000, 65000), 1280, 800), nullptr);
    // Exactly at the bound the picture passes; the missing scan data only draws a warning.
    auto image = session.decode(testjpeg::withClaimedSize(jpeg, 8000, 8000), 1000, 1000);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->sourceWidth, 8000);
    // 8000 / 8 is exactly the 1000 asked for, so the 1/8 scale is enough.
    EXPECT_EQ(image->width, 1000);
    EXPECT_TRUE(session.decode(jpeg, 0, 0)) << "after a decode with warnings";
}

}
