// The real screens, rendered headless at 1280 × 800 with the program's own renderer and read
// back: the main screen at work (50 clouds, 8 sun rays, the previews, a roller under a dragging
// finger), a page of "Who Is Better", and the main screen's first frame after it was built.
// Besides the wall time of a frame, "cpu_ms" counts the CPU of every thread of the process per
// frame: the renderer's rasteriser threads do most of the drawing.
#include "platform/Runtime.h"
#include "platform/host/ArtDecoder.h"
#include "platform/host/OffscreenWindow.h"
#include "platform/host/Renderer.h"
#include "platform/image/TurboJpegDecoder.h"
#include "reader/ClassBook.h"
#include "shell/main.h"
#include "state/GlobalVarContainer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include "support/ProcessCpu.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

using bench_support::processCpuMs;

using G = talvani::GlobalVarContainer;

constexpr double Width = 1280;
constexpr double Height = 800;

// The controller on virtual time with the program's renderer and picture decoder; the main
// screen is built once `build` runs.
struct Screens {
    platform::OffscreenWindow host { static_cast<int>(Width), static_cast<int>(Height) };
    std::string storage;
    std::unique_ptr<platform::Runtime> rt;
    std::unique_ptr<platform::ArtDecoder> decoder;
    std::unique_ptr<platform::Renderer> renderer;
    std::shared_ptr<talvani::main> controller;
    double x = Width / 2;
    int step = 0;

    Screens()
    {
        storage = (std::filesystem::temp_directory_path() / "talvani-bench-mainscreen/").string();
        std::filesystem::create_directories(storage);
        G::ResetForTests();
        platform::Services s;
        s.clock = std::make_shared<platform::VirtualClock>();
        s.files = std::make_shared<platform::Files>(TALVANI_APP_DIR "/", storage);
        s.jpeg = std::make_shared<platform::TurboJpegDecoder>();
        s.device.screenWidth = Width;
        s.device.screenHeight = Height;
        s.device.visibleBounds = { 0, 0, Width, Height };
        rt = std::make_unique<platform::Runtime>(std::move(s));
        rt->art().loadInstalled(rt->files());
        decoder = std::make_unique<platform::ArtDecoder>(rt->files(), static_cast<int>(Width), static_cast<int>(Height));
        rt->art().setPrefetcher([this](std::vector<std::string> const& paths) { decoder->prefetch(paths); });
        if (host.renderer())
            renderer = std::make_unique<platform::Renderer>(host.renderer(), *decoder);
        rt->files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
        rt->files().writeText(G::CountryFileName, "us|en,es");
        rt->stage().setFrameRate(talvani::main::FrameRate);
        rt->stage().resize(Width, Height, Width, Height);
        G::ApplyStageSizeRule();
        // As under the launcher: the controller is made, and its pictures read, during the splash.
        controller = talvani::main::Create();
    }
    ~Screens()
    {
        controller.reset();
        renderer.reset();
        rt.reset();
        decoder.reset();
        G::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }
    void build()
    {
        rt->stage().addChild(controller);
        rt->advance(100);
    }
    bool ready() const { return renderer && controller->MainMenu; }

    // The finger sweeps to and fro, so the row keeps attaching and detaching previews.
    void drag()
    {
        x += (step++ / 90) % 2 == 0 ? 12 : -12;
        rt->touchMove(x, Height / 2);
    }
    void frame()
    {
        renderer->draw(rt->stage());
        // Reading a pixel back waits for the GPU to finish the frame.
        uint32_t pixel = 0;
        SDL_Rect r { 0, 0, 1, 1 };
        SDL_RenderReadPixels(host.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        SDL_RenderPresent(host.renderer());
        benchmark::DoNotOptimize(pixel);
    }
};

void reportCpu(benchmark::State& state, double cpuBefore)
{
    state.counters["cpu_ms"] = benchmark::Counter((processCpuMs() - cpuBefore) / static_cast<double>(state.iterations()));
}

void BM_MainScreenLogicTick(benchmark::State& state)
{
    Screens screens;
    screens.build();
    screens.rt->touchDown(screens.x, Height / 2);
    if (!screens.controller->Roller_dragging) {
        state.SkipWithError("main screen not built");
        return;
    }
    for (auto _ : state) {
        screens.drag();
        screens.rt->frameTick();
    }
    screens.rt->touchUp(screens.x, Height / 2);
}

void BM_MainScreenRenderedFrame(benchmark::State& state)
{
    Screens screens;
    screens.build();
    if (!screens.ready()) {
        state.SkipWithError("no renderer or main screen");
        return;
    }
    screens.rt->touchDown(screens.x, Height / 2);
    // The first frames upload the textures; a running screen has them already.
    for (int i = 0; i < 5; ++i)
        screens.frame();
    double cpu = processCpuMs();
    for (auto _ : state) {
        screens.drag();
        screens.rt->frameTick();
        screens.frame();
    }
    reportCpu(state, cpu);
    screens.rt->touchUp(screens.x, Height / 2);
}

void BM_ReaderPageRenderedFrame(benchmark::State& state)
{
    Screens screens;
    screens.build();
    if (!screens.ready()) {
        state.SkipWithError("no renderer or main screen");
        return;
    }
    screens.controller->LoadBook("ClassPreviewWhoIsBetter");
    auto book = screens.controller->CurrentBook;
    if (!book || !screens.rt->waitFor([&] { return book->LoadedImages.contains(1); })) {
        state.SkipWithError("the page picture did not arrive");
        return;
    }
    screens.rt->advance(100);
    for (int i = 0; i < 5; ++i)
        screens.frame();
    double cpu = processCpuMs();
    // A page that changes in every frame, so that every frame is really drawn: the worst case
    // of a page, since a still one draws nothing at all.
    for (auto _ : state) {
        screens.rt->stage().markDirty();
        screens.rt->frameTick();
        screens.frame();
    }
    reportCpu(state, cpu);
}

// From "Main screen built" to its first frame on the screen, after a splash hold during which
// the pictures were read on workers.
void BM_MainScreenFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto screens = std::make_unique<Screens>();
        if (!screens->renderer) {
            state.SkipWithError("no renderer");
            return;
        }
        // Far less than the launcher's 3 s hold, and enough for the workers; the program turns
        // what they read into textures between the splash's frames, as here.
        for (int i = 0; i < 90; ++i) {
            screens->renderer->uploadAhead(2);
            screens->renderer->warmUp();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        screens->build();
        state.ResumeTiming();
        screens->frame();
        state.PauseTiming();
        screens.reset();
        state.ResumeTiming();
    }
}

}

BENCHMARK(BM_MainScreenLogicTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MainScreenRenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReaderPageRenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MainScreenFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_MAIN();
