// The renderer leaves out what opaque pictures above would paint over, and draws pictures with
// see-through margins as their outlines: the real main screen and a real book page, drawn with
// and without that, must come out the same, pixel for pixel.
#include "platform/host/OffscreenWindow.h"
#include "platform/host/Renderer.h"
#include "platform/image/TurboJpegDecoder.h"
#include "reader/ClassBook.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"
#include "shell/main.h"
#include "support/TestRuntime.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace talvani;
using G = GlobalVarContainer;

namespace {

constexpr int Width = 1280;
constexpr int Height = 800;

class Overdraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<platform::OffscreenWindow>(Width, Height);
        if (!window->renderer())
            GTEST_SKIP() << "no renderer here";
        G::ResetForTests();
        Random::ResetForTests();
        platform::Device d;
        d.dpi = 160;
        d.screenWidth = Width;
        d.screenHeight = Height;
        d.visibleBounds = { 0, 0, Width, Height };
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, d,
            [](platform::Services& s) { s.jpeg = std::make_shared<platform::TurboJpegDecoder>(); });
        ASSERT_TRUE(t->loadArt());
        t->rt().files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
        t->rt().files().writeText(G::CountryFileName, "us|en,es");
        t->rt().stage().setFrameRate(main::FrameRate);
        t->resize(Width, Height);
        G::ApplyStageSizeRule();
        controller = main::Create();
        t->stage().addChild(controller);
        t->advance(3000);
        ASSERT_TRUE(controller->MainMenu);
        plain = std::make_unique<platform::Renderer>(window->renderer(), t->rt().files(), platform::Renderer::Overdraw::Drawn);
        lean = std::make_unique<platform::Renderer>(window->renderer(), t->rt().files(), platform::Renderer::Overdraw::Avoided);
    }
    void TearDown() override
    {
        lean.reset();
        plain.reset();
        controller.reset();
        t.reset();
        window.reset();
        G::ResetForTests();
    }
    std::vector<uint32_t> pixels(platform::Renderer& renderer)
    {
        renderer.draw(t->stage());
        std::vector<uint32_t> out(static_cast<size_t>(Width) * Height);
        SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, out.data(), Width * 4);
        SDL_RenderPresent(window->renderer());
        return out;
    }
    // The pixels that differ between the two ways of drawing the stage as it is now. A picture
    // drawn as its outline instead of its whole rectangle is the same picture, but its texture
    // coordinates are interpolated over other triangles: a channel may come out one or two
    // steps off. Anything drawn or left out wrongly is off by far more.
    long differing()
    {
        auto a = pixels(*plain);
        auto b = pixels(*lean);
        long n = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                int const d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
                if (d > 2 || d < -2) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }

    std::unique_ptr<platform::OffscreenWindow> window;
    std::unique_ptr<testing_support::TestRuntime> t;
    std::shared_ptr<main> controller;
    std::unique_ptr<platform::Renderer> plain;
    std::unique_ptr<platform::Renderer> lean;
};

}

TEST_F(Overdraw, TheMainScreenLooksTheSameWhileTheSkyMovesAndTheRowIsDragged)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(differing(), 0) << "still row, frame " << i;
        t->advance(700);
    }
    // Dragged by odd amounts, the previews stand between whole pixels.
    double x = Width / 2.0;
    t->rt().touchDown(x, Height / 2.0);
    for (int i = 0; i < 6; ++i) {
        x -= 37.3;
        t->rt().touchMove(x, Height / 2.0);
        t->advance(50);
        EXPECT_EQ(differing(), 0) << "dragged row, step " << i;
    }
    t->rt().touchUp(x, Height / 2.0);
    t->advance(120);
    EXPECT_EQ(differing(), 0) << "row gliding to rest";
}

TEST_F(Overdraw, ABookPageLooksTheSame)
{
    controller->LoadBook("ClassPreviewWhoIsBetter");
    ASSERT_TRUE(controller->CurrentBook);
    ASSERT_TRUE(t->rt().waitFor([&] { return controller->CurrentBook->LoadedImages.contains(1); }));
    t->advance(1000);
    EXPECT_EQ(differing(), 0);
}
