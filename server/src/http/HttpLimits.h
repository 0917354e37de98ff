#pragma once

#include <chrono>
#include <cstddef>

namespace talvani::server {

// What one client may cost. Every bound is small: the app's requests are a few hundred bytes.
struct HttpLimits {
    std::size_t requestLine = 8 * 1024;
    std::size_t headerSection = 8 * 1024;  // Every header line together.
    std::size_t headerCount = 64;
    std::size_t body = 16 * 1024;                      // Read and dropped; no route takes a body.
    std::chrono::milliseconds requestTimeout{10'000};  // From a request's first byte to its last.
    std::chrono::milliseconds idleTimeout{5'000};      // Between requests on a kept-alive connection.
    std::chrono::milliseconds shutdownGrace{3'000};    // For requests in flight at a stop.
    std::size_t maxConnections = 8'192;
};

}  // namespace talvani::server
