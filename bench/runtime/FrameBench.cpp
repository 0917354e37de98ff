// One rendered frame of 200 moving, rotating, alpha-blended pictures, headless at 1280×800:
// the runtime's frame tick, the tree walk and the GPU draw, read back so the work is really done.
// And the least a frame can cost on this renderer: one opaque picture over the whole screen.
#include "platform/Bitmap.h"
#include "platform/Runtime.h"
#include "platform/host/OffscreenWindow.h"
#include "platform/host/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include "support/ProcessCpu.h"

#include <cmath>
#include <vector>

namespace {

using bench_support::processCpuMs;

// A headless 1280 × 800 window and a runtime whose stage fills it.
struct Scene {
    platform::OffscreenWindow host { 1280, 800 };
    platform::Runtime rt { services() };
    Scene() { rt.stage().resize(1280, 800, 1280, 800); }
    // Reading a pixel back waits for the GPU to finish the frame.
    void frame(platform::Renderer& renderer)
    {
        renderer.draw(rt.stage());
        uint32_t pixel = 0;
        SDL_Rect const r { 0, 0, 1, 1 };
        SDL_RenderReadPixels(host.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        SDL_RenderPresent(host.renderer());
        benchmark::DoNotOptimize(pixel);
    }
    static platform::Services services()
    {
        platform::Services s;
        s.files = std::make_shared<platform::Files>(TALVANI_APP_DIR "/", "/tmp/");
        return s;
    }
};

void BM_OneFullScreenPicture(benchmark::State& state)
{
    Scene scene;
    if (!scene.host.renderer()) {
        state.SkipWithError("no renderer");
        return;
    }
    scene.rt.stage().addChild(std::make_shared<platform::Bitmap>("art/sky_day.png", 1280, 800, platform::Opacity::Opaque));
    platform::Renderer renderer(scene.host.renderer(), scene.rt.files());
    scene.frame(renderer);
    double cpu = processCpuMs();
    for (auto _ : state)
        scene.frame(renderer);
    // Every thread of the process: a software rasteriser spreads the fill over several.
    state.counters["cpu_ms"] = benchmark::Counter((processCpuMs() - cpu) / static_cast<double>(state.iterations()));
}

void BM_Frame200Bitmaps(benchmark::State& state)
{
    Scene scene;
    if (!scene.host.renderer()) {
        state.SkipWithError("no renderer");
        return;
    }
    auto& rt = scene.rt;
    char const* pictures[] = { "art/cloud_1.png", "art/cloud_2.png", "art/ray.png", "art/but_music_on.png" };
    std::vector<std::shared_ptr<platform::Bitmap>> sprites;
    for (int i = 0; i < 200; ++i) {
        auto b = std::make_shared<platform::Bitmap>(pictures[i % 4], 160, 120);
        b->setAlpha(0.3 + 0.7 * (i % 10) / 10.0);
        rt.stage().addChild(b);
        sprites.push_back(b);
    }
    platform::Renderer renderer(scene.host.renderer(), rt.files());
    double t = 0;
    for (auto _ : state) {
        t += 1;
        for (size_t i = 0; i < sprites.size(); ++i) {
            double k = static_cast<double>(i);
            sprites[i]->setPosition(640 + 500 * std::sin(t * 0.01 + k), 400 + 300 * std::cos(t * 0.013 + k * 0.7));
            sprites[i]->setRotation(t + k * 7);
        }
        rt.frameTick();
        scene.frame(renderer);
    }
}

}

BENCHMARK(BM_OneFullScreenPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame200Bitmaps)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
