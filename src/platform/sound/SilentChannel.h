#pragma once

#include "platform/Timer.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SilentPlay {
    std::string name;
    std::string path;
};

// One sound at a time on virtual time, like the mixer's music stream: a play replaces the
// current sound, a pause freezes the time left, and every play and every heard millisecond
// is recorded for tests.
class SilentChannel {
public:
    // `owner` identifies who may pause and resume this play; `ended` runs when it ends by itself.
    void play(SilentPlay play, double lengthMs, void const* owner, std::function<void()> ended);
    void pause(void const* owner);
    void resume(void const* owner);

    std::vector<SilentPlay> const& plays() const { return m_plays; }
    // Time during which a sound was sounding, the current one included.
    double heardMs() const;
    // The name of the sound that sounds or is paused; empty when none is.
    std::string const& current() const { return m_current; }
    bool paused() const { return m_paused; }

private:
    void stop();
    void finish();

    std::vector<SilentPlay> m_plays;
    double m_heardBefore = 0;
    std::string m_current;
    void const* m_owner = nullptr;
    std::function<void()> m_ended;
    double m_remaining = 0;
    double m_startedAt = 0;
    bool m_paused = false;
    Timer m_end;
};

}
