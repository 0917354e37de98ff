/*
 * Loads music files off the loop thread: open() queues a path, run() loads it on the worker, and
 * answer() posts the track back. A request the queue refuses, or one still waiting at destruction,
 * goes through answer() as well, so its callback also runs from the loop.
 */
#include "platform/sound/MixerLoader.h"

#include "platform/Runtime.h"

#include <SDL_thread.h>

namespace platform {

MixerLoader::MixerLoader()
{
    m_worker.start(&MixerLoader::run);
}

MixerLoader::~MixerLoader()
{
    m_worker.stop();
    for (auto& job : m_worker.takeAll())
        answer(std::move(job.done), nullptr);
}

void MixerLoader::open(std::string fullPath, Completion done)
{
    if (auto refused = m_worker.push({ std::move(fullPath), std::move(done) }))
        answer(std::move(refused->done), nullptr);
}

void MixerLoader::answer(Completion done, MixerMusic music)
{
    // With no one to receive it, a loaded track is released here by its shared pointer.
    if (!done || !Runtime::exists())
        return;
    Runtime::get().post([done = std::move(done), music = std::move(music)]() mutable { done(std::move(music)); });
}

void MixerLoader::run(threading::WorkerQueue<Job>& jobs)
{
    while (auto job = jobs.pop()) {
        MixerMusic music;
        if (Mix_Music* opened = Mix_LoadMUS(job->fullPath.c_str()))
            music = makeMixerMusic(opened);
        answer(std::move(job->done), std::move(music));
    }
    // SDL keeps per-thread error text, and frees it itself only for threads it started.
    SDL_TLSCleanup();
}

}
