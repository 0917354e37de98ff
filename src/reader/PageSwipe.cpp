#include "reader/PageSwipe.h"

#include "platform/Runtime.h"

#include <algorithm>
#include <cmath>

namespace talvani {

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

// The roller's tap distance: a tenth of an inch.
double tapDistance()
{
    return rt().device().dpi / 10;
}

double easeOut(double t)
{
    double const u = 1 - t;
    return 1 - u * u * u;
}

}

PageSwipe::PageSwipe(Hooks hooks)
    : m_hooks(std::move(hooks))
{
}

void PageSwipe::press(double x, double pageWidth, ReadingDirection direction)
{
    // A slide under way finishes on its own; a second finger does not restart it.
    if (m_state == State::Sliding)
        return;
    m_state = State::Following;
    m_direction = direction;
    m_pageWidth = pageWidth;
    m_pressX = x;
    m_lastX = x;
    m_lastMove = 0;
    m_moving = false;
    m_revealed = false;
    if (!m_tick.active())
        m_tick = rt().onEnterFrame().subscribe([this] { tick(); });
}

PageTurn PageSwipe::turnFor(double dx) const
{
    // The next page lies on the side the text runs to: a finger moving against the reading
    // direction brings it in.
    bool const leftward = dx < 0;
    bool const forward = m_direction == ReadingDirection::LeftToRight ? leftward : !leftward;
    return forward ? PageTurn::Forward : PageTurn::Back;
}

void PageSwipe::follow(double x)
{
    m_lastMove = x - m_lastX;
    m_lastX = x;
    double const dx = x - m_pressX;
    if (!m_moving && std::abs(dx) < tapDistance())
        return;
    m_moving = true;
    PageTurn const turn = turnFor(dx);
    bool const possible = dx != 0 && m_hooks.canTurn(turn);
    if (possible && (!m_revealed || m_revealedTurn != turn)) {
        m_revealed = true;
        m_revealedTurn = turn;
        m_hooks.reveal(turn);
    }
    m_offset = possible ? dx : dx * Resistance;
    m_hooks.place(m_offset);
}

void PageSwipe::release(double x)
{
    if (m_state != State::Following)
        return;
    // The last frame's move tells a flick; a release where the finger already was adds none.
    if (x != m_lastX)
        follow(x);
    double const dx = x - m_pressX;
    if (!m_moving) {
        stop();
        return;
    }
    PageTurn const turn = turnFor(dx);
    // Far enough, or a flick in the same direction.
    double const enough = std::min(m_pageWidth / 5, rt().device().dpi / 2);
    bool const flick = std::abs(m_lastMove) >= tapDistance() / 2 && (m_lastMove < 0) == (dx < 0);
    if (m_hooks.canTurn(turn) && (std::abs(dx) >= enough || flick)) {
        m_turning = true;
        m_turn = turn;
        startSlide(dx < 0 ? -m_pageWidth : m_pageWidth, SlideMs);
        return;
    }
    m_turning = false;
    startSlide(0, SpringBackMs);
}

void PageSwipe::startSlide(double target, double durationMs)
{
    m_state = State::Sliding;
    m_from = m_offset;
    m_target = target;
    // The part of the way the finger already did is not slid again.
    double const share = m_pageWidth > 0 ? std::abs(target - m_from) / m_pageWidth : 1;
    m_durationMs = std::max(1.0, durationMs * std::clamp(share, 0.25, 1.0));
    m_elapsedMs = 0;
    m_lastTickMs = rt().now();
}

void PageSwipe::tick()
{
    if (m_state == State::Following) {
        follow(rt().stage().mouseX());
        return;
    }
    if (m_state != State::Sliding)
        return;
    double const now = rt().now();
    double const step = now - m_lastTickMs;
    m_lastTickMs = now;
    // The page stays where it is until the picture it brings in has been decoded.
    if (m_turning && !m_hooks.ready(m_turn))
        return;
    m_elapsedMs += step;
    double const t = std::min(1.0, m_elapsedMs / m_durationMs);
    m_offset = m_from + (m_target - m_from) * easeOut(t);
    if (t < 1) {
        m_hooks.place(m_offset);
        return;
    }
    bool const turning = m_turning;
    PageTurn const turn = m_turn;
    stop();
    // The turn shows the new page at the place of the old one in this same frame.
    if (turning)
        m_hooks.turn(turn);
    m_hooks.place(0);
}

void PageSwipe::cancel()
{
    if (m_state == State::Idle)
        return;
    stop();
    m_hooks.place(0);
}

void PageSwipe::stop()
{
    m_state = State::Idle;
    m_turning = false;
    m_moving = false;
    m_offset = 0;
    m_tick.reset();
}

}
