#include "platform/host/Program.h"

#include "platform/Log.h"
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
    void screenshot(std::string const& file);

    Options m_options;
    std::string m_programName;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<Runtime> m_runtime;
    std::unique_ptr<ScriptRunner> m_script;
    bool m_quit = false;
    bool m_pointerDown = false;
    bool m_firstFrameShown = false;
    std::ofstream m_logFile;
};

Host::~Host()
{
    setLogSink({});
    m_script.reset();
    m_renderer.reset();
    m_runtime.reset();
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
    if (!m_window)
        return false;
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC * 0);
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
    m_renderer = std::make_unique<Renderer>(m_sdlRenderer, m_runtime->files());
    if (auto library = m_runtime->files().readText(Area::Install, "art/library.xml"))
        m_runtime->art().load(*library);
    else
        log("Missing art/library.xml");

    start(*m_runtime, m_options);

    // The window has its real size now: the first resize notice.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_sdlRenderer, &w, &h);
    m_runtime->post([this, w, h] {
        m_runtime->stage().resize(w, h, m_options.width, m_options.height);
    });

    m_script->start(*m_runtime);
    while (!m_quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handleEvent(e);
        if (m_options.quitAfter && m_runtime->now() >= *m_options.quitAfter)
            m_quit = true;
        if (m_quit)
            break;
        double before = m_runtime->nextFrameDue();
        m_runtime->turn();
        if (m_runtime->nextFrameDue() != before) {
            m_renderer->draw(m_runtime->stage());
            SDL_RenderPresent(m_sdlRenderer);
            if (!m_firstFrameShown) {
                m_firstFrameShown = true;
                auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart);
                log("First frame at " + std::to_string(ms.count()) + " ms");
            }
        }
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
        double x = e.tfinger.x * w, y = e.tfinger.y * h;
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
        std::ifstream in(options.scriptFile);
        if (!in) {
            std::fprintf(stderr, "%s: --script: cannot read \"%s\"\n", programName.c_str(), options.scriptFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto script = parseScript(text.str(), error);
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
