#include "platform/host/Program.h"

#include "platform/Log.h"
#include "platform/Bitmap.h"
#include "platform/host/ArtDecoder.h"
#include "platform/host/Renderer.h"
#include "platform/host/ScriptRunner.h"
#include "platform/image/TurboJpegDecoder.h"
#include "platform/net/CurlHttpClient.h"
#if __has_include("platform/sound/MixerSoundManager.h")
#include "platform/sound/MixerSoundManager.h"
#include "platform/speech/EspeakSpeech.h"
#define TALVANI_HAS_MIXER 1
#endif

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

std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

bool hasDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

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
    bool openWindow();
    void handleEvent(SDL_Event const& e);
    bool createRenderer();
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
    bool m_pointerDown = false;
    bool m_firstFrameShown = false;
    long m_framesReported = 0;
    double m_framesReportedAt = 0;
    std::ofstream m_logFile;
};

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

bool Host::openWindow()
{
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_options.headless)
        flags |= SDL_WINDOW_HIDDEN;
    m_window = SDL_CreateWindow("Talvani", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_options.width, m_options.height, flags);
    return m_window != nullptr;
}

bool Host::createRenderer()
{
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_sdlRenderer)
        m_sdlRenderer = SDL_CreateRenderer(m_window, -1, 0);
    return m_sdlRenderer != nullptr;
}

int Host::run(std::function<void(Runtime&, Options const&)> const& start)
{
    if (!m_options.logFile.empty())
        m_logFile.open(m_options.logFile, std::ios::app);
    // The script's waits read the log from its first line on.
    m_script = std::make_unique<ScriptRunner>(m_options.script, [this](std::string const& file) { screenshot(file); });
    setLogSink([this](std::string const& line) {
        m_script->logged(line);
        if (m_logFile.is_open()) {
            m_logFile << line << '\n';
            m_logFile.flush();
        }
    });
    if (m_options.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (!std::getenv("SDL_AUDIODRIVER"))
            setenv("SDL_AUDIODRIVER", "dummy", 1);
    } else if (!hasDisplay()) {
        std::fprintf(stderr, "%s: no display available; run headless with: %s --headless --script FILE (or under xvfb-run)\n",
            m_programName.c_str(), m_programName.c_str());
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "%s: cannot start video: %s\n", m_programName.c_str(), SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    IMG_Init(IMG_INIT_PNG);
    if (!openWindow()) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", m_programName.c_str(), SDL_GetError());
        return 1;
    }

    Services s;
    s.clock = std::make_shared<RealClock>();
    std::string install = m_options.installDir;
    if (install.empty()) {
        char* base = SDL_GetBasePath();
        install = base ? base : ".";
        SDL_free(base);
    }
    std::string storage = m_options.storageDir;
    if (storage.empty()) {
        char* pref = SDL_GetPrefPath("Talvani", "Books");
        storage = pref ? pref : ".";
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(storage, ec);
    s.files = std::make_shared<Files>(withSlash(install), withSlash(storage));
    s.device.manufacturer = m_options.manufacturer.value_or(SDL_GetPlatform());
    s.device.languages = m_options.languages.value_or(systemLanguages());
    float ddpi = 0;
    s.device.dpi = m_options.dpi.value_or(SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 ? ddpi : 160);
    s.device.screenWidth = m_options.width;
    s.device.screenHeight = m_options.height;
    s.device.visibleBounds = { 0, 0, static_cast<double>(m_options.width), static_cast<double>(m_options.height) };
    s.http = std::make_shared<CurlHttpClient>();
    s.jpeg = std::make_shared<TurboJpegDecoder>();
    s.openUrl = [](std::string const& url) {
        log("Open " + url);
        SDL_OpenURL(url.c_str());
    };
    s.mainDomain = m_options.mainDomain.value_or("");
    s.statsUrl = m_options.statsUrl.value_or("");
    s.appAddress = m_options.appAddress.value_or("");
    m_runtime = std::make_unique<Runtime>(std::move(s));
#ifdef TALVANI_HAS_MIXER
    m_runtime->services().sound = std::make_shared<MixerSoundManager>();
    // Headless runs keep the silent speech, whose timing does not depend on an audio device.
    if (!m_options.headless)
        m_runtime->services().speech = std::make_shared<EspeakSpeech>();
#endif
    m_runtime->art().loadInstalled(m_runtime->files());
    // The window has its real size now.
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    m_artDecoder = std::make_unique<ArtDecoder>(m_runtime->files(), w, h);
    m_runtime->art().setPrefetcher([this](std::vector<std::string> const& paths) { m_artDecoder->prefetch(paths); });

    start(*m_runtime, m_options);
    // The first resize notice, and the first screen built on it: its pictures are read on
    // workers while the renderer starts, which takes longest.
    m_runtime->post([this, w, h] {
        m_runtime->stage().resize(w, h, m_options.width, m_options.height);
    });
    m_runtime->turn();
    prefetchShownArt();
    if (!createRenderer()) {
        std::fprintf(stderr, "%s: cannot start a renderer: %s\n", m_programName.c_str(), SDL_GetError());
        return 1;
    }
    m_renderer = std::make_unique<Renderer>(m_sdlRenderer, *m_artDecoder);
    m_runtime->stage().markDirty();

    m_runtime->setPresenter([this] { present(); });
    m_script->start(*m_runtime);
    while (!m_quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handleEvent(e);
        if (m_options.quitAfter && m_runtime->now() >= *m_options.quitAfter)
            m_quit = true;
        if (m_quit)
            break;
        long drawn = m_runtime->framesDrawn();
        m_runtime->turn();
        reportFrames();
        if (m_runtime->framesDrawn() == drawn)
            m_renderer->uploadAhead(2);
        if (m_script->step() == ScriptRunner::Step::Quit)
            m_quit = true;
        double due = m_runtime->nextFrameDue();
        if (!m_script->finished())
            due = std::min(due, m_script->nextDue());
        double wait = due - m_runtime->now();
        if (!m_quit && wait > 1)
            SDL_Delay(static_cast<Uint32>(std::min(wait, 10.0)));
    }
    return 0;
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
    m_framesReportedAt += Period;
}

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

void Host::present()
{
    m_renderer->draw(m_runtime->stage());
    SDL_RenderPresent(m_sdlRenderer);
    // The next frame is built only once this one is done, so a slow machine drops frames
    // instead of queueing them.
    m_renderer->finish();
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

int runProgram(int argc, char** argv, std::string const& programName, std::function<void(Runtime&, Options const&)> start)
{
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
