/*
 * Plays a timed list of touches, waits, screenshots and foreground changes into a Runtime. After
 * start has tied it to the runtime, step is to be called over and over and carries out at most one
 * due action per call. m_next marks the next action and m_shift how far the script has slipped,
 * while lines passed to logged are kept until a wait uses them up.
 */
#include "platform/host/ScriptRunner.h"

#include "platform/Log.h"
#include "platform/Stage.h"

namespace platform {

namespace {

// The topmost shown object of that name: the last one met in drawing order.
DisplayObject const* findShown(Container const& parent, std::string const& name)
{
    // A hidden child is skipped with all it contains. A match inside a container replaces the
    // container itself, as its children are drawn over it.
    DisplayObject const* found = nullptr;
    for (auto const& child : parent.children()) {
        if (!child->visible())
            continue;
        if (child->name() == name)
            found = child.get();
        if (auto container = dynamic_cast<Container const*>(child.get()))
            if (auto inner = findShown(*container, name))
                found = inner;
    }
    return found;
}

}

// A named target is touched at the middle of its bounds: x 100 and width 50 give 125.
Point ScriptRunner::touchPoint(ScriptAction const& a)
{
    if (a.target.empty())
        return { a.x, a.y };
    auto target = findShown(m_runtime->stage(), a.target);
    if (!target) {
        if (a.kind != ScriptAction::Kind::Release)
            log("Script: nothing shown is called " + a.target);
        // The press may have made its target vanish, so the release goes where the last named
        // press went, and without a log line.
        return m_lastPress;
    }
    Rect const b = target->boundsOnStage();
    Point const p { b.x + b.width / 2, b.y + b.height / 2 };
    if (a.kind == ScriptAction::Kind::Press)
        m_lastPress = p;
    return p;
}

ScriptRunner::ScriptRunner(std::vector<ScriptAction> script, std::function<void(std::string const&)> screenshot)
    : m_script(std::move(script))
    , m_screenshot(std::move(screenshot))
{
}

void ScriptRunner::start(Runtime& runtime)
{
    m_runtime = &runtime;
    // Opens the gate that a touch closes in step. The callback holds this, so the runner must not
    // move while subscribed.
    m_frames = runtime.onEnterFrame().subscribe([this] { m_awaitingFrame = false; });
}

double ScriptRunner::nextDue() const
{
    if (finished())
        return -1;
    return m_script[m_next].at + m_shift;
}

void ScriptRunner::logged(std::string const& line)
{
    // The lock lets lines arrive from a thread other than the one that runs step.
    std::lock_guard lock(m_linesMutex);
    m_lines.push_back(line);
}

bool ScriptRunner::waitSatisfied(std::string const& start)
{
    std::lock_guard lock(m_linesMutex);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].starts_with(start)) {
            // Lines up to the match are spent: the next wait looks only at later ones.
            m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return true;
        }
    }
    return false;
}

ScriptRunner::Step ScriptRunner::step()
{
    if (!m_runtime || finished() || m_awaitingFrame)
        return Step::Continue;
    double now = m_runtime->now();
    double due = nextDue();
    if (due > now)
        return Step::Continue;
    auto const& a = m_script[m_next];
    // Tested before m_next advances, so an unmet wait is tried again at the next call, with no
    // time limit.
    if (a.kind == ScriptAction::Kind::Wait && !waitSatisfied(a.text))
        return Step::Continue;
    if (a.kind == ScriptAction::Kind::Screenshot && !a.target.empty() && !findShown(m_runtime->stage(), a.target))
        return Step::Continue;
    ++m_next;
    // Lateness is passed on to keep the spacing: an action due at 1.0 but run at 1.4 moves one
    // planned for 2.0 to 2.4.
    m_shift += now - due;
    switch (a.kind) {
    case ScriptAction::Kind::Press: {
        Point const p = touchPoint(a);
        m_runtime->touchDown(p.x, p.y);
        // Holds back the next action until a frame has begun, so that quick touches do not all
        // fall into one frame.
        m_awaitingFrame = true;
        break;
    }
    case ScriptAction::Kind::Move:
        m_runtime->touchMove(a.x, a.y);
        m_awaitingFrame = true;
        break;
    case ScriptAction::Kind::Release: {
        Point const p = touchPoint(a);
        m_runtime->touchUp(p.x, p.y);
        m_awaitingFrame = true;
        break;
    }
    case ScriptAction::Kind::Screenshot:
        if (m_screenshot)
            m_screenshot(a.file);
        break;
    case ScriptAction::Kind::Background:
        m_runtime->setForeground(false);
        break;
    case ScriptAction::Kind::Foreground:
        m_runtime->setForeground(true);
        break;
    case ScriptAction::Kind::Wait:
        break;
    case ScriptAction::Kind::Quit:
        return Step::Quit;
    }
    // The action's own time (a screenshot's stall) moves the rest of the script with it.
    m_shift += m_runtime->now() - now;
    return Step::Continue;
}

}
