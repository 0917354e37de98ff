#pragma once

#include <optional>
#include <string>

namespace talvani::server::test {

// A bare TCP connection to the server, for sending what no well-behaved client would.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server has closed or reset the connection.
    bool send(const std::string& bytes);
    // One whole response (head and body), or nothing when the connection ends first.
    std::optional<std::string> readResponse();
    // Everything until the server closes; true when it did close (and did not only stop).
    bool readUntilClosed(std::string* received = nullptr);
    void close();

private:
    bool fill();

    int fd_ = -1;
    std::string buffer_;
};

// The resident memory of a process, in kilobytes.
long residentKb(int pid);

// Lets this process hold at least `wanted` descriptors; false when the system will not.
bool allowDescriptors(long wanted);

}  // namespace talvani::server::test
