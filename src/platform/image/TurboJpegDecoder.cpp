#include "platform/image/TurboJpegDecoder.h"

#include "platform/Runtime.h"
#include "platform/image/TurboJpegSession.h"

namespace platform {

namespace {

void deliver(JpegDecoder::Completion done, ImagePtr image)
{
    // Without a loop there is nobody left to tell.
    if (!done || !Runtime::exists())
        return;
    try {
        Runtime::get().post([done = std::move(done), image = std::move(image)] { done(image); });
    } catch (...) {
        // Out of memory on the way back; the worker must live on for the other pictures.
    }
}

}

TurboJpegDecoder::TurboJpegDecoder()
    : m_worker([this] { run(); })
{
}

TurboJpegDecoder::~TurboJpegDecoder()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();
    for (auto& job : m_jobs)
        deliver(std::move(job.done), nullptr);
}

void TurboJpegDecoder::decode(std::vector<uint8_t> bytes, int coverWidth, int coverHeight, Completion done)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({ std::move(bytes), coverWidth, coverHeight, std::move(done) });
    }
    m_wake.notify_one();
}

void TurboJpegDecoder::run()
{
    TurboJpegSession session;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        ImagePtr image;
        try {
            image = session.decode(job.bytes, job.coverWidth, job.coverHeight);
        } catch (...) {
            image = nullptr;
        }
        // The compressed bytes can be large; they go before the answer does.
        job.bytes = std::vector<uint8_t>();
        deliver(std::move(job.done), std::move(image));
    }
}

}
