#pragma once

#include "platform/Container.h"
#include "platform/SoundManager.h"

namespace talvani {

// The background music: a few random tracks from the assets folder, played in an endless loop.
class ClassMusic : public platform::Container {
public:
    explicit ClassMusic(int NumOfTracks);
    void InitSounds();
    void PauseAll();
    void ResumeAll();
    // Whether start-up has obtained the music group, so there is something to pause.
    bool HasGroup() const { return musicGroup != nullptr; }

    int NumOfTracks;
    platform::SoundGroup* musicGroup = nullptr;
};

}
