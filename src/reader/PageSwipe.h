#pragma once

#include "platform/Signal.h"

#include <functional>

namespace talvani {

enum class PageTurn { Forward, Back };
enum class ReadingDirection { LeftToRight, RightToLeft };

// A horizontal swipe across a page: the page follows the finger, then slides out in about a
// quarter second and turns, or springs back when the swipe was too short or there is no page
// that way. A release within the roller's tap distance of the press is no swipe at all.
class PageSwipe {
public:
    struct Hooks {
        // Whether a page lies that way.
        std::function<bool(PageTurn)> canTurn;
        // Whether that page's picture is ready; a slide holds until it is.
        std::function<bool(PageTurn)> ready;
        // That page is coming into view.
        std::function<void(PageTurn)> reveal;
        // The horizontal offset of the shown page, in stage pixels.
        std::function<void(double)> place;
        // The slide is over: turn the page as the matching arrow does.
        std::function<void(PageTurn)> turn;
    };

    static constexpr double SlideMs = 250;
    static constexpr double SpringBackMs = 200;
    // Past the first or the last page the page moves only this share of the finger's way.
    static constexpr double Resistance = 0.3;

    explicit PageSwipe(Hooks hooks);

    // A finger went down at stage x on a page that may be swiped; pageWidth is the stage width.
    void press(double x, double pageWidth, ReadingDirection direction);
    // The finger was lifted at stage x.
    void release(double x);
    // Puts the page back at once, without turning.
    void cancel();
    bool active() const { return m_state != State::Idle; }
    double offset() const { return m_offset; }

private:
    enum class State { Idle, Following, Sliding };

    void tick();
    void follow(double x);
    void startSlide(double target, double durationMs);
    PageTurn turnFor(double dx) const;
    void stop();

    Hooks m_hooks;
    State m_state = State::Idle;
    ReadingDirection m_direction = ReadingDirection::LeftToRight;
    double m_pageWidth = 0;
    double m_pressX = 0;
    double m_lastX = 0;
    double m_lastMove = 0;
    bool m_moving = false;
    double m_offset = 0;
    // The slide: from where, to where, how long, and how far along it is.
    double m_from = 0;
    double m_target = 0;
    double m_durationMs = 0;
    double m_elapsedMs = 0;
    double m_lastTickMs = 0;
    bool m_turning = false;
    PageTurn m_turn = PageTurn::Forward;
    bool m_revealed = false;
    PageTurn m_revealedTurn = PageTurn::Forward;
    platform::Subscription m_tick;
};

}
