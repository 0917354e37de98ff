#pragma once

#include "platform/Clip.h"
#include "platform/Signal.h"
#include "platform/Speech.h"
#include "platform/Timer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class TextBox;
}

namespace talvani {

enum class ReadAloudState { Off, On };

// "Read to me": the reader's toggle, and the voice that reads each page while it is on, lighting
// each word as it is spoken and turning to the next page a while after the page is read. The
// reader tells it what happens to the page; it never turns pages other than through `turnPage`.
class ReadAloud {
public:
    struct Page {
        int number = 0;
        bool last = false;
        // The language of the text shown, which may be the English fallback.
        std::string language;
        platform::TextBox* box = nullptr;
    };

    // Places the toggle into `layer` at `place`; `turnPage` does what a press of the next-page
    // arrow does.
    ReadAloud(platform::Container& layer, platform::Rect place, std::function<void()> turnPage);
    ~ReadAloud();
    ReadAloud(ReadAloud const&) = delete;
    ReadAloud& operator=(ReadAloud const&) = delete;

    // The page's picture is on screen: read it, when reading is on and its language has a voice.
    void PageShown(Page const& page);
    // The page is about to change, or the book is left: silence at once, no turn.
    void PageLeft();
    // The page text was fitted again, maybe into another layout's box; the voice reads on.
    void TextRefitted(platform::TextBox* box);
    // A press anywhere on the reader: the pending turn is called off.
    void Pressed();

    void ButReadAloud_mouseDown();

    ReadAloudState state() const { return m_state; }
    bool turnPending() const { return m_turn.pending(); }
    platform::ClipPtr const& button() const { return m_button; }

    static constexpr double TurnAfterMs = 2500;
    static inline std::string const FileName = "ReadAloud.txt";

private:
    void read();
    void silence();
    void wordHeard(platform::SpokenWord const& word);
    void done();
    void showState();
    void save() const;

    ReadAloudState m_state = ReadAloudState::Off;
    platform::ClipPtr m_button;
    std::function<void()> m_turnPage;
    Page m_page;
    // The words of the page being read, by ICU's rules, as [start, end) in UTF-16 units.
    std::vector<std::pair<size_t, size_t>> m_words;
    bool m_speaking = false;
    platform::Timer m_turn;
    platform::Subscription m_press;
    platform::Subscription m_deactivate;
    platform::Subscription m_activate;
};

}
