#pragma once

#include "platform/Http.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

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

    void run();
    void startQueued();
    void finish(Transfer* transfer, int curlResult);
    void abandonAll();

    CurlHttpLimits m_limits;
    void* m_multi = nullptr;
    std::mutex m_mutex;
    std::deque<std::unique_ptr<Transfer>> m_queued;
    std::deque<std::unique_ptr<Transfer>> m_running;
    bool m_stopping = false;
    std::thread m_worker;
};

}
