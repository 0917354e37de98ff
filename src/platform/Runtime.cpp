/*
 * Drives the program from a single loop over a replaceable clock. A turn runs posted work, then
 * due timers, and, once a frame is due, ticks the clips, sends the enter-frame signal and draws if
 * needed. advance() goes through the same steps in virtual time. Touches go to the object under
 * the pointer and on up through its parents. Only the queue of posted work has a lock, so other
 * threads hand over work through post() and leave the rest to the loop thread.
 */
#include "platform/Runtime.h"

#include "platform/Clip.h"
#include "platform/Log.h"
#include "platform/speech/SilentSpeech.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace platform {

extern std::atomic<long> g_liveDisplayObjects;

namespace {

Runtime* g_current = nullptr;

// Stand-ins for services a runtime was built without: every request fails, as on a device
// without network, decoder or audio.
class NoHttp final : public HttpClient {
public:
    void get(std::string const&, Completion done) override
    {
        // Posted rather than called here, so the completion runs from the loop and not inside the
        // caller's get().
        Runtime::get().post([done = std::move(done)] { done(std::nullopt); });
    }
};

class NoJpeg final : public JpegDecoder {
public:
    void decode(std::vector<uint8_t>, int, int, Completion done) override
    {
        Runtime::get().post([done = std::move(done)] { done(nullptr); });
    }
};

class NoSoundGroup final : public SoundGroup {
public:
    // Fails at once, so a caller polling the two latest-load flags does not wait forever.
    void load(std::string const&, std::string const&) override { m_error = true; }
    bool latestSoundLoaded() const override { return false; }
    bool latestSoundError() const override { return m_error; }
    void play(std::string const&) override { }
    void addCompletion(std::string const&, std::function<void()>) override { }
    void pauseAll() override { }
    void resumeAll() override { }

private:
    bool m_error = false;
};

class NoSound final : public SoundManager {
public:
    SoundGroup& group(std::string const& name) override
    {
        auto& g = m_groups[name];
        if (!g)
            g = std::make_unique<NoSoundGroup>();
        return *g;
    }
    void setMasterVolume(double) override { }
    void setDucking(Ducking) override { }

private:
    std::map<std::string, std::unique_ptr<NoSoundGroup>> m_groups;
};

// Gathers the clips depth first, a parent before its children. The shared pointers keep each clip
// alive while frame steps change the tree.
void collectClips(DisplayObject* object, std::vector<std::shared_ptr<Clip>>& out)
{
    auto* container = dynamic_cast<Container*>(object);
    if (!container)
        return;
    if (auto* clip = dynamic_cast<Clip*>(container))
        out.push_back(std::static_pointer_cast<Clip>(clip->shared_from_this()));
    for (auto const& child : container->children())
        collectClips(child.get(), out);
}

// Lists the target first, then its parents up to the root. Owning pointers let a handler take
// objects out of the tree while the chain is being walked.
std::vector<DisplayObjectPtr> chainOf(DisplayObject* target)
{
    std::vector<DisplayObjectPtr> chain;
    for (DisplayObject* o = target; o; o = o->parent())
        chain.push_back(o->shared_from_this());
    return chain;
}

}

Runtime::Runtime(Services services)
    : m_services(std::move(services))
    , m_stage(std::make_shared<Stage>())
    , m_timers(std::make_shared<TimerQueue>())
{
    if (!m_services.clock)
        m_services.clock = std::make_shared<RealClock>();
    if (!m_services.files)
        m_services.files = std::make_shared<Files>(".", ".");
    if (!m_services.http)
        m_services.http = std::make_shared<NoHttp>();
    if (!m_services.jpeg)
        m_services.jpeg = std::make_shared<NoJpeg>();
    if (!m_services.sound)
        m_services.sound = std::make_shared<NoSound>();
    if (!m_services.speech)
        m_services.speech = std::make_shared<SilentSpeech>();
    if (!m_services.random) {
        // The engine is shared because the function object may be copied; all copies then draw
        // from one sequence.
        auto engine = std::make_shared<std::mt19937>(std::random_device {}());
        m_services.random = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
    }
    g_current = this;
    // The first frame is due at once.
    m_nextFrame = now();
}

Runtime::~Runtime()
{
    // Services may post completions while they shut down; they must find no runtime then.
    m_stage->removeAllChildren();
    m_services.sound.reset();
    m_services.http.reset();
    m_services.jpeg.reset();
    if (g_current == this)
        g_current = nullptr;
}

Runtime& Runtime::get()
{
    // Needs a live runtime; exists() tells whether there is one.
    return *g_current;
}

bool Runtime::exists()
{
    return g_current != nullptr;
}

void Runtime::openUrl(std::string const& url)
{
    if (m_services.openUrl)
        m_services.openUrl(url);
}

double Runtime::random()
{
    return m_services.random();
}

Timer Runtime::setTimeout(double ms, std::function<void()> step)
{
    return m_timers->add(now() + std::max(0.0, ms), std::move(step));
}

void Runtime::post(std::function<void()> work)
{
    std::lock_guard lock(m_postedMutex);
    m_posted.push_back(std::move(work));
}

void Runtime::runPosted()
{
    for (;;) {
        std::function<void()> work;
        {
            // The lock covers only the taking of an item. Work may therefore call post() itself,
            // and what it adds still runs in this same call.
            std::lock_guard lock(m_postedMutex);
            if (m_posted.empty())
                return;
            work = std::move(m_posted.front());
            m_posted.pop_front();
        }
        work();
    }
}

