#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "http/HttpResponse.h"
#include "http/HttpServer.h"

namespace talvani::server {

class Connection;

// The answer a handler owes; it can be given from any thread, once.
class PendingReply {
public:
    PendingReply(std::shared_ptr<Connection> connection, HttpServer::Loop& loop, bool head);
    ~PendingReply();
    void send(HttpResponse response);

private:
    std::shared_ptr<Connection> connection_;
    HttpServer::Loop& loop_;
    HttpServer::WorkGuard guard_;
    bool head_;
    std::atomic<bool> used_{false};
};

// One client connection, run entirely on its loop's thread. It reads only while no request
// of it is being answered, so pipelined requests are answered in order, and it never holds
// more than the limits allow.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(HttpServer& server, HttpServer::Loop& loop, boost::asio::ip::tcp::socket socket);

    void start();
    // The server is stopping: an idle connection closes now, a busy one after its answer.
    void stop();
    // The grace period is over: whatever is not waiting for its answer closes now.
    void hurry();
    // On the loop thread, with the answer to the request being handled.
    void respond(HttpResponse response);

private:
    enum class State { Reading, Handling, Writing, Closed };
    enum class Deadline { Idle, Request, Write };

    void read();
    void onRead(const boost::system::error_code& error, std::size_t bytes);
    void process();
    void write(std::string bytes, KeepAlive keepAlive);
    void refuse(int status, const std::string& reason);
    void drainAndClose();
    void arm(Deadline deadline);
    void onDeadline();
    void close();

    HttpServer& server_;
    HttpServer::Loop& loop_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    std::string received_;
    std::array<char, 4096> chunk_{};
    std::string peer_;
    State state_ = State::Reading;
    KeepAlive requestKeepAlive_ = KeepAlive::Yes;
    Deadline deadline_ = Deadline::Idle;
    unsigned timerGeneration_ = 0;
    bool stopping_ = false;
    bool hurried_ = false;
    bool draining_ = false;
    std::size_t drained_ = 0;
};

}  // namespace talvani::server
