/*
 * Runs a program in an SDL window, from its command line to its exit code. runProgram settles the
 * options and the script, then a Host brings up the log, the video and window, the runtime and
 * last the renderer, an order in which later steps use what earlier ones made. The main loop feeds
 * input to the runtime, gives it turns and fills spare time with texture work, while drawing
 * happens in the presenter handed to the runtime. Log lines also go to the script runner, which is
 * how a script can wait for them.
 */
#include "platform/host/Program.h"

#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/host/ArtDecoder.h"
#include "platform/host/Renderer.h"
#include "platform/host/ScriptRunner.h"
#include "platform/image/TurboJpegDecoder.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sound/MixerSoundManager.h"
#include "platform/speech/EspeakSpeech.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace platform {

namespace {

// Taken while the program's libraries start, before main: start-up time is counted from here.
auto const processStart = std::chrono::steady_clock::now();

// SDL ends the list with an entry whose language is null, and the country may be null too: "he"
// with "IL" gives "he-IL", "he" alone stays "he". The list is one allocation, so one SDL_free
// releases it all. The result is never empty.
std::vector<std::string> systemLanguages()
{
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string code = l->language;
            if (l->country)
                code += std::string("-") + l->country;
            out.push_back(code);
        }
        SDL_free(locales);
    }
    if (out.empty())
        out.push_back("en-US");
    return out;
}

// An empty path stays empty, because a lone slash would mean the root directory.
std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

// Looks only at whether the X11 or Wayland variable is set; no connection is tried.
bool hasDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

std::string installDir(Options const& options)
{
    if (!options.installDir.empty())
        return options.installDir;
    // SDL hands over a string that the caller must free, or null, in which case the current
    // directory is used. It is copied into dir before being freed.
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : ".";
    SDL_free(base);
    return dir;
}

std::string storageDir(Options const& options)
{
    std::string dir = options.storageDir;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("Talvani", "Books");
        dir = pref ? pref : ".";
        SDL_free(pref);
    }
    std::error_code ec;
    // The overload with an error code does not throw when the directory cannot be made, and the
    // path is returned either way.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// On the desktop the window plays the device's screen.
Device device(Options const& options)
{
    Device d;
    d.manufacturer = options.manufacturer.value_or(SDL_GetPlatform());
    d.languages = options.languages.value_or(systemLanguages());
    float ddpi = 0;
    // The argument of value_or is worked out even when --dpi was given, so the display is asked in
    // both cases and SDL's video must already be running. A display reporting 96 gives 96; an
    // error or a report of 0 gives 160.
    d.dpi = options.dpi.value_or(SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 ? ddpi : 160);
    d.screenWidth = options.width;
    d.screenHeight = options.height;
    d.visibleBounds = { 0, 0, static_cast<double>(options.width), static_cast<double>(options.height) };
    return d;
}

// Needs startVideo to have run, since device() asks SDL about the display and the audio driver for
// headless runs is chosen there.
Services services(Options const& options)
{
    Services s;
    s.clock = std::make_shared<RealClock>();
    s.files = std::make_shared<Files>(withSlash(installDir(options)), withSlash(storageDir(options)));
    s.device = device(options);
    s.http = std::make_shared<CurlHttpClient>();
    s.jpeg = std::make_shared<TurboJpegDecoder>();
    s.sound = std::make_shared<MixerSoundManager>();
    // Headless runs keep the silent speech, whose timing does not depend on an audio device.
    // Speech plays through the sound manager's device, so it starts after it.
    if (!options.headless)
        s.speech = std::make_shared<EspeakSpeech>();
    s.openUrl = [](std::string const& url) {
        log("Open " + url);
        SDL_OpenURL(url.c_str());
    };
    s.mainDomain = options.mainDomain.value_or("");
    s.statsUrl = options.statsUrl.value_or("");
    s.appAddress = options.appAddress.value_or("");
    return s;
}

// Holds all that one run needs. The callbacks given to the log, the script runner and the runtime
// capture `this`, so they must not be called once the members they use are gone; the destructor's
// order sees to that.
class Host {
public:
    Host(Options options, std::string programName)
        : m_options(std::move(options))
        , m_programName(std::move(programName))
    {
    }
    ~Host();
    int run(std::function<void(Runtime&, Options const&)> const& start);

private:
    // Each of these says why on stderr and returns false when it fails.
    bool fail(char const* what);
    bool startVideo();
    bool openWindow();
    bool createRenderer();

