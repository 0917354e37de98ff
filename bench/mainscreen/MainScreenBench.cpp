// The main screen at work: 50 clouds with their re-ordering, 8 sun rays, the previews' inner
// animations and a roller under a dragging finger. Once as logic alone, once as a whole frame
// rendered headless at 1280×800 and read back.
#include "platform/Runtime.h"
#include "platform/host/OffscreenWindow.h"
#include "platform/host/Renderer.h"
#include "shell/GlobalVarContainer.h"
#include "shell/main.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using G = talvani::GlobalVarContainer;

constexpr double Width = 1280;
constexpr double Height = 800;

// The built main screen on virtual time, with a finger down on the centre preview.
struct MainScreen {
    std::string storage;
    std::unique_ptr<platform::Runtime> rt;
    std::shared_ptr<talvani::main> controller;
    double x = Width / 2;
    int step = 0;

    MainScreen()
    {
        storage = (std::filesystem::temp_directory_path() / "talvani-bench-mainscreen/").string();
        std::filesystem::create_directories(storage);
        G::ResetForTests();
        platform::Services s;
        s.clock = std::make_shared<platform::VirtualClock>();
        s.files = std::make_shared<platform::Files>(TALVANI_APP_DIR "/", storage);
        s.device.screenWidth = Width;
        s.device.screenHeight = Height;
        s.device.visibleBounds = { 0, 0, Width, Height };
        rt = std::make_unique<platform::Runtime>(std::move(s));
        auto library = rt->files().readText(platform::Area::Install, "art/library.xml");
        if (library)
            rt->art().load(*library);
        rt->files().writeText(G::LanguageFileName, "en,Droid Sans Fallback,true");
        rt->files().writeText(G::CountryFileName, "us|en,es");
        rt->stage().setFrameRate(talvani::main::FrameRate);
        rt->stage().resize(Width, Height, Width, Height);
        G::ApplyStageSizeRule();
        controller = talvani::main::Create();
        rt->stage().addChild(controller);
        rt->advance(100);
        rt->touchDown(x, Height / 2);
    }
    ~MainScreen()
    {
        rt->touchUp(x, Height / 2);
        controller.reset();
        rt.reset();
        G::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(storage, ec);
    }
    bool ready() const { return controller->MainMenu && controller->Roller_dragging; }

    // The finger sweeps to and fro, so the row keeps attaching and detaching previews.
    void tick()
    {
        x += (step++ / 90) % 2 == 0 ? 12 : -12;
        rt->touchMove(x, Height / 2);
        rt->frameTick();
    }
};

void BM_MainScreenLogicTick(benchmark::State& state)
{
    MainScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("main screen not built");
        return;
    }
    for (auto _ : state)
        screen.tick();
}

void BM_MainScreenRenderedFrame(benchmark::State& state)
{
    platform::OffscreenWindow host(static_cast<int>(Width), static_cast<int>(Height));
    if (!host.renderer()) {
        state.SkipWithError("no renderer");
        return;
    }
    MainScreen screen;
    if (!screen.ready()) {
        state.SkipWithError("main screen not built");
        return;
    }
    platform::Renderer renderer(host.renderer(), screen.rt->files());
    std::vector<uint32_t> pixel(1);
    // The first frames upload the textures; a running screen has them already.
    for (int i = 0; i < 5; ++i) {
        screen.tick();
        renderer.draw(screen.rt->stage());
        SDL_RenderPresent(host.renderer());
    }
    for (auto _ : state) {
        screen.tick();
        renderer.draw(screen.rt->stage());
        // Reading a pixel back waits for the GPU to finish the frame.
        SDL_Rect r { 0, 0, 1, 1 };
        SDL_RenderReadPixels(host.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, pixel.data(), 4);
        SDL_RenderPresent(host.renderer());
        benchmark::DoNotOptimize(pixel[0]);
    }
}

}

BENCHMARK(BM_MainScreenLogicTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MainScreenRenderedFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
