#pragma once

#include "platform/Speech.h"
#include "platform/Timer.h"

#include <vector>

namespace platform {

// Speech for tests and headless runs: nothing is heard, and each word is reported on the
// runtime's clock at a fixed rate, so behaviour tests are exact.
class SilentSpeech final : public Speech {
public:
    // Each word lasts this long per UTF-16 unit, plus a pause after it.
    static constexpr double MsPerUnit = 70;
    static constexpr double PauseMs = 150;

    explicit SilentSpeech(SpeechEngine engine = SpeechEngine::Ready);

    SpeechEngine engine() const override { return m_engine; }
    bool hasVoice(std::string const& language) const override;
    void speak(std::string const& text, std::string const& language, WordHandler onWord, DoneHandler onDone) override;
    void stop() override;
    bool speaking() const override { return !m_steps.empty(); }

    // What was last asked to be spoken, for tests.
    std::string const& lastText() const { return m_lastText; }
    std::string const& lastLanguage() const { return m_lastLanguage; }

private:
    SpeechEngine m_engine;
    std::vector<Timer> m_steps;
    std::string m_lastText;
    std::string m_lastLanguage;
};

}
