#include "platform/sound/MixerLoader.h"

#include "platform/Runtime.h"

#include <SDL_thread.h>

namespace platform {

MixerLoader::MixerLoader()
    : m_worker([this] { run(); })
{
}

MixerLoader::~MixerLoader()
{
    std::deque<Job> abandoned;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        abandoned.swap(m_jobs);
    }
    m_wake.notify_all();
    m_worker.join();
    for (auto& job : abandoned)
        answer(std::move(job.done), nullptr);
}

void MixerLoader::open(std::string fullPath, Completion done)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({ std::move(fullPath), std::move(done) });
    }
    m_wake.notify_one();
}

void MixerLoader::answer(Completion done, MixerMusic music)
{
    if (!done || !Runtime::exists())
        return;
    Runtime::get().post([done = std::move(done), music = std::move(music)]() mutable { done(std::move(music)); });
}

void MixerLoader::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        MixerMusic music;
        if (Mix_Music* opened = Mix_LoadMUS(job.fullPath.c_str()))
            music = makeMixerMusic(opened);
        answer(std::move(job.done), std::move(music));
    }
    // SDL keeps per-thread error text, and frees it itself only for threads it started.
    SDL_TLSCleanup();
}

}
