/*
 * Checks that the asynchronous JPEG decoder answers each request exactly once, on the thread that
 * runs the loop, even when it is destroyed early. The tests start decodes that record into shared
 * outcomes, then settle runs the loop until the answers are in.
 */
#include "support/TestJpeg.h"
#include "platform/Runtime.h"
#include "platform/image/TurboJpegDecoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Shared between a test and its decode callback, so it stays valid whichever lets go first.
struct Outcome {
    int calls = 0;
    platform::ImagePtr image;
    std::thread::id thread;
};

class TurboJpegDecoderTest : public testing::Test {
protected:
    TurboJpegDecoderTest()
        : m_runtime(services())
    {
    }

    static platform::Services services()
    {
        platform::Services s;
        s.clock = std::make_shared<platform::VirtualClock>();
        s.files = std::make_shared<platform::Files>(testing::TempDir(), testing::TempDir());
        return s;
    }

    std::shared_ptr<Outcome> decode(platform::JpegDecoder& decoder, std::vector<uint8_t> bytes, int w = 0, int h = 0)
    {
        auto outcome = std::make_shared<Outcome>();
        decoder.decode(std::move(bytes), w, h, [outcome](platform::ImagePtr image) {
            ++outcome->calls;
            outcome->image = std::move(image);
            outcome->thread = std::this_thread::get_id();
        });
        return outcome;
    }

    // Runs the loop until each outcome has been answered, then for another 30 ms so that a wrongly
    // repeated callback would raise calls above one.
    void settle(std::vector<std::shared_ptr<Outcome>> const& outcomes)
    {
        bool all = m_runtime.waitFor([&] {
            for (auto const& o : outcomes) {
                if (o->calls == 0)
                    return false;
            }
            return true;
        });
        EXPECT_TRUE(all) << "a decode never completed";
        m_runtime.waitFor([] { return false; }, 30);
        for (auto const& o : outcomes)
            EXPECT_EQ(o->calls, 1);
    }

    // Outlives the decoders, which are locals of the test bodies, so answers still have a loop to
    // arrive on.
    platform::Runtime m_runtime;
};

TEST_F(TurboJpegDecoderTest, AnswersOnTheLoopThreadWithPictureOrNull)
{
    platform::TurboJpegDecoder decoder;
    auto jpeg = testjpeg::flat(400, 300, { 250, 250, 0 });
    // Half of 400 by 300 covers the request exactly, hence width 200 while sourceWidth stays 400.
    auto good = decode(decoder, jpeg, 200, 150);
    // Losing the last 40 bytes removes the end marker, so the picture must be refused rather than
    // delivered partly drawn.
    auto cut = decode(decoder, std::vector<uint8_t>(jpeg.begin(), jpeg.end() - 40));
    auto garbage = decode(decoder, std::vector<uint8_t>(1000, 0x42));
    settle({ good, cut, garbage });
    ASSERT_TRUE(good->image);
    EXPECT_EQ(good->image->width, 200);
    EXPECT_EQ(good->image->sourceWidth, 400);
    EXPECT_EQ(cut->image, nullptr);
    EXPECT_EQ(garbage->image, nullptr);
    for (auto const& o : { good, cut, garbage })
        EXPECT_EQ(o->thread, std::this_thread::get_id());
}

TEST_F(TurboJpegDecoderTest, DestroyingTheDecoderStillAnswersEveryRequestOnce)
{
    auto decoder = std::make_unique<platform::TurboJpegDecoder>();
    auto jpeg = testjpeg::flat(1024, 768, { 30, 60, 90 });
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 8; ++i)
        outcomes.push_back(decode(*decoder, jpeg));
    // Runs before the loop has had a chance to deliver anything; settle then collects the eight
    // answers.
    decoder.reset();
    settle(outcomes);
}

}
