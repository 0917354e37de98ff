#pragma once

#include "platform/sound/SilentSoundManager.h"
#include "support/TestRuntime.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace music_tests {

// An install directory that borrows the built app's artwork and fonts but has an assets folder of
// its own, and a runtime on virtual time with the silent sound manager.
class MusicInstall {
public:
    enum class Assets { Present, Missing };
    // `tracks` are the names of the (empty) files in assets/.
    explicit MusicInstall(std::vector<std::string> const& tracks, Assets assets = Assets::Present, platform::Device device = {});
    ~MusicInstall();

    // A track that loads after `loadMs` and plays for `lengthMs`.
    void track(std::string const& name, double loadMs, double lengthMs) { sound->addSound("assets/" + name, loadMs, lengthMs); }
    void failing(std::string const& name, double loadMs) { sound->addFailure("assets/" + name, loadMs); }

    std::shared_ptr<platform::SilentSoundManager> sound = std::make_shared<platform::SilentSoundManager>();
    std::unique_ptr<testing_support::TestRuntime> t;

private:
    std::filesystem::path m_dir;
};

// Names a, b, c, ... with the extension, for folders of any size.
std::vector<std::string> TrackNames(int count);

}
