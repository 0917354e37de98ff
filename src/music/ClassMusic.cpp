/*
 * Plays background music from a random pick of the files in the assets directory. InitSounds waits
 * until the object is on the stage, lists the files and calls LoadFewSounds, which starts a
 * polling loop: drawFileForSlot begins one load and MusicContinueLoading checks on it until the
 * slots are filled. MusicEventsSet then starts slot 0 and chains the tracks through completion
 * callbacks. OPEN_MUSIC_LOAD and CLOSE_MUSIC_LOAD frame the loading, and G::MusicReloadFew decides
 * whether a new round may begin.
 */
#include "music/ClassMusic.h"

#include "platform/Files.h"
#include "platform/Runtime.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"

#include <cmath>

namespace talvani {

using G = GlobalVarContainer;

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

}

ClassMusic::ClassMusic(int tracks)
    : NumOfTracks(tracks)
{
    m_addedToStage = addedToStage.subscribe([this] {
        AddedToStage = true;
        m_addedToStage.reset();
    });
}

std::string ClassMusic::SlotName(int slot)
{
    return "Music" + std::to_string(slot);
}

void ClassMusic::InitSounds()
{
    if (!AddedToStage) {
        m_startRetry = rt().setTimeout(StartRetryMs, [this] { InitSounds(); });
        return;
    }
    musicGroup = &rt().sound().group("music");
    auto entries = rt().files().list(platform::Area::Install, "assets");
    // Without a listing there is nothing to draw from: the run stays silent.
    if (!entries)
        return;
    MusicFilesInit.insert(MusicFilesInit.end(), entries->begin(), entries->end());
    LoadFewSounds();
    // Set once loading has been started, not when the tracks are ready.
    G::LoadedSounds = true;
    // Coming back to the foreground resumes the music; until then it must not sound.
    if (rt().foreground())
        ResumeAll();
}

void ClassMusic::PauseAll()
{
    if (musicGroup)
        musicGroup->pauseAll();
}

void ClassMusic::ResumeAll()
{
    if (musicGroup)
        musicGroup->resumeAll();
}

void ClassMusic::LoadFewSounds()
{
    rt().sound().setMasterVolume(MasterVolume);
    if (!G::MusicReloadFew || G::MuteMusicForce)
        return;
    MusicLoadingGlobalRetry = 0;
    G::MusicNumberOfLoaded = 0;
    MusicLoadingTrackNum = 0;
    m_failedFiles.clear();
    CustomEvent::Broadcast(CustomEvent::OPEN_MUSIC_LOAD);
    MusicLoadingTimer = rt().setTimeout(PollMs, [this] { MusicContinueLoading(); });
}

void ClassMusic::MusicContinueLoading()
{
    MusicLoadingTimer.cancel();
    // MusicLoadingNow is 0 with no file in flight, otherwise the count of polls for the current
    // one, starting at 1.
    if (MusicLoadingNow > 0) {
        // Caps the waiting over the whole round; giving up here starts no playback, even if some
        // slots are loaded.
        if (MusicLoadingGlobalRetry > GlobalRetryLimit) {
            CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
            return;
        }
        if (MusicLoadingNow > PollsBeforeDrop || musicGroup->latestSoundError()) {
            // A late file is dropped without a look at its flags; only a reported error is a failure.
            if (MusicLoadingNow <= PollsBeforeDrop)
                m_failedFiles.insert(m_loadingFile);
            // The slot number stays, so another file is drawn for the same slot.
            MusicLoadingNow = 0;
        } else if (!musicGroup->latestSoundLoaded()) {
            MusicLoadingNow += 1;
            MusicLoadingGlobalRetry += 1;
            MusicLoadingTimer = rt().setTimeout(PollMs, [this] { MusicContinueLoading(); });
            return;
        } else {
            MusicLoadingNow = 0;
            MusicLoadingTrackNum += 1;
            MusicLoadingGlobalRetry += 1;
            G::MusicNumberOfLoaded += 1;
        }
    }
    if (MusicLoadingTrackNum < NumOfTracks) {
        // Failed files return when the draw pile is refilled, so without this test a directory of
        // unusable files could be tried forever.
        if (everyFileFailed()) {
            CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
            return;
        }
        drawFileForSlot();
        return;
    }
    MusicEventsSet();
    m_closeTimer = rt().setTimeout(CloseDelayMs, [this] { CloseMusicForm(); });
}

