/*
 * Schedules a whole utterance at once: one timer per word at its start time and a last one for the
 * end. The timers in m_steps are the utterance's only state, so clearing them is how stop silences
 * it, without calling onDone.
 */
#include "platform/speech/SilentSpeech.h"

#include "platform/Runtime.h"
#include "platform/speech/SpeechWords.h"

namespace platform {

SilentSpeech::SilentSpeech(SpeechEngine engine)
    : m_engine(engine)
{
}

bool SilentSpeech::hasVoice(std::string const& language) const
{
    return m_engine == SpeechEngine::Ready && VoiceFor(language).has_value();
}

void SilentSpeech::speak(std::string const& text, std::string const& language, WordHandler onWord, DoneHandler onDone)
{
    stop();
    m_lastText = text;
    m_lastLanguage = language;
    if (m_engine != SpeechEngine::Ready)
        return;
    double at = 0;
    auto& rt = Runtime::get();
    for (auto [start, end] : speech::WordsOf(speech::Utf16(text), language)) {
        SpokenWord const word { start, end - start, at };
        m_steps.push_back(rt.setTimeout(at, [onWord, word] {
            if (onWord)
                onWord(word);
        }));
        // A word of five units takes 5 * 70 + 150 = 500 ms, so the next is reported 500 ms later.
        at += MsPerUnit * static_cast<double>(end - start) + PauseMs;
    }
    // The last step stands for the end of the audio.
    m_steps.push_back(rt.setTimeout(at, [this, onDone] {
        // The handler may speak again, which fills the steps anew.
        auto finished = std::move(m_steps);
        // Emptied before onDone, so that speaking() is already false in the handler.
        m_steps.clear();
        if (onDone)
            onDone();
    }));
}

void SilentSpeech::stop()
{
    m_steps.clear();
}

}
