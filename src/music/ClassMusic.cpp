#include "music/ClassMusic.h"

namespace talvani {

ClassMusic::ClassMusic(int tracks)
    : NumOfTracks(tracks)
{
}

void ClassMusic::InitSounds() { }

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

}
