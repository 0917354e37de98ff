/*
 * Runs the server binary as a child process and reads its output through pipes. run() waits for a
 * command that ends by itself and collects its output and status; the constructor instead keeps a
 * server running, learns its port from the log and leaves a thread collecting the rest. A started
 * server is reaped by terminate() or, if that was not called, by the destructor.
 */
#include "support/ServerProcess.h"

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <stdexcept>

namespace talvani::server::test {

namespace {

pid_t spawn(const std::vector<std::string>& arguments, int* outFd, int* errFd) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        close(out[1]);
        close(err[1]);
        std::vector<char*> argv;
        std::string program = TALVANI_SERVER_BINARY;
        argv.push_back(program.data());
        // argv points into these strings, so they must live until execv.
        std::vector<std::string> copies = arguments;
        for (auto& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit skips the test process's own exit handlers in the forked copy; a failed execv
        // shows as status 127.
        _exit(127);
    }
    // With a write end still open in the parent, reading would not reach end of file after the
    // child exits.
    close(out[1]);
    close(err[1]);
    *outFd = out[0];
    *errFd = err[0];
    return pid;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

// A child ended by a signal gives -1.
int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

}  // namespace

ServerProcess::Finished ServerProcess::run(const std::vector<std::string>& arguments) {
    int outFd = -1;
    int errFd = -1;
    const pid_t pid = spawn(arguments, &outFd, &errFd);
    Finished finished;
    // Both pipes are read at once: reading one to its end first could leave the child blocked on
    // the other, full one, and neither side would go on.
    std::thread outReader([&] { finished.out = readAll(outFd); });
    finished.err = readAll(errFd);
    outReader.join();
    int raw = 0;
    waitpid(pid, &raw, 0);
    finished.exitStatus = statusOf(raw);
    return finished;
}

ServerProcess::ServerProcess(const std::vector<std::string>& arguments) {
    std::vector<std::string> withPort = arguments;
    // Port 0 lets the system pick a free port, which the log then tells.
    withPort.insert(withPort.end(), {"--port", "0"});
    int outFd = -1;
    pid_ = spawn(withPort, &outFd, &errFd_);
    close(outFd);

    // Reads the log until the listening line shows, then keeps reading so the pipe never fills.
    const std::regex listening("listening on port ([0-9]+)");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string seen;
    std::smatch match;
    while (!std::regex_search(seen, match, listening)) {
        pollfd poller{errFd_, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        char buffer[1024];
        if (left.count() <= 0 || poll(&poller, 1, static_cast<int>(left.count())) <= 0) {
            // The destructor does not run when a constructor throws, so the child is reaped here.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            throw std::runtime_error("server did not start: " + seen);
        }
        const ssize_t n = read(errFd_, buffer, sizeof buffer);
        if (n <= 0) {
            waitpid(pid_, nullptr, 0);
            throw std::runtime_error("server ended at start: " + seen);
        }
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    // match points into seen, which must not change before this. log_ needs no lock until the
    // thread starts.
    port_ = std::stoi(match[1]);
    log_ = seen;
    drain_ = std::thread([this] {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(errFd_, buffer, sizeof buffer)) > 0) {
            // Locked for the append but not the read, so log() does not wait on a silent server.
            std::lock_guard lock(logMutex_);
            log_.append(buffer, static_cast<std::size_t>(n));
        }
    });
}

ServerProcess::~ServerProcess() {
    if (!exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // The thread stops at end of file, so the child must be gone before the join, and the
    // descriptor stays open until after it.
    if (drain_.joinable()) {
        drain_.join();
    }
    close(errFd_);
}

std::string ServerProcess::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::unique_ptr<httplib::Client> ServerProcess::client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    // Tests send queries exactly as written, as the app does.
    client->set_url_encode(false);
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
    return client;
}

int ServerProcess::terminate() {
    // Once reaped, the pid may be reused and must not be signalled, so a second call just returns
    // the kept status. After the join, log() holds all that was read from the server.
    if (!exited_) {
        kill(pid_, SIGTERM);
        int raw = 0;
        waitpid(pid_, &raw, 0);
        exitStatus_ = statusOf(raw);
        exited_ = true;
        if (drain_.joinable()) {
            drain_.join();
        }
    }
    return exitStatus_;
}

std::string ServerProcess::log() {
    std::lock_guard lock(logMutex_);
    return log_;
}

}  // namespace talvani::server::test
