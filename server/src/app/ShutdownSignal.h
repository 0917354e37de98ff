#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace talvani::server {

// Turns SIGTERM and SIGINT into a call on an ordinary thread, where stopping the server is
// safe. block() must run before any other thread starts, so that every thread inherits the
// mask and only this one ever sees the signals.
class ShutdownSignal {
public:
    static void block();

    // `onSignal` is called again every few milliseconds until release(), since a stop can
    // arrive before the server has begun to listen and then has nothing to stop yet.
    explicit ShutdownSignal(std::function<void()> onSignal);
    ~ShutdownSignal();
    ShutdownSignal(const ShutdownSignal&) = delete;
    ShutdownSignal& operator=(const ShutdownSignal&) = delete;

    // The server has ended, by a signal or otherwise.
    void release();

private:
    std::atomic<bool> released_{false};
    std::thread thread_;
};

}  // namespace talvani::server
