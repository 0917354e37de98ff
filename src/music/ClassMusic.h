#pragma once

#include "platform/Container.h"
#include "platform/Signal.h"
#include "platform/SoundManager.h"
#include "platform/Timer.h"

#include <set>
#include <string>
#include <vector>

namespace talvani {

// The background music: a few random tracks from the assets folder, played in an endless loop.
// Loading is driven by a chain of 200 ms polls of the group's latest-load flags.
class ClassMusic : public platform::Container {
public:
    explicit ClassMusic(int NumOfTracks);
    void InitSounds();
    void PauseAll();
    void ResumeAll();
    // Whether start-up has obtained the music group, so there is something to pause.
    bool HasGroup() const { return musicGroup != nullptr; }

    void LoadFewSounds();
    void MusicContinueLoading();
    void MusicDuplicateToCurrent();
    void MusicEventsSet();
    void CloseMusicForm();

    // Name of the sound that fills a slot.
    static std::string SlotName(int slot);

    int NumOfTracks;
    bool AddedToStage = false;
    platform::SoundGroup* musicGroup = nullptr;
    std::vector<std::string> MusicFilesInit;
    std::vector<std::string> MusicFilesCurrent;
    double MusicLoadingTrackNum = 0;
    double MusicLoadingNow = 0;
    double MusicLoadingGlobalRetry = 0;
    platform::Timer MusicLoadingTimer;

    static constexpr double StartRetryMs = 100;
    static constexpr double PollMs = 200;
    static constexpr double CloseDelayMs = 100;
    static constexpr double MasterVolume = 0.1;
    static constexpr double GlobalRetryLimit = 50;
    static constexpr double PollsBeforeDrop = 5;

private:
    void drawFileForSlot();
    // Failures reported at once do not count toward the limit, so a folder in which every file
    // fails would keep the overlay open for ever; once every file has failed, the attempt ends.
    bool everyFileFailed() const;

    platform::Subscription m_addedToStage;
    platform::Timer m_startRetry;
    platform::Timer m_closeTimer;
    std::string m_loadingFile;
    std::set<std::string> m_failedFiles;
};

}
