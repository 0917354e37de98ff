#include "platform/sound/MixerMusicChannel.h"

#include "platform/Log.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Set before the hook is installed and cleared after it is removed; SDL_mixer runs the hook
// with the audio device locked, and installing or removing it takes that lock too.
MixerMusicChannel* g_hooked = nullptr;
std::weak_ptr<bool> g_hookedAlive;

}

MixerMusic makeMixerMusic(Mix_Music* music)
{
    return MixerMusic(music, [](Mix_Music* m) {
        if (m)
            Mix_FreeMusic(m);
    });
}

MixerMusicChannel::MixerMusicChannel()
{
    g_hooked = this;
    g_hookedAlive = m_alive;
    Mix_HookMusicFinished(&MixerMusicChannel::finishedOnAudioThread);
}

MixerMusicChannel::~MixerMusicChannel()
{
    Mix_HookMusicFinished(nullptr);
    g_hooked = nullptr;
    g_hookedAlive.reset();
    Mix_HaltMusic();
    m_current.reset();
}

void MixerMusicChannel::finishedOnAudioThread()
{
    if (!g_hooked || !Runtime::exists())
        return;
    uint64_t serial = g_hooked->m_serial.load();
    MixerMusicChannel* channel = g_hooked;
    std::weak_ptr<bool> alive = g_hookedAlive;
    Runtime::get().post([channel, alive, serial] {
        if (alive.lock())
            channel->finished(serial);
    });
}

void MixerMusicChannel::play(MixerMusic music, void const* owner, std::function<void()> ended)
{
    // The serial moves first: an end notice of the old track that slips in before the switch
    // then carries the new serial, and finished() tells it apart because music still plays.
    ++m_serial;
    m_owner = owner;
    m_ended = std::move(ended);
    m_current = std::move(music);
    if (Mix_PlayMusic(m_current.get(), 0) != 0) {
        log(std::string("Music does not play: ") + Mix_GetError());
        m_current.reset();
        m_owner = nullptr;
        m_ended = nullptr;
    }
}

void MixerMusicChannel::finished(uint64_t serial)
{
    if (serial != m_serial.load() || !m_current || Mix_PlayingMusic())
        return;
    auto ended = std::move(m_ended);
    m_ended = nullptr;
    m_owner = nullptr;
    m_current.reset();
    if (ended)
        ended();
}

void MixerMusicChannel::pause(void const* owner)
{
    if (m_current && owner == m_owner)
        Mix_PauseMusic();
}

void MixerMusicChannel::resume(void const* owner)
{
    if (m_current && owner == m_owner)
        Mix_ResumeMusic();
}

void MixerMusicChannel::setVolume(double volume)
{
    double clamped = std::clamp(volume, 0.0, 1.0);
    Mix_VolumeMusic(static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME)));
}

}
