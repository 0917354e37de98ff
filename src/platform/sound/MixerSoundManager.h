#pragma once

#include "platform/SoundManager.h"
#include "platform/sound/MixerLoader.h"
#include "platform/sound/MixerMusicChannel.h"
#include "platform/sound/MixerSoundGroup.h"

#include <map>
#include <memory>
#include <string>

namespace platform {

enum class AudioDevice { Open, Missing };

// SDL2_mixer underneath: tracks are streamed from their files, one plays at a time, and loads
// run on a worker thread. Create it on the loop thread while a runtime exists. On a machine
// without an audio device it still works, as a manager whose loads all fail.
class MixerSoundManager final : public SoundManager {
public:
    MixerSoundManager();
    ~MixerSoundManager() override;
    MixerSoundManager(MixerSoundManager const&) = delete;
    MixerSoundManager& operator=(MixerSoundManager const&) = delete;

    SoundGroup& group(std::string const& name) override;
    void setMasterVolume(double volume) override;
    void setDucking(Ducking ducking) override;

    AudioDevice device() const { return m_device; }

private:
    void applyVolume();

    AudioDevice m_device = AudioDevice::Missing;
    double m_masterVolume = 1;
    Ducking m_ducking = Ducking::Off;
    std::shared_ptr<MixerLoader> m_loader;
    std::shared_ptr<MixerMusicChannel> m_channel;
    std::map<std::string, std::shared_ptr<MixerSoundGroup>> m_groups;
};

}
