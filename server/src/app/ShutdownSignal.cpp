#include "app/ShutdownSignal.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>

namespace talvani::server {

namespace {

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

void ShutdownSignal::block() {
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // A client that hangs up mid-answer must not end the process.
    signal(SIGPIPE, SIG_IGN);
}

ShutdownSignal::ShutdownSignal(std::function<void()> onSignal) {
    thread_ = std::thread([this, onSignal = std::move(onSignal)] {
        const sigset_t set = stopSignals();
        int received = 0;
        sigwait(&set, &received);
        while (!released_) {
            onSignal();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

ShutdownSignal::~ShutdownSignal() {
    release();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ShutdownSignal::release() {
    if (released_.exchange(true)) {
        return;
    }
    // Wakes the waiting thread when the server ended without a signal.
    pthread_kill(thread_.native_handle(), SIGTERM);
}

}  // namespace talvani::server
