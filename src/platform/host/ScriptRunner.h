#pragma once

#include "platform/Runtime.h"
#include "platform/host/Options.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Plays a --script as a finger would: one action per loop turn, after that turn's posted
// completions, due timers and frame step; after each press, move or release a frame step runs
// before the next action, so a gesture reaches the screens frame by frame. An action that runs
// late (a screenshot stalled the loop, or the machine is busy) moves every later action by the
// same amount, so the gaps between actions never shrink: a drag keeps its holds, a tap its length.
// A wait holds the script until the log shows the line it names, and moves later actions likewise;
// a screenshot of a named object holds it until that object is shown.
class ScriptRunner {
public:
    enum class Step { Continue, Quit };

    ScriptRunner(std::vector<ScriptAction> script, std::function<void(std::string const&)> screenshot);
    ScriptRunner(ScriptRunner const&) = delete;
    ScriptRunner& operator=(ScriptRunner const&) = delete;

    // Begins the script's clock; log lines count from the runner's making on.
    void start(Runtime& runtime);
    // Call once per loop turn, after Runtime::turn(): runs the next action if it is due.
    Step step();
    // When the next action falls due on the runtime's clock, or a negative value when none is left.
    double nextDue() const;
    bool finished() const { return m_next >= m_script.size(); }
    // Thread-safe: a line of the debug log, for the script's waits.
    void logged(std::string const& line);

private:
    Runtime* m_runtime = nullptr;
    std::vector<ScriptAction> m_script;
    std::function<void(std::string const&)> m_screenshot;
    size_t m_next = 0;
    // How much later than written the remaining actions run.
    double m_shift = 0;
    bool m_awaitingFrame = false;
    // Log lines not yet matched by a wait, oldest first.
    std::mutex m_linesMutex;
    std::deque<std::string> m_lines;
    bool waitSatisfied(std::string const& start);
    // Where a press or release goes: its own place, or the middle of the object it names.
    Point touchPoint(ScriptAction const& a);
    // Where the last press went; a release whose button hid itself on the press lifts there.
    Point m_lastPress { -1, -1 };
    Subscription m_frames;
};

}
