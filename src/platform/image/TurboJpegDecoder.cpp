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
{
    m_worker.start(&TurboJpegDecoder::run);
}

TurboJpegDecoder::~TurboJpegDecoder()
{
    m_worker.stop();
    for (auto& job : m_worker.takeAll())
        deliver(std::move(job.done), nullptr);
}

void TurboJpegDecoder::decode(std::vector<uint8_t> bytes, int coverWidth, int coverHeight, Completion done)
{
    if (auto refused = m_worker.push({ std::move(bytes), coverWidth, coverHeight, std::move(done) }))
        deliver(std::move(refused->done), nullptr);
}

void TurboJpegDecoder::run(threading::WorkerQueue<Job>& jobs)
{
    TurboJpegSession session;
    while (auto job = jobs.pop()) {
        ImagePtr image;
        try {
            image = session.decode(job->bytes, job->coverWidth, job->coverHeight);
        } catch (...) {
            image = nullptr;
        }
        // The compressed bytes can be large; they go before the answer does.
        job->bytes = std::vector<uint8_t>();
        deliver(std::move(job->done), std::move(image));
    }
}

}
