/*
 * Talks to the server over a plain loopback socket, so tests choose and see the exact bytes, and
 * adds helpers for a process's memory and descriptor limit. Received bytes gather in one buffer
 * that outlives each call: a response is cut from its front and the rest stays for the next read.
 * A descriptor of -1 means no connection.
 */
#include "support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace talvani::server::test {

namespace {
// Far longer than any limit the tests give the server; only a server that never answers
// reaches it, and then the test fails instead of hanging.
constexpr int kPatienceMs = 60'000;
}  // namespace

RawConnection::RawConnection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect does not throw; it leaves -1, which connected() reports.
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() { close(); }

void RawConnection::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process. The kernel may take only part of the bytes, hence the
        // loop.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
}

// Timeout, close and error all give false; readUntilClosed polls for itself because it must tell a
// timeout from a close.
bool RawConnection::fill() {
    pollfd poller{fd_, POLLIN, 0};
    if (fd_ < 0 || poll(&poller, 1, kPatienceMs) <= 0) {
        return false;
    }
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> RawConnection::readResponse() {
    while (true) {
        const auto headEnd = buffer_.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            std::size_t length = 0;
            const auto at = buffer_.find("Content-Length: ");
            // Only a match inside the head counts, not the same words in a body. Without the
            // header the response ends at the blank line.
            if (at != std::string::npos && at < headEnd) {
                length = std::stoul(buffer_.substr(at + 16));
            }
            // With headEnd at 100 and a length of 20, 124 bytes are needed.
            if (buffer_.size() >= headEnd + 4 + length) {
                std::string response = buffer_.substr(0, headEnd + 4 + length);
                buffer_.erase(0, response.size());
                return response;
            }
        }
        if (!fill()) {
            return std::nullopt;
        }
    }
}

bool RawConnection::readUntilClosed(std::string* received) {
    while (true) {
        pollfd poller{fd_, POLLIN, 0};
        if (fd_ < 0 || poll(&poller, 1, kPatienceMs) <= 0) {
            return false;
        }
        char chunk[65536];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        // A reset counts as closed too. The result includes bytes left over from earlier reads.
        if (n <= 0) {
            if (received != nullptr) {
                *received = buffer_;
            }
            return true;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

long residentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    // Reads the first word of each line and skips the rest; -1 means the file or the line is not
    // there.
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

bool allowDescriptors(long wanted) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (static_cast<long>(limit.rlim_cur) >= wanted) {
        return true;
    }
    if (static_cast<long>(limit.rlim_max) < wanted) {
        return false;
    }
    // Only the soft limit moves, at most up to the hard one; children forked later inherit it.
    limit.rlim_cur = static_cast<rlim_t>(wanted);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace talvani::server::test