bool ClassMusic::everyFileFailed() const
{
    for (auto const& name : MusicFilesInit) {
        if (!m_failedFiles.contains(name))
            return false;
    }
    // An empty list also ends up here, which keeps drawFileForSlot from indexing into nothing.
    return true;
}

void ClassMusic::drawFileForSlot()
{
    // Drawn files leave the pile, so none is drawn again until the pile runs out; what is left
    // carries over to the next round.
    if (MusicFilesCurrent.empty())
        MusicDuplicateToCurrent();
    // With 8 files and a draw of 0.4, floor(3.2) picks index 3; the next test covers a draw of
    // exactly 1.
    auto index = static_cast<size_t>(std::floor(static_cast<double>(MusicFilesCurrent.size()) * Random::nextNumber()));
    if (index >= MusicFilesCurrent.size())
        index = MusicFilesCurrent.size() - 1;
    m_loadingFile = MusicFilesCurrent[index];
    musicGroup->load(std::string("assets") + platform::Files::Separator + m_loadingFile, SlotName(static_cast<int>(MusicLoadingTrackNum)));
    MusicFilesCurrent.erase(MusicFilesCurrent.begin() + static_cast<std::ptrdiff_t>(index));
    MusicLoadingNow = 1;
    MusicLoadingTimer = rt().setTimeout(PollMs, [this] { MusicContinueLoading(); });
}

void ClassMusic::MusicDuplicateToCurrent()
{
    MusicFilesCurrent = MusicFilesInit;
}

void ClassMusic::MusicEventsSet()
{
    G::MusicMaxNumOfTracks = NumOfTracks;
    // The callbacks live in the group, so they hold the group rather than this object.
    platform::SoundGroup* group = musicGroup;
    if (NumOfTracks > 1) {
        for (int i = 1; i < NumOfTracks; ++i) {
            // Every track follows the shared current slot, not its own number.
            group->addCompletion(SlotName(i), [group] {
                // With 3 tracks, slot 1 leads to 2, and the end of slot 2 returns to 0 and permits
                // a reload. The limit is read when a track ends, not when the callback is added.
                if (G::MusicCurrentTrack == G::MusicMaxNumOfTracks - 1) {
                    G::MusicCurrentTrack = 0;
                    G::MusicReloadFew = true;
                } else {
                    G::MusicCurrentTrack += 1;
                }
                group->play(SlotName(static_cast<int>(G::MusicCurrentTrack)));
            });
        }
        G::MusicCurrentTrack = 0;
        group->play(SlotName(0));
        group->addCompletion(SlotName(0), [group] {
            G::MusicCurrentTrack = 1;
            group->play(SlotName(1));
        });
    } else {
        // A lone track repeats itself and does not set MusicReloadFew.
        group->play(SlotName(0));
        group->addCompletion(SlotName(0), [group] {
            group->play(SlotName(0));
            G::MusicCurrentTrack = 0;
        });
    }
    // The app may have gone to the background while the tracks loaded: playback then starts
    // paused, and the return to the foreground resumes it.
    if (G::MuteMusicForce || !rt().foreground())
        PauseAll();
    // Makes LoadFewSounds return early until the flag is set again, as the last slot's callback
    // does.
    G::MusicReloadFew = false;
}

void ClassMusic::CloseMusicForm()
{
    CustomEvent::Broadcast(CustomEvent::CLOSE_MUSIC_LOAD);
}

}