void Runtime::runDueTimers()
{
    // Reads the clock again for each timer, so one that falls due while another runs is not left
    // for the next turn.
    while (m_timers->runOne(now())) { }
}

void Runtime::frameTick()
{
    std::vector<std::shared_ptr<Clip>> clips;
    collectClips(m_stage.get(), clips);
    for (auto& clip : clips) {
        // A clip taken off the stage by an earlier step this tick does not move.
        if (!clip->onStage())
            continue;
        // A clip nobody can see keeps its frame until it is uncovered; its first frame's step
        // still runs on time.
        if (clip->isPlaying() && !clip->firstFramePending() && clip->covered())
            continue;
        clip->tick();
    }
    m_enterFrame.emit();
}

bool Runtime::drawIfChanged()
{
    // Counts ticks since the last drawing, up to the limit of 2. After a drawing, the first tick
    // with only ambient changes gives 1 and waits; the second gives 2 and draws. The stage stays
    // dirty meanwhile.
    m_ticksSinceDrawn = std::min(m_ticksSinceDrawn + 1, AmbientTicksPerFrame);
    if (!m_foreground || !m_stage->dirty())
        return false;
    if (m_stage->onlyAmbientChanged() && m_ticksSinceDrawn < AmbientTicksPerFrame)
        return false;
    m_ticksSinceDrawn = 0;
    // Cleared before presenting, so a change made by the presenter is not wiped.
    m_stage->clearDirty();
    ++m_framesDrawn;
    if (m_present)
        m_present();
    return true;
}

TurnResult Runtime::turn()
{
    runPosted();
    runDueTimers();
    double t = now();
    if (t < m_nextFrame)
        return { FrameRun::NotDue, m_nextFrame };
    frameTick();
    bool const drawn = drawIfChanged();
    double interval = 1000.0 / m_stage->frameRate();
    // Counting from the due time, not from `t`, keeps the rate steady. At 25 frames a second, a
    // frame due at 1000 but run at 1010 sets the next to 1040. Run at 1100, it would leave 1040 in
    // the past, so the next is 1140 and the missed frames are dropped.
    m_nextFrame += interval;
    if (m_nextFrame < t)
        m_nextFrame = t + interval;
    return { drawn ? FrameRun::Drawn : FrameRun::Unchanged, m_nextFrame };
}

void Runtime::advance(double ms)
{
    auto* clock = dynamic_cast<VirtualClock*>(m_services.clock.get());
    if (!clock) {
        log("advance needs a virtual clock");
        return;
    }
    double target = clock->now() + ms;
    for (;;) {
        runPosted();
        double timerDue = m_timers->nextDue();
        double next = m_nextFrame;
        // A negative due time means no timer is waiting.
        if (timerDue >= 0 && timerDue < next)
            next = timerDue;
        if (next > target)
            break;
        // An overdue timer must not turn the clock back.
        clock->set(std::max(next, clock->now()));
        // A timer due at the same moment as a frame runs first. Going round again lets posted work
        // and further timers run before that frame.
        if (timerDue >= 0 && timerDue <= clock->now()) {
            m_timers->runOne(clock->now());
            continue;
        }
        frameTick();
        drawIfChanged();
        // No frame is dropped here: with one due at 0 and 25 a second, advancing from 0 to 100
        // runs those at 0, 40 and 80.
        m_nextFrame += 1000.0 / m_stage->frameRate();
    }
    clock->set(target);
    runPosted();
}

bool Runtime::waitFor(std::function<bool()> done, double realMs)
{
    // Measured in real time, since workers need it even when the runtime's clock is virtual.
    // Timers and frames do not run during the wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<int64_t>(realMs * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        runPosted();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Runtime::touchDown(double x, double y)
{
    m_stage->setPointer(x, y);
    DisplayObject* target = m_stage->hitTest({ x, y });
    if (!target) {
        m_pressed.reset();
        return;
    }
    // Held weakly, so an object destroyed before the release simply gets no event.
    m_pressed = target->shared_from_this();
    TouchEvent event { x, y, target };
    for (auto& object : chainOf(target))
        object->onPress.emit(event);
}

void Runtime::touchMove(double x, double y)
{
    m_stage->setPointer(x, y);
}

void Runtime::touchUp(double x, double y)
{
    m_stage->setPointer(x, y);
    DisplayObject* target = m_stage->hitTest({ x, y });
    auto releaseChain = target ? chainOf(target) : std::vector<DisplayObjectPtr> {};
    auto pressed = m_pressed.lock();
    m_pressed.reset();
    // Both chains are fixed before any handler runs, so handlers that move objects do not change
    // who is told.
    auto pressChain = pressed ? chainOf(pressed.get()) : std::vector<DisplayObjectPtr> {};
    TouchEvent event { x, y, target };
    for (auto& object : releaseChain)
        object->onRelease.emit(event);
    for (auto& object : pressChain) {
        // Pressing a button and releasing on the panel around it sends onReleaseOutside to the
        // button alone; the panel is in both chains and gets onRelease.
        bool over = std::find(releaseChain.begin(), releaseChain.end(), object) != releaseChain.end();
        if (!over)
            object->onReleaseOutside.emit(event);
    }
}

void Runtime::setForeground(bool foreground)
{
    // Repeated reports of the same state must not dispatch the event twice.
    if (foreground == m_foreground)
        return;
    m_foreground = foreground;
    // What was on screen may be gone when the program comes back.
    if (foreground)
        m_stage->markDirty();
    m_stage->dispatch(foreground ? "activate" : "deactivate");
}

long Runtime::liveObjects()
{
    return g_liveDisplayObjects.load();
}

}
