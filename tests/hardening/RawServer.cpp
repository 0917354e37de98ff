/*
 * Listens on a loopback socket and gives each client the chosen fault, one client at a time on a
 * single thread. The socket is listening before the thread starts, so the port is known once the
 * constructor returns. On destruction the stop flag is raised and the thread joined before the
 * held sockets are closed, so the list of them needs no lock.
 */
#include "RawServer.h"

#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hardening {

RawServer::RawServer(ServerFault fault, std::string body, int dripMs)
    : m_fault(fault)
    , m_body(std::move(body))
    , m_dripMs(dripMs)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 16);
    // The port was left at zero, so the kernel picked a free one; this reads it back.
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { run(); });
}

RawServer::~RawServer()
{
    m_stop = true;
    m_thread.join();
    for (int fd : m_held)
        ::close(fd);
    ::close(m_listen);
}

void RawServer::run()
{
    while (!m_stop) {
        // The 20 ms timeout lets the loop see m_stop even if no client comes.
        pollfd p { m_listen, POLLIN, 0 };
        if (::poll(&p, 1, 20) <= 0)
            continue;
        int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            continue;
        ++m_connections;
        serve(client);
    }
}

void RawServer::serve(int client)
{
    if (m_fault == ServerFault::Reset) {
        // A zero linger turns the close into a reset.
        linger l { 1, 0 };
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(client);
        return;
    }
    char buffer[2048];
    pollfd p { client, POLLIN, 0 };
    if (::poll(&p, 1, 2000) > 0)
        (void)::recv(client, buffer, sizeof buffer, 0);
    if (m_fault == ServerFault::Silent) {
        // Kept open until destruction, because a close would end the client's wait.
        m_held.push_back(client);
        return;
    }
    std::string response = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(m_body.size())
        + "\r\nConnection: close\r\n\r\n" + m_body;
    // With the body "DE\n" the response is 86 bytes, so at 15 ms each it takes about 1.3 s.
    // MSG_NOSIGNAL turns a client that has left into a failed send instead of a SIGPIPE.
    for (char c : response) {
        if (m_stop || ::send(client, &c, 1, MSG_NOSIGNAL) != 1)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(m_dripMs));
    }
    ::close(client);
}

}
