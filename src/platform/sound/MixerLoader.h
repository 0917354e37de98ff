#pragma once

#include "platform/sound/MixerMusicChannel.h"
#include "threading/WorkerQueue.h"

#include <functional>
#include <string>

namespace platform {

// Opens tracks on one worker thread, first come first served, and posts each result to the
// loop: the opened track, or null when the file is missing or not a sound. Opening only reads
// the headers; the track is decoded while it plays.
class MixerLoader {
public:
    using Completion = std::function<void(MixerMusic)>;

    MixerLoader();
    // Finishes the open in progress; the waiting ones are answered with null.
    ~MixerLoader();
    MixerLoader(MixerLoader const&) = delete;
    MixerLoader& operator=(MixerLoader const&) = delete;

    void open(std::string fullPath, Completion done);

private:
    struct Job {
        std::string fullPath;
        Completion done;
    };

    static void run(threading::WorkerQueue<Job>& jobs);
    static void answer(Completion done, MixerMusic music);

    threading::WorkerQueue<Job> m_worker;
};

}