    void startLog();
    void startProgram(std::function<void(Runtime&, Options const&)> const& start);
    void loop();
    void sleepUntilDue(double nextFrameDue);
    void handleEvent(SDL_Event const& e);
    void screenshot(std::string const& file);
    void present();
    void prefetchShownArt();
    void reportFrames();

    Options m_options;
    std::string m_programName;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<ArtDecoder> m_artDecoder;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<Runtime> m_runtime;
    std::unique_ptr<ScriptRunner> m_script;
    bool m_quit = false;
    // Set by a left press and cleared by its release, so that a release whose press was not seen
    // here is not passed on.
    bool m_pointerDown = false;
    bool m_firstFrameShown = false;
    // The runtime's frame total at the last report; the next report logs the difference.
    long m_framesReported = 0;
    // In milliseconds on the runtime's clock, moved on in whole periods.
    double m_framesReportedAt = 0;
    std::ofstream m_logFile;
};

// The log sink goes first because it uses m_script, and the teardown below may still log. The
// renderer and the runtime go before the art decoder, which the renderer was built on and the
// runtime's prefetcher calls. SDL's own objects follow, renderer before window, and SDL itself is
// shut down last. After a start that failed halfway, the members not yet made are null and are
// skipped.
Host::~Host()
{
    setLogSink({});
    m_script.reset();
    m_renderer.reset();
    m_runtime.reset();
    m_artDecoder.reset();
    if (m_sdlRenderer)
        SDL_DestroyRenderer(m_sdlRenderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    IMG_Quit();
    SDL_Quit();
}

// Returns false every time, so that a caller can report and leave in one return. SDL_GetError
// holds the latest SDL error, so call this before any other SDL call.
bool Host::fail(char const* what)
{
    std::fprintf(stderr, "%s: %s: %s\n", m_programName.c_str(), what, SDL_GetError());
    return false;
}

bool Host::startVideo()
{
    if (m_options.headless) {
        // Must be set before SDL_Init, which picks the video driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // A driver already named in the environment wins over the silent one.
        if (!std::getenv("SDL_AUDIODRIVER"))
            setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else if (!hasDisplay()) {
        std::fprintf(stderr, "%s: no display available; run headless with: %s --headless --script FILE (or under xvfb-run)\n",
            m_programName.c_str(), m_programName.c_str());
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return fail("cannot start video");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    IMG_Init(IMG_INIT_PNG);
    return openWindow();
}

// The size is in window units. On a high-density screen the window can have more pixels than that,
// which is why startProgram asks for the size in pixels afterwards.
bool Host::openWindow()
{
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_options.headless)
        flags |= SDL_WINDOW_HIDDEN;
    m_window = SDL_CreateWindow("Talvani", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_options.width, m_options.height, flags);
    // fail() runs only when the window is null, so the result is true exactly when there is a
    // window.
    return m_window || fail("cannot open a window");
}

// Relies on the art decoder and the runtime that startProgram made.
bool Host::createRenderer()
{
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without any flags SDL may settle for a renderer that is neither accelerated nor synced to
    // the display.
    if (!m_sdlRenderer)
        m_sdlRenderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_sdlRenderer)
        return fail("cannot start a renderer");
    m_renderer = std::make_unique<Renderer>(m_sdlRenderer, *m_artDecoder);
    // The runtime has already had a turn while there was no presenter to show it, so the stage is
    // marked for drawing again.
    m_runtime->stage().markDirty();
    m_runtime->setPresenter([this] { present(); });
    return true;
}

// Runs before anything else in run(), so that lines logged during start-up reach the script and
// the file. The file is opened for appending and keeps the lines of earlier runs.
void Host::startLog()
{
    if (!m_options.logFile.empty())
        m_logFile.open(m_options.logFile, std::ios::app);
    // The script's waits read the log from its first line on.
    m_script = std::make_unique<ScriptRunner>(m_options.script, [this](std::string const& file) { screenshot(file); });
    // m_script has to exist before the sink is set, since each line goes to it unchecked.
    setLogSink([this](std::string const& line) {
        m_script->logged(line);
        if (m_logFile.is_open()) {
            m_logFile << line << '\n';
            // Flushed line by line so that the file is up to date even if the program crashes.
            m_logFile.flush();
        }
    });
}

// Needs the open window and leaves the runtime with its first screen built but not drawn.
void Host::startProgram(std::function<void(Runtime&, Options const&)> const& start)
{
    m_runtime = std::make_unique<Runtime>(services(m_options));
    m_runtime->art().loadInstalled(m_runtime->files());
    // The window has its real size now.
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    m_artDecoder = std::make_unique<ArtDecoder>(m_runtime->files(), w, h);
    m_runtime->art().setPrefetcher([this](std::vector<std::string> const& paths) { m_artDecoder->prefetch(paths); });

    start(*m_runtime, m_options);
    // The first resize notice, and the first screen built on it: its pictures are read on
    // workers while the renderer starts, which takes longest.
    m_runtime->post([this, w, h] { m_runtime->stage().resize(w, h, m_options.width, m_options.height); });
    m_runtime->turn();
    // Has to follow the turn, since it walks the display tree as it stands.
    prefetchShownArt();
}

// Returns 1 when the video or the renderer cannot start, the reason being on stderr by then, and 0
// once the loop ends. The script starts last because its screenshots draw with the renderer.
int Host::run(std::function<void(Runtime&, Options const&)> const& start)
{
    startLog();
    if (!startVideo())
        return 1;
    startProgram(start);
    if (!createRenderer())
        return 1;
    m_script->start(*m_runtime);
    loop();
    return 0;
}

// Each pass takes the waiting input, gives the runtime one turn, uses spare time for textures,
// steps the script and sleeps. m_quit is looked at again after the input so that no further turn
// runs once the program is to end.
void Host::loop()
{
    while (!m_quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handleEvent(e);
        if (m_options.quitAfter && m_runtime->now() >= *m_options.quitAfter)
            m_quit = true;
        if (m_quit)
            break;
        TurnResult const turn = m_runtime->turn();
        reportFrames();
        // A turn that drew nothing leaves time to make the next pictures into textures and,
        // once the first frame is out, to prepare the driver for the kinds of draw to come.
        if (turn.frame != FrameRun::Drawn) {
            if (m_firstFrameShown)
                m_renderer->warmUp();
            m_renderer->uploadAhead(2);
        }
        // Stepped after the turn, so the script meets the log lines and the display tree that the
        // turn has just produced.
        if (m_script->step() == ScriptRunner::Step::Quit)
            m_quit = true;
        if (!m_quit)
            sleepUntilDue(turn.nextFrameDue);
    }
}

// Sleeps until the next frame or script action, whichever is sooner, but 10 ms at most, because
// SDL_Delay does not wake for input. Due in 33 ms, it sleeps 10 and the loop comes round again;
// due in 5.7 it sleeps 5; due in 1 ms or less it does not sleep.
void Host::sleepUntilDue(double nextFrameDue)
{
    double due = nextFrameDue;
    if (!m_script->finished())
        due = std::min(due, m_script->nextDue());
    double wait = due - m_runtime->now();
    if (wait > 1)
        SDL_Delay(static_cast<Uint32>(std::min(wait, 10.0)));
}

void Host::reportFrames()
{
    // How many frames were really drawn tells what the program costs the battery.
    constexpr double Period = 10000;
    double now = m_runtime->now();
    if (now < m_framesReportedAt + Period)
        return;
    long drawn = m_runtime->framesDrawn();
    log("Frames drawn in the last 10 s: " + std::to_string(drawn - m_framesReported));
    m_framesReported = drawn;
    // Adding the period instead of taking the present time keeps the reports from drifting: one
    // made at 10012 still leaves the next due at 20000.
    m_framesReportedAt += Period;
}

// Walks the stage depth first and collects the path of each bitmap that has one, whether or not
// the bitmap is visible. A path used twice is passed on twice. The walk is a std::function because
// it calls itself.
void Host::prefetchShownArt()
{
    std::vector<std::string> paths;
    std::function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
        if (auto* bitmap = dynamic_cast<Bitmap*>(&o); bitmap && !bitmap->artPath().empty())
            paths.push_back(bitmap->artPath());
        if (auto* container = dynamic_cast<Container*>(&o)) {
            for (auto const& child : container->children())
                walk(*child);
        }
    };
    walk(m_runtime->stage());
    m_artDecoder->prefetch(paths);
}

