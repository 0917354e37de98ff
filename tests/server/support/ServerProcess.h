#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talvani::server::test {

// The real talvani-server as a child process, on a free port of its own choosing.
class ServerProcess {
public:
    struct Finished {
        int exitStatus = -1;  // -1 when killed by a signal.
        std::string out;
        std::string err;
    };

    // Runs the program to its end; for option checks.
    static Finished run(const std::vector<std::string>& arguments);

    // Starts the server with --port 0 and waits until it listens. Throws if it does not.
    explicit ServerProcess(const std::vector<std::string>& arguments);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const;
    std::unique_ptr<httplib::Client> client() const;

    // Sends SIGTERM and waits; returns the exit status (-1 if it died of a signal).
    int terminate();
    pid_t pid() const { return pid_; }
    std::string log();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int errFd_ = -1;
    std::mutex logMutex_;
    std::string log_;
    std::thread drain_;
    int exitStatus_ = -1;
    bool exited_ = false;
};

}  // namespace talvani::server::test
