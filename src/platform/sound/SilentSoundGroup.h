/*
 * Declares a group that keeps its own names, load timers and completions but plays through the
 * manager's channel, so a play in one group replaces the sound of another.
 */
#pragma once

#include "platform/SoundManager.h"
#include "platform/Timer.h"
#include "platform/sound/CompletionList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class SilentSoundManager;

// Named sounds of one group of the silent manager; loads finish on virtual time.
class SilentSoundGroup final : public SoundGroup {
public:
    explicit SilentSoundGroup(SilentSoundManager& manager);

    void load(std::string const& path, std::string const& name) override;
    bool latestSoundLoaded() const override { return m_latestLoaded; }
    bool latestSoundError() const override { return m_latestError; }
    void play(std::string const& name) override;
    void addCompletion(std::string const& name, std::function<void()> callback) override;
    void pauseAll() override;
    void resumeAll() override;

private:
    struct Sound {
        std::string path;
        double lengthMs = 0;
        // Stays true during a reload and after a failed one, so the old sound remains playable.
        bool ready = false;
        // Only the newest request under a name may put its sound there.
        uint64_t newestRequest = 0;
    };

    void finishLoad(uint64_t request, std::string const& name, std::string const& path);
    void ended(std::string const& name);

    // The manager owns its groups, so it outlives this reference.
    SilentSoundManager& m_manager;
    std::map<std::string, Sound> m_sounds;
    CompletionList m_completions;
    // Pending loads by request number; finishLoad removes the entry.
    std::map<uint64_t, Timer> m_loads;
    // Raised before use, so the first request is 1 and 0 in a Sound means none.
    uint64_t m_newestRequest = 0;
    bool m_latestLoaded = false;
    bool m_latestError = false;
};

}
