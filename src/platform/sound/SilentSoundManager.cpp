/*
 * Keeps a table of files by path, from which the groups read load time, outcome and length, and
 * creates groups on first request.
 */
#include "platform/sound/SilentSoundManager.h"

namespace platform {

SoundGroup& SilentSoundManager::group(std::string const& name)
{
    auto& group = m_groups[name];
    if (!group)
        group = std::make_unique<SilentSoundGroup>(*this);
    return *group;
}

void SilentSoundManager::addSound(std::string const& path, double loadMs, double lengthMs)
{
    // Adding a path again replaces its entry, be it a success or a failure.
    m_files[path] = { SilentLoad::Succeeds, loadMs, lengthMs };
}

void SilentSoundManager::addFailure(std::string const& path, double loadMs)
{
    m_files[path] = { SilentLoad::Fails, loadMs, 0 };
}

SilentFile SilentSoundManager::file(std::string const& path) const
{
    auto it = m_files.find(path);
    if (it == m_files.end())
        return { SilentLoad::Fails, m_unknownDelay, 0 };
    return it->second;
}

std::vector<std::string> SilentSoundManager::playedNames() const
{
    std::vector<std::string> names;
    for (auto const& play : m_channel.plays())
        names.push_back(play.name);
    return names;
}

}
