/*
 * Simulates loads with one timer per request and hands plays to the manager's single channel,
 * naming this group as the owner. A load registers the name at once, and finishLoad fills it in
 * unless a newer request for that name has come since. When a sound ends by itself, the channel
 * calls back and the completions of its name run.
 */
#include "platform/sound/SilentSoundGroup.h"

#include "platform/Runtime.h"
#include "platform/sound/SilentSoundManager.h"

namespace platform {

SilentSoundGroup::SilentSoundGroup(SilentSoundManager& manager)
    : m_manager(manager)
{
}

void SilentSoundGroup::load(std::string const& path, std::string const& name)
{
    uint64_t request = ++m_newestRequest;
    m_latestLoaded = false;
    m_latestError = false;
    m_sounds[name].newestRequest = request;
    m_manager.m_loadRequests.push_back(path);
    double delay = m_manager.file(path).loadMs;
    m_loads.emplace(request, Runtime::get().setTimeout(delay, [this, request, name, path] { finishLoad(request, name, path); }));
}

void SilentSoundGroup::finishLoad(uint64_t request, std::string const& name, std::string const& path)
{
    m_loads.erase(request);
    // With "a" requested as 1 and "b" as 2, request 1 still fills "a" but leaves the latest flags
    // alone.
    bool latest = request == m_newestRequest;
    // Looked up again, so an outcome registered while the load was running counts.
    SilentFile file = m_manager.file(path);
    if (file.outcome == SilentLoad::Fails) {
        if (latest)
            m_latestError = true;
        return;
    }
    // A failed reload keeps the sound the name had, as the mixer's groups do.
    Sound& sound = m_sounds[name];
    if (request == sound.newestRequest) {
        sound.path = path;
        sound.lengthMs = file.lengthMs;
        sound.ready = true;
    }
    if (latest)
        m_latestLoaded = true;
}

void SilentSoundGroup::play(std::string const& name)
{
    auto it = m_sounds.find(name);
    if (it == m_sounds.end() || !it->second.ready)
        return;
    m_manager.m_channel.play({ name, it->second.path }, it->second.lengthMs, this, [this, name] { ended(name); });
}

void SilentSoundGroup::ended(std::string const& name)
{
    m_completions.run(name);
}

void SilentSoundGroup::addCompletion(std::string const& name, std::function<void()> callback)
{
    m_completions.add(name, std::move(callback));
}

void SilentSoundGroup::pauseAll()
{
    m_manager.m_channel.pause(this);
}

void SilentSoundGroup::resumeAll()
{
    m_manager.m_channel.resume(this);
}

}
