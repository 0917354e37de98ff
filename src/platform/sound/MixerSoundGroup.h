#pragma once

#include "platform/SoundManager.h"
#include "platform/sound/CompletionList.h"
#include "platform/sound/MixerLoader.h"
#include "platform/sound/MixerMusicChannel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Named tracks of one group on the shared music stream. Without a loader (no audio device)
// every load fails.
class MixerSoundGroup final : public SoundGroup, public std::enable_shared_from_this<MixerSoundGroup> {
public:
    MixerSoundGroup(std::shared_ptr<MixerLoader> loader, std::shared_ptr<MixerMusicChannel> channel);

    void load(std::string const& path, std::string const& name) override;
    bool latestSoundLoaded() const override { return m_latestLoaded; }
    bool latestSoundError() const override { return m_latestError; }
    void play(std::string const& name) override;
    void addCompletion(std::string const& name, std::function<void()> callback) override;
    void pauseAll() override;
    void resumeAll() override;

private:
    struct Sound {
        MixerMusic music;
        // Only the newest request under a name may put its track there.
        uint64_t newestRequest = 0;
    };

    void loaded(uint64_t request, std::string const& name, MixerMusic music);
    void ended(std::string const& name);

    std::shared_ptr<MixerLoader> m_loader;
    std::shared_ptr<MixerMusicChannel> m_channel;
    std::map<std::string, Sound> m_sounds;
    CompletionList m_completions;
    uint64_t m_newestRequest = 0;
    bool m_latestLoaded = false;
    bool m_latestError = false;
};

}
