#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// A streamed track; freeing it closes its file.
using MixerMusic = std::shared_ptr<Mix_Music>;

MixerMusic makeMixerMusic(Mix_Music* music);

// SDL_mixer's one music stream. A play replaces whatever was playing; the end of a track that
// ran out by itself is reported on the loop thread, never the end of one that was replaced.
class MixerMusicChannel {
public:
    // Installs the end-of-track hook; at most one channel exists at a time.
    MixerMusicChannel();
    ~MixerMusicChannel();
    MixerMusicChannel(MixerMusicChannel const&) = delete;
    MixerMusicChannel& operator=(MixerMusicChannel const&) = delete;

    // `owner` identifies who may pause and resume this play; `ended` runs when it ends by itself.
    void play(MixerMusic music, void const* owner, std::function<void()> ended);
    void pause(void const* owner);
    void resume(void const* owner);
    void setVolume(double volume);

private:
    static void SDLCALL finishedOnAudioThread();
    void finished(uint64_t serial);

    // Read by the audio thread; a new play makes every earlier end notice stale.
    std::atomic<uint64_t> m_serial { 0 };
    // Kept alive while it plays, even when its name was loaded again meanwhile.
    MixerMusic m_current;
    void const* m_owner = nullptr;
    std::function<void()> m_ended;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
