#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace hardening {

enum class ServerFault {
    // Accepts, reads the request and never answers.
    Silent,
    // Answers a whole, valid response one byte at a time.
    Drip,
    // Accepts and resets the connection at once.
    Reset,
};

// A misbehaving HTTP server on loopback, on raw sockets so each fault is exactly what it says.
class RawServer {
public:
    RawServer(ServerFault fault, std::string body, int dripMs = 20);
    ~RawServer();
    RawServer(RawServer const&) = delete;
    RawServer& operator=(RawServer const&) = delete;

    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int connections() const { return m_connections; }

private:
    void run();
    void serve(int client);

    ServerFault m_fault;
    std::string m_body;
    int m_dripMs;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_connections { 0 };
    std::vector<int> m_held;
    std::thread m_thread;
};

}
