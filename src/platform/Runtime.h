#pragma once

#include "platform/ArtLibrary.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/JpegDecoder.h"
#include "platform/Signal.h"
#include "platform/SoundManager.h"
#include "platform/Speech.h"
#include "platform/Stage.h"
#include "platform/Timer.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// Everything the runtime is made of; the program fills it with real services, tests with
// virtual time, temporary directories and silent or local services.
struct Services {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Files> files;
    Device device;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<JpegDecoder> jpeg;
    std::shared_ptr<SoundManager> sound;
    std::shared_ptr<Speech> speech;
    std::function<void(std::string const&)> openUrl;
    // Plain uniform random value in [0, 1).
    std::function<double()> random;
    std::string mainDomain;
    std::string statsUrl;
    std::string appAddress;
};

// What one turn of the loop did with the frame.
enum class FrameRun { NotDue, Unchanged, Drawn };

struct TurnResult {
    FrameRun frame;
    // When the next frame tick falls due on the runtime's clock.
    double nextFrameDue;
};

// The one-thread loop: input, due timers, completions posted by workers, the frame tick, render.
// One runtime is current per process; app code reaches it through Runtime::get().
class Runtime {
public:
    explicit Runtime(Services services);
    ~Runtime();
    Runtime(Runtime const&) = delete;
    Runtime& operator=(Runtime const&) = delete;

    static Runtime& get();
    static bool exists();

    Clock const& clock() const { return *m_services.clock; }
    double now() const { return m_services.clock->now(); }
    Stage& stage() { return *m_stage; }
    std::shared_ptr<Stage> const& stagePtr() { return m_stage; }
    Files& files() { return *m_services.files; }
    Device const& device() const { return m_services.device; }
    Device& device() { return m_services.device; }
    HttpClient& http() { return *m_services.http; }
    JpegDecoder& jpeg() { return *m_services.jpeg; }
    SoundManager& sound() { return *m_services.sound; }
    Speech& speech() { return *m_services.speech; }
    ArtLibrary& art() { return m_art; }
    Services& services() { return m_services; }
    void openUrl(std::string const& url);
    double random();

    [[nodiscard]] Timer setTimeout(double ms, std::function<void()> step);
    // The per-frame tick; clips advance before it is sent.
    Signal<>& onEnterFrame() { return m_enterFrame; }
    // Thread-safe: runs `work` on the loop thread at its next turn.
    void post(std::function<void()> work);

    // One turn of the loop at the clock's current time: posted completions, due timers, and the
    // frame tick when a frame is due, then the drawing when the tick changed the stage.
    TurnResult turn();
    void frameTick();
    // Draws and presents the stage; called after a frame tick when the stage changed and the
    // program is in the foreground. The program sets it; tests count the frames instead.
    void setPresenter(std::function<void()> present) { m_present = std::move(present); }
    long framesDrawn() const { return m_framesDrawn; }
    // Virtual time: moves the clock forward in steps, running every timer and frame on the way.
    void advance(double ms);
    // Runs posted completions until `done` holds or `realMs` of real time passed (tests with workers).
    bool waitFor(std::function<bool()> done, double realMs = 60000);

    // Input from the platform, in stage pixels.
    void touchDown(double x, double y);
    void touchMove(double x, double y);
    void touchUp(double x, double y);
    void setForeground(bool foreground);
    bool foreground() const { return m_foreground; }

    // Count of display objects alive, for leak checks.
    static long liveObjects();

private:
    void runPosted();
    void runDueTimers();
    // True when the stage was drawn.
    bool drawIfChanged();

    Services m_services;
    std::shared_ptr<Stage> m_stage;
    std::shared_ptr<TimerQueue> m_timers;
    ArtLibrary m_art;
    Signal<> m_enterFrame;
    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
    double m_nextFrame = 0;
    std::weak_ptr<DisplayObject> m_pressed;
    bool m_foreground = true;
    std::function<void()> m_present;
    long m_framesDrawn = 0;
    // Ambient scenery alone is drawn on every this many ticks.
    static constexpr int AmbientTicksPerFrame = 2;
    int m_ticksSinceDrawn = 0;
};

}
