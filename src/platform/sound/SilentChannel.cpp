/*
 * Plays one sound at a time on the runtime's clock, with a single timer standing for the end of
 * the sound. Heard time is the sum of finished stretches plus the running one: a stretch begins in
 * play or resume and is added to the total by pause or stop.
 */
#include "platform/sound/SilentChannel.h"

#include "platform/Runtime.h"

#include <utility>

namespace platform {

void SilentChannel::play(SilentPlay play, double lengthMs, void const* owner, std::function<void()> ended)
{
    stop();
    m_current = play.name;
    m_plays.push_back(std::move(play));
    m_owner = owner;
    m_ended = std::move(ended);
    m_remaining = lengthMs;
    m_startedAt = Runtime::get().now();
    m_paused = false;
    m_end = Runtime::get().setTimeout(m_remaining, [this] { finish(); });
}

void SilentChannel::stop()
{
    if (m_current.empty())
        return;
    if (!m_paused)
        m_heardBefore += Runtime::get().now() - m_startedAt;
    m_end.cancel();
    m_current.clear();
    m_owner = nullptr;
    m_ended = nullptr;
    m_paused = false;
}

void SilentChannel::finish()
{
    // stop() clears m_ended, so the callback is moved out first. It runs last, when the channel is
    // already idle and can take a new play.
    auto ended = std::move(m_ended);
    stop();
    if (ended)
        ended();
}

void SilentChannel::pause(void const* owner)
{
    if (m_current.empty() || m_paused || owner != m_owner)
        return;
    double sounded = Runtime::get().now() - m_startedAt;
    m_heardBefore += sounded;
    // A 1000 ms sound paused after 300 ms keeps 700 ms for resume.
    m_remaining -= sounded;
    m_paused = true;
    m_end.cancel();
}

void SilentChannel::resume(void const* owner)
{
    if (m_current.empty() || !m_paused || owner != m_owner)
        return;
    m_paused = false;
    m_startedAt = Runtime::get().now();
    m_end = Runtime::get().setTimeout(m_remaining, [this] { finish(); });
}

double SilentChannel::heardMs() const
{
    if (m_current.empty() || m_paused)
        return m_heardBefore;
    return m_heardBefore + Runtime::get().now() - m_startedAt;
}

}
