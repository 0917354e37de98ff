/*
 * Runs the cycle of speaking a page, lighting its words and asking for the next page. read starts
 * the engine and hands it two callbacks: wordHeard maps a spoken offset to a stretch of the page's
 * box, and done arms m_turn, whose firing calls the turnPage function. Showing or leaving a page
 * and pressing the toggle first go through silence and cancel m_turn, so neither an old voice nor
 * an old turn carries over.
 */
#include "reader/ReadAloud.h"

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/TextBox.h"
#include "platform/speech/SpeechWords.h"

namespace talvani {

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

ReadAloudState savedState()
{
    auto text = rt().files().readText(platform::Area::Storage, ReadAloud::FileName);
    // Anything but the exact text "1" counts as off, a missing file included, so a first start is
    // silent; save writes this same "1" or "0".
    return text && *text == "1" ? ReadAloudState::On : ReadAloudState::Off;
}

}

ReadAloud::ReadAloud(platform::Container& layer, platform::Rect place, std::function<void()> turnPage)
    : m_state(savedState())
    , m_turnPage(std::move(turnPage))
{
    m_button = rt().art().create("ClassButReadAloud");
    m_button->setName("ButReadAloud");
    m_button->setWidth(place.width);
    m_button->setHeight(place.height);
    m_button->setPosition(place.x, place.y);
    // Hidden until a page in a language with a voice is shown.
    m_button->setVisible(false);
    layer.addChild(m_button);
    m_press = m_button->onPress.subscribe([this](platform::TouchEvent const&) { ButReadAloud_mouseDown(); });
    showState();
    if (rt().speech().engine() != platform::SpeechEngine::Ready)
        platform::log("Read aloud: no speech engine, the control is hidden");
    // The voice never goes on in the background; back in front, the page is read from its start.
    m_deactivate = rt().stage().subscribe("deactivate", [this] {
        silence();
        m_turn.cancel();
    });
    m_activate = rt().stage().subscribe("activate", [this] {
        if (m_page.box && m_button->visible())
            read();
    });
}

ReadAloud::~ReadAloud()
{
    silence();
}

void ReadAloud::PageShown(Page const& page)
{
    // Comes before m_page is replaced, because silence clears the highlight on the box m_page
    // still names.
    silence();
    m_turn.cancel();
    m_page = page;
    m_button->setVisible(rt().speech().hasVoice(page.language));
    read();
}

void ReadAloud::PageLeft()
{
    silence();
    m_turn.cancel();
    m_page = {};
}

void ReadAloud::TextRefitted(platform::TextBox* box)
{
    if (m_page.box && m_page.box != box)
        m_page.box->setHighlight(std::nullopt);
    // m_words is not cut again here, so its offsets stay right only while the new box holds the
    // same text.
    m_page.box = box;
}

void ReadAloud::Pressed()
{
    m_turn.cancel();
}

void ReadAloud::ButReadAloud_mouseDown()
{
    m_state = m_state == ReadAloudState::On ? ReadAloudState::Off : ReadAloudState::On;
    save();
    showState();
    silence();
    m_turn.cancel();
    read();
}

void ReadAloud::read()
{
    if (m_state != ReadAloudState::On || !m_page.box || m_page.number < 1 || !m_button->visible())
        return;
    silence();
    // Set before speak, since silence does nothing while this is false and could not stop the
    // engine.
    m_speaking = true;
    rt().sound().setDucking(platform::Ducking::UnderSpeech);
    platform::log("Read aloud: page " + std::to_string(m_page.number) + ", " + m_page.language);
    m_words = platform::speech::WordsOf(platform::speech::Utf16(m_page.box->text()), m_page.language);
    rt().speech().speak(
        m_page.box->text(), m_page.language, [this](platform::SpokenWord const& word) { wordHeard(word); }, [this] { done(); });
}

void ReadAloud::silence()
{
    // The destructor also comes here, possibly after the runtime is gone, when rt() must not be
    // called.
    if (!m_speaking || !platform::Runtime::exists())
        return;
    m_speaking = false;
    rt().speech().stop();
    rt().sound().setDucking(platform::Ducking::Off);
    if (m_page.box)
        m_page.box->setHighlight(std::nullopt);
}

void ReadAloud::wordHeard(platform::SpokenWord const& word)
{
    if (!m_page.box)
        return;
    // The engine's idea of a word may differ from the line breaker's; light the whole word by
    // ICU's rules that holds where the engine's word starts.
    for (auto [start, end] : m_words) {
        // With words [0, 3) and [4, 9), an offset of 6 lights 4 to 9; an offset of 3 is in neither
        // and falls through to the engine's own range.
        if (word.offset >= start && word.offset < end) {
            m_page.box->setHighlight(platform::TextBox::Highlight { start, end });
            return;
        }
    }
    if (word.length > 0)
        m_page.box->setHighlight(platform::TextBox::Highlight { word.offset, word.offset + word.length });
}

void ReadAloud::done()
{
    silence();
    platform::log("Read aloud done: page " + std::to_string(m_page.number));
    if (m_page.last)
        return;
    m_turn = rt().setTimeout(TurnAfterMs, [this] {
        if (m_turnPage)
            m_turnPage();
    });
}

void ReadAloud::showState()
{
    m_button->gotoAndStop(m_state == ReadAloudState::On ? 1 : 2);
}

void ReadAloud::save() const
{
    rt().files().writeText(FileName, m_state == ReadAloudState::On ? "1" : "0");
}

}
