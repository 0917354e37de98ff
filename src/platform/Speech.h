#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// A word as it is heard: its place in the spoken text, in UTF-16 units, and when it starts in
// the utterance's audio.
struct SpokenWord {
    size_t offset = 0;
    size_t length = 0;
    double audioMs = 0;
    bool operator==(SpokenWord const&) const = default;
};

enum class SpeechEngine { Ready, Failed };

// Text read aloud. The desktop speaks with espeak-ng; tests and headless runs use a silent
// engine that keeps the same timing on the runtime's clock. On Android and iOS this interface
// sits on the system engines (TextToSpeech with onRangeStart, AVSpeechSynthesizer with
// willSpeakRangeOfSpeechString), which report the same word ranges.
class Speech {
public:
    using WordHandler = std::function<void(SpokenWord const&)>;
    using DoneHandler = std::function<void()>;

    virtual ~Speech() = default;

    virtual SpeechEngine engine() const = 0;
    // Whether the engine can speak a language of the app (a catalogue code such as "iw").
    virtual bool hasVoice(std::string const& language) const = 0;
    // Speaks `text`, ending whatever was being spoken. The handlers run on the loop thread,
    // between frames, each when its audio is heard; none runs after stop() or a later speak().
    virtual void speak(std::string const& text, std::string const& language, WordHandler onWord, DoneHandler onDone) = 0;
    virtual void stop() = 0;
    virtual bool speaking() const = 0;
};

// The engine voice of an app language, or nothing when it has none. One table for every engine.
std::optional<std::string> VoiceFor(std::string const& language);

// Words per minute: slower than an adult's reading voice, for small listeners.
inline constexpr int ChildSpeechRate = 125;

}
