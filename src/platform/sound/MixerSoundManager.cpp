/*
 * Opens the SDL audio device and, if that works, creates the one music channel and the loader that
 * the groups share. Groups are made on first request and kept until the manager goes. Master
 * volume and ducking are stored separately and multiplied into the channel's volume, so both
 * setters end in the same calculation.
 */
#include "platform/sound/MixerSoundManager.h"

#include "platform/Log.h"

#include <SDL.h>

namespace platform {

MixerSoundManager::MixerSoundManager()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(std::string("No audio: ") + SDL_GetError());
        return;
    }
    // A missing decoder is only logged: the device is still opened and m_device can still become
    // Open.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log(std::string("No Ogg Vorbis decoder: ") + Mix_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log(std::string("No audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_device = AudioDevice::Open;
    m_channel = std::make_shared<MixerMusicChannel>();
    m_loader = std::make_shared<MixerLoader>();
}

MixerSoundManager::~MixerSoundManager()
{
    // Tracks must be closed before the device that plays them.
    m_loader.reset();
    m_groups.clear();
    m_channel.reset();
    if (m_device == AudioDevice::Missing)
        return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundGroup& MixerSoundManager::group(std::string const& name)
{
    auto& group = m_groups[name];
    if (!group)
        group = std::make_shared<MixerSoundGroup>(m_loader, m_channel);
    return *group;
}

void MixerSoundManager::setMasterVolume(double volume)
{
    m_masterVolume = volume;
    applyVolume();
}

void MixerSoundManager::setDucking(Ducking ducking)
{
    if (ducking == m_ducking)
        return;
    m_ducking = ducking;
    applyVolume();
}

void MixerSoundManager::applyVolume()
{
    // Without a device the channel is null; the setters still store their values.
    if (m_channel)
        m_channel->setVolume(m_masterVolume * (m_ducking == Ducking::UnderSpeech ? DuckedShare : 1.0));
}

}