// The presenter set in createRenderer.
void Host::present()
{
    m_renderer->draw(m_runtime->stage());
    SDL_RenderPresent(m_sdlRenderer);
    // The next frame is built only once this one is done, so a slow machine drops frames
    // instead of queueing them.
    m_renderer->finish();
    // Logged once. A script can hold until the picture is up with "0 wait First frame at".
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart);
        log("First frame at " + std::to_string(ms.count()) + " ms");
    }
}

void Host::screenshot(std::string const& file)
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer, &w, &h);
    // Drawn afresh because SDL leaves the contents of the back buffer undefined after a present.
    // Nothing is presented here, and either outcome is logged, so a script can wait for it.
    m_renderer->draw(m_runtime->stage());
    if (!m_renderer->savePng(file, w, h))
        log("Screenshot failed: " + file);
    else
        log("Screenshot saved: " + file);
}

void Host::handleEvent(SDL_Event const& e)
{
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer, &w, &h);
    SDL_GetWindowSize(m_window, &ww, &wh);
    // Mouse positions come in window units while the runtime is given output pixels: with a window
    // 1280 wide and an output of 2560, sx is 2 and x 100 becomes 200. A window size of 0 falls
    // back to a factor of 1 instead of dividing by it.
    double sx = ww > 0 ? static_cast<double>(w) / ww : 1;
    double sy = wh > 0 ? static_cast<double>(h) / wh : 1;
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            m_pointerDown = true;
            m_runtime->touchDown(e.button.x * sx, e.button.y * sy);
        }
        break;
    case SDL_MOUSEMOTION:
        // Passed on with or without a button held.
        m_runtime->touchMove(e.motion.x * sx, e.motion.y * sy);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && m_pointerDown) {
            m_pointerDown = false;
            m_runtime->touchUp(e.button.x * sx, e.button.y * sy);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so they are scaled by the output
        // size directly: 0.5 of 2560 is 1280.
        double x = static_cast<double>(e.tfinger.x) * w, y = static_cast<double>(e.tfinger.y) * h;
        if (e.type == SDL_FINGERDOWN)
            m_runtime->touchDown(x, y);
        else if (e.type == SDL_FINGERMOTION)
            m_runtime->touchMove(x, y);
        else
            m_runtime->touchUp(x, y);
        break;
    }
    case SDL_APP_WILLENTERBACKGROUND:
        m_runtime->setForeground(false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        m_runtime->setForeground(true);
        break;
    case SDL_WINDOWEVENT:
        // Minimizing a desktop window stands for the app going to the background.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            m_runtime->setForeground(false);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
            m_runtime->setForeground(true);
        break;
    default:
        break;
    }
}

}

// Returns 2 for a bad command line or script, 0 after printing the help, and otherwise what
// Host::run returns. The script is read and parsed in full before the Host exists, so a mistake in
// it is reported before a window opens.
int runProgram(int argc, char** argv, std::string const& programName, std::function<void(Runtime&, Options const&)> start)
{
    // Leaves out the program's own name; argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s\n", programName.c_str(), parsed.error.c_str());
        return 2;
    }
    Options options = *parsed.options;
    if (options.help) {
        std::fputs(optionsHelp(programName).c_str(), stdout);
        return 0;
    }
    if (!options.scriptFile.empty()) {
        std::string error;
        auto text = readScriptFile(options.scriptFile, error);
        if (!text) {
            std::fprintf(stderr, "%s: %s\n", programName.c_str(), error.c_str());
            return 2;
        }
        auto script = parseScript(*text, error);
        if (!script) {
            std::fprintf(stderr, "%s: %s\n", programName.c_str(), error.c_str());
            return 2;
        }
        options.script = *script;
    }
    Host host(options, programName);
    return host.run(start);
}

}
