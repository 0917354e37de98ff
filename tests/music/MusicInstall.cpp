/*
 * Builds a throwaway install directory for a test: links to the built app's entries except assets,
 * its own track files, then a runtime that uses the silent sound manager.
 */
#include "MusicInstall.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace music_tests {

namespace fs = std::filesystem;

MusicInstall::MusicInstall(std::vector<std::string> const& tracks, Assets assets, platform::Device device)
{
    static std::atomic<int> counter { 0 };
    // The process id and the counter keep parallel runs apart.
    m_dir = fs::temp_directory_path() / ("talvani-music-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    for (auto const& entry : fs::directory_iterator(TALVANI_APP_DIR)) {
        if (entry.path().filename() != "assets")
            fs::create_symlink(entry.path(), m_dir / entry.path().filename());
    }
    if (assets == Assets::Present) {
        fs::create_directories(m_dir / "assets");
        for (auto const& name : tracks)
            std::ofstream(m_dir / "assets" / name) << "x";
    }
    t = std::make_unique<testing_support::TestRuntime>(m_dir.string(), device,
        [this](platform::Services& s) { s.sound = sound; });
}

MusicInstall::~MusicInstall()
{
    // The runtime goes before its directory. Links are removed without touching their targets, and
    // the error code keeps a failure from throwing out of the destructor.
    t.reset();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

std::vector<std::string> TrackNames(int count)
{
    // The names are single letters, so count must not exceed 26.
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(1, static_cast<char>('a' + i)) + ".ogg");
    return names;
}

}
