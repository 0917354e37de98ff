#pragma once

#include <functional>
#include <string>

namespace platform {

// Named sounds of one group.
class SoundGroup {
public:
    virtual ~SoundGroup() = default;
    // Starts an asynchronous load of a file (path relative to the install directory) under a
    // name; a later load under the same name replaces it. Clears both latest-load flags.
    virtual void load(std::string const& path, std::string const& name) = 0;
    // True once the most recent load request has finished successfully.
    virtual bool latestSoundLoaded() const = 0;
    // True once the most recent load request has failed.
    virtual bool latestSoundError() const = 0;
    // Starts the named sound from its beginning; unknown names do nothing.
    virtual void play(std::string const& name) = 0;
    // Runs every time the named sound plays to its end.
    virtual void addCompletion(std::string const& name, std::function<void()> callback) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

// Music steps back while speech is heard.
enum class Ducking { Off, UnderSpeech };

class SoundManager {
public:
    // Music plays at this share of its volume under speech.
    static constexpr double DuckedShare = 1.0 / 3.0;

    virtual ~SoundManager() = default;
    // The same group for the same name; created on first request.
    virtual SoundGroup& group(std::string const& name) = 0;
    virtual void setMasterVolume(double volume) = 0;
    virtual void setDucking(Ducking ducking) = 0;
};

}
