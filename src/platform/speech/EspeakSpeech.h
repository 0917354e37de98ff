#pragma once

#include "platform/Speech.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// The desktop's speech: espeak-ng synthesises on a worker thread, and its audio is mixed into
// the sound system's output as it arrives, so music can duck under it and the first word is
// heard before the whole page is synthesised. Word notices are posted to the loop when the
// output reaches them. Create it on the loop thread once the audio device is open.
class EspeakSpeech final : public Speech {
public:
    EspeakSpeech();
    ~EspeakSpeech() override;
    EspeakSpeech(EspeakSpeech const&) = delete;
    EspeakSpeech& operator=(EspeakSpeech const&) = delete;

    SpeechEngine engine() const override { return m_engine; }
    bool hasVoice(std::string const& language) const override;
    void speak(std::string const& text, std::string const& language, WordHandler onWord, DoneHandler onDone) override;
    void stop() override;
    bool speaking() const override;

    // The utterance's progress, for benchmarks: engine samples heard and made, and whether the
    // engine has finished making them.
    struct Progress {
        double heard = 0;
        size_t made = 0;
        bool finished = false;
        int rate = 0;
    };
    Progress progress() const;

    struct Shared;

private:
    SpeechEngine m_engine = SpeechEngine::Failed;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

}
