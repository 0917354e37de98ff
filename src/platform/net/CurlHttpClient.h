#pragma once

#include "platform/Http.h"
#include "threading/WorkerQueue.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

struct CurlHttpLimits {
    std::chrono::milliseconds connectTimeout { 10000 };
    std::chrono::milliseconds totalTimeout { 30000 };
    // Our answers are a few bytes of text; anything bigger is not one of them.
    std::size_t maxBodyBytes = 1024 * 1024;
};

// libcurl on one worker thread driving a multi handle, so any number of requests share it.
// Destroying the client ends the requests still running; each of them still gets its one
// completion (nullopt), posted to the loop.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlHttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(CurlHttpClient const&) = delete;
    CurlHttpClient& operator=(CurlHttpClient const&) = delete;

    void get(std::string const& url, Completion done) override;

private:
    struct Transfer;

    using Queue = threading::WorkerQueue<std::unique_ptr<Transfer>>;

    void run(Queue& queued);
    void start(std::vector<std::unique_ptr<Transfer>> queued);
    void finish(Transfer* transfer, int curlResult);
    void abandonAll(std::vector<std::unique_ptr<Transfer>> queued);

    CurlHttpLimits m_limits;
    void* m_multi = nullptr;
    // Only the worker thread uses it.
    std::deque<std::unique_ptr<Transfer>> m_running;
    // The worker sleeps in curl's poll, so a new request or the stop wakes it there.
    Queue m_worker;
};

}
