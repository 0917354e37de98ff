/*
 * Keeps named tracks for one group and plays them on a music channel that other groups may share.
 * load() asks the loader for a track and loaded() files it under its name when the answer comes;
 * play() passes it to the channel, whose end notice runs the name's completions through ended().
 * The callbacks hold the group weakly, so an answer or end notice that outlives it does nothing.
 */
#include "platform/sound/MixerSoundGroup.h"

#include "platform/Log.h"
#include "platform/Runtime.h"

namespace platform {

MixerSoundGroup::MixerSoundGroup(std::shared_ptr<MixerLoader> loader, std::shared_ptr<MixerMusicChannel> channel)
    : m_loader(std::move(loader))
    , m_channel(std::move(channel))
{
}

void MixerSoundGroup::load(std::string const& path, std::string const& name)
{
    // Numbers run across the whole group. Loading "a" as 1 and then "b" as 2 still stores both
    // tracks, but only request 2 may set the latest flags.
    uint64_t request = ++m_newestRequest;
    m_latestLoaded = false;
    m_latestError = false;
    m_sounds[name].newestRequest = request;

    std::weak_ptr<MixerSoundGroup> weak = weak_from_this();
    auto done = [weak, request, name](MixerMusic music) {
        if (auto group = weak.lock())
            group->loaded(request, name, std::move(music));
    };
    if (!m_loader) {
        // Posted rather than called, so the failure arrives after load() has returned, as a
        // loader's answer would.
        Runtime::get().post([done] { done(nullptr); });
        return;
    }
    m_loader->open(Runtime::get().files().path(Area::Install, path), std::move(done));
}

void MixerSoundGroup::loaded(uint64_t request, std::string const& name, MixerMusic music)
{
    bool latest = request == m_newestRequest;
    if (!music) {
        log("Sound " + name + " did not load");
        if (latest)
            m_latestError = true;
        return;
    }
    // A failed reload keeps the track the name had, so a playing list never loses a slot.
    Sound& sound = m_sounds[name];
    // If the name was requested again meanwhile, this older track is dropped in favour of the
    // newer request.
    if (request == sound.newestRequest)
        sound.music = std::move(music);
    if (latest)
        m_latestLoaded = true;
}

void MixerSoundGroup::play(std::string const& name)
{
    auto it = m_sounds.find(name);
    if (it == m_sounds.end() || !it->second.music || !m_channel)
        return;
    std::weak_ptr<MixerSoundGroup> weak = weak_from_this();
    // The group's address is the owner mark that lets pauseAll() and resumeAll() leave another
    // group's music alone.
    m_channel->play(it->second.music, this, [weak, name] {
        if (auto group = weak.lock())
            group->ended(name);
    });
}

void MixerSoundGroup::ended(std::string const& name)
{
    m_completions.run(name);
}

void MixerSoundGroup::addCompletion(std::string const& name, std::function<void()> callback)
{
    m_completions.add(name, std::move(callback));
}

void MixerSoundGroup::pauseAll()
{
    if (m_channel)
        m_channel->pause(this);
}

void MixerSoundGroup::resumeAll()
{
    if (m_channel)
        m_channel->resume(this);
}

}
