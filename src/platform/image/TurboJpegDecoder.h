#pragma once

#include "platform/JpegDecoder.h"
#include "threading/WorkerQueue.h"

namespace platform {

// TurboJPEG on one worker thread, first come first served; results are posted to the loop.
// Destroying the decoder finishes the decode in progress and answers the waiting ones with null.
class TurboJpegDecoder final : public JpegDecoder {
public:
    TurboJpegDecoder();
    ~TurboJpegDecoder() override;
    TurboJpegDecoder(TurboJpegDecoder const&) = delete;
    TurboJpegDecoder& operator=(TurboJpegDecoder const&) = delete;

    void decode(std::vector<uint8_t> bytes, int coverWidth, int coverHeight, Completion done) override;

private:
    struct Job {
        std::vector<uint8_t> bytes;
        int coverWidth = 0;
        int coverHeight = 0;
        Completion done;
    };

    static void run(threading::WorkerQueue<Job>& jobs);

    threading::WorkerQueue<Job> m_worker;
};

}
