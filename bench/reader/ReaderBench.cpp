// The reader's costs on the real "Who Is Better" book at 1280 × 800, drawn by the real renderer
// headless: a page turn from the press to the frame that shows it, to a page decoded ahead and
// to one whose decode has only begun, next to the bare decode of that page's file at the same
// scale into a fresh buffer; and the memory a fully read book holds, textures included.
#include "platform/Bitmap.h"
#include "platform/image/TurboJpegDecoder.h"
#include "platform/image/TurboJpegSession.h"
#include "platform/host/OffscreenWindow.h"
#include "platform/host/Renderer.h"
#include "reader/ClassBook.h"
#include "state/GlobalVarContainer.h"
#include "support/TestRuntime.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>

using namespace talvani;
using G = GlobalVarContainer;

namespace {

constexpr char Book[] = "Who Is Better";
constexpr double W = 1280;
constexpr double H = 800;

struct World {
    World()
    {
        G::ResetForTests();
        G::LanguagesSupported.emplace();
        G::LanguagesSupported->emplace("en", "1");
        platform::Device d;
        d.screenWidth = W;
        d.screenHeight = H;
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, d, [](platform::Services& s) {
            s.jpeg = std::make_shared<platform::TurboJpegDecoder>();
        });
        t->loadArt();
        t->resize(W, H);
        G::_stageWidth = W;
        G::_stageHeight = H;
        G::ButtonSize = W / 10;
        G::ButtonGap = G::ButtonSize / 5;
        window = std::make_unique<platform::OffscreenWindow>(static_cast<int>(W), static_cast<int>(H));
        if (window->renderer())
            renderer = std::make_unique<platform::Renderer>(window->renderer(), t->rt().files());
        frame();
    }
    ~World()
    {
        renderer.reset();
        window.reset();
        t.reset();
        G::ResetForTests();
    }

    // Draws and presents the stage, as the program does once a frame.
    void frame()
    {
        if (!renderer)
            return;
        renderer->draw(t->stage());
        SDL_RenderPresent(window->renderer());
    }

    // Spins the loop without sleeping, so the measured time is the work and not a poll interval.
    template<class Done>
    void spin(Done done)
    {
        while (!done())
            t->rt().turn();
    }

    std::unique_ptr<testing_support::TestRuntime> t;
    std::unique_ptr<platform::OffscreenWindow> window;
    std::unique_ptr<platform::Renderer> renderer;
};

bool showing(ClassBook const& book, int page)
{
    if (book.BookImages->numChildren() != 1)
        return false;
    auto* picture = dynamic_cast<platform::Bitmap*>(book.BookImages->childAt(0).get());
    auto cached = book.LoadedImages.find(page);
    return picture && cached != book.LoadedImages.end() && picture->image() == cached->second;
}

long peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        std::getline(status, key);
    }
    return 0;
}

// Opens the book and waits until page 1 is shown and both its neighbours' decodes are done.
std::shared_ptr<ClassBook> openBook(World& world)
{
    auto book = std::make_shared<ClassBook>(Book);
    book->LoadBook();
    world.t->stage().addChild(book);
    world.spin([&] { return showing(*book, 1) && !book->IsDecoding(2); });
    world.frame();
    return book;
}

void closeBook(World& world, std::shared_ptr<ClassBook>& book)
{
    world.t->stage().removeChild(book.get());
    book.reset();
    world.frame();
}

void BM_PageTurnToAPreloadedPage(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = openBook(world);
        state.ResumeTiming();

        book->ButBookRight_mouseDown();
        world.spin([&] { return showing(*book, 2); });
        world.frame();

        state.PauseTiming();
        closeBook(world, book);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageTurnToAPreloadedPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Page 3 right after page 2 came up: its decode has only just begun.
void BM_PageTurnToAPageNotYetDecoded(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        auto book = openBook(world);
        book->ButBookRight_mouseDown();
        world.spin([&] { return showing(*book, 2); });
        state.ResumeTiming();

        book->ButBookRight_mouseDown();
        world.spin([&] { return showing(*book, 3); });
        world.frame();

        state.PauseTiming();
        closeBook(world, book);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageTurnToAPageNotYetDecoded)->Unit(benchmark::kMillisecond)->UseRealTime();

// Page 3's file decoded by TurboJPEG alone, with the cover size the reader asks for.
void BM_BareDecodeOfTheSameFile(benchmark::State& state)
{
    World world;
    auto bytes = world.t->rt().files().readBytes(platform::Area::Install, std::string("Books/") + Book + "/3.jpg");
    if (!bytes) {
        state.SkipWithError("no picture");
        return;
    }
    platform::TurboJpegSession session;
    // The reference is page 1's 2048 × 1536, so the reader covers 1280 × 960.
    int const coverW = static_cast<int>(std::max(W, H / 0.75));
    int const coverH = static_cast<int>(std::max(W * 0.75, H));
    for (auto _ : state)
        benchmark::DoNotOptimize(session.decode(*bytes, coverW, coverH));
}
BENCHMARK(BM_BareDecodeOfTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTheWholeBook(benchmark::State& state)
{
    World world;
    // The fonts, the reader's artwork and the renderer's first textures, which the program has
    // loaded before any book is read, do not count as the book's.
    {
        auto warm = openBook(world);
        closeBook(world, warm);
    }
    long const before = currentRssKb();
    double cacheBytes = 0;
    double pages = 0;
    double pixels = 0;
    for (auto _ : state) {
        auto book = std::make_shared<ClassBook>(Book);
        book->LoadBook();
        world.t->stage().addChild(book);
        world.spin([&] { return showing(*book, 1); });
        world.frame();
        while (book->CurrentPage < book->MaxPages) {
            int const next = book->CurrentPage + 1;
            book->ButBookRight_mouseDown();
            world.spin([&] { return showing(*book, next); });
            world.frame();
        }
        world.spin([&] { return !book->IsDecoding(book->CurrentPage - 1); });
        world.frame();
        state.PauseTiming();
        cacheBytes = 0;
        pixels = 0;
        for (auto const& [page, image] : book->LoadedImages) {
            cacheBytes += static_cast<double>(image->rgba.size());
            pixels += static_cast<double>(image->width) * image->height;
        }
        pages = static_cast<double>(book->LoadedImages.size());
        double const held = static_cast<double>(currentRssKb() - before) * 1024.0;
        state.counters["held_rss_MB"] = held / (1024.0 * 1024.0);
        // Against one 1280 × 960 RGBA picture per page: the cache alone would be 1.0.
        state.counters["held_per_picture"] = held / (pages * 1280 * 960 * 4);
        world.t->stage().removeChild(book.get());
        book.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["cache_MB"] = cacheBytes / (1024.0 * 1024.0);
    // How many stage-sized pictures the cache holds.
    state.counters["stage_pictures"] = pixels / (W * H);
    state.counters["peak_rss_MB"] = static_cast<double>(peakRssKb()) / 1024.0;
    state.counters["rss_before_MB"] = static_cast<double>(before) / 1024.0;
}
BENCHMARK(BM_ReadTheWholeBook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}

BENCHMARK_MAIN();
