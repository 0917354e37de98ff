#pragma once

#include "platform/SoundManager.h"
#include "platform/sound/SilentChannel.h"
#include "platform/sound/SilentSoundGroup.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class SilentLoad { Succeeds, Fails };

// What the silent manager knows about one file.
struct SilentFile {
    SilentLoad outcome = SilentLoad::Succeeds;
    double loadMs = 0;
    double lengthMs = 0;
};

// A sound manager for tests: nothing is heard, everything runs on the runtime's timers. Tests
// say which files exist, how long they take to load and how long they play; the manager
// records what played. Like the mixer, one sound plays at a time.
class SilentSoundManager final : public SoundManager {
public:
    SoundGroup& group(std::string const& name) override;
    void setMasterVolume(double volume) override { m_masterVolume = volume; }
    void setDucking(Ducking ducking) override { m_ducking = ducking; }
    Ducking ducking() const { return m_ducking; }

    // A file (path relative to the install directory) that loads after `loadMs` and plays for
    // `lengthMs`.
    void addSound(std::string const& path, double loadMs, double lengthMs);
    // A file whose load fails after `loadMs`.
    void addFailure(std::string const& path, double loadMs);
    // How long the load of a file nobody added takes to fail.
    void setUnknownFileDelay(double ms) { m_unknownDelay = ms; }
    SilentFile file(std::string const& path) const;

    double masterVolume() const { return m_masterVolume; }
    // Every path asked for, in order.
    std::vector<std::string> const& loadRequests() const { return m_loadRequests; }
    std::vector<SilentPlay> const& plays() const { return m_channel.plays(); }
    std::vector<std::string> playedNames() const;
    double heardMs() const { return m_channel.heardMs(); }
    std::string const& playing() const { return m_channel.current(); }
    bool paused() const { return m_channel.paused(); }

private:
    friend class SilentSoundGroup;

    std::map<std::string, SilentFile> m_files;
    double m_unknownDelay = 0;
    Ducking m_ducking = Ducking::Off;
    double m_masterVolume = 1;
    std::vector<std::string> m_loadRequests;
    SilentChannel m_channel;
    std::map<std::string, std::unique_ptr<SilentSoundGroup>> m_groups;
};

}
