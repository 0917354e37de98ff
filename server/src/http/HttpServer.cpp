/*
 * Accepts TCP connections on one acceptor and spreads them over one to four event loops, each run
 * by a single thread. The acceptor lives on the first loop; every accepted socket is tied to the
 * next loop in turn, and its Connection is started there. Answers come back through each loop's
 * inbox, which deliver() empties on that loop's thread. bind() has to succeed before serve(), or
 * accept() finds the acceptor closed and returns. serve() blocks until stop() has let each loop
 * run out of work.
 */
#include "http/HttpServer.h"

#include <sched.h>
#include <sys/resource.h>

#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <fstream>
#include <thread>

#include "http/Connection.h"
#include "log/RateLimitedLog.h"

namespace talvani::server {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// The kernel's own ceiling for a listen queue; asking for it gives the longest queue allowed.
int listenBacklog() {
    std::ifstream file("/proc/sys/net/core/somaxconn");
    int value = 0;
    if (file >> value && value > 0) {
        return value;
    }
    return SOMAXCONN;
}

// Every connection is a descriptor; take all the process may have.
std::size_t raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 1024;
    }
    // A process may raise its soft limit to the hard one without privileges. The limit is read
    // again because setrlimit can fail, and the result must be what is in force.
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

// One loop a core the process may run on, up to four, but one core is left for the work the
// handlers hand to other threads: on few cores, a loop more only takes turns with that work.
std::size_t loopCount() {
    std::size_t cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        cores = static_cast<std::size_t>(CPU_COUNT(&allowed));
    }
    // One or two cores give one loop, four give three, five or more give four.
    // hardware_concurrency() may report 0, which also gives one.
    return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 4);
}

// The length is kept by hand: 20 characters and a newline make 21, so a new text needs a new
// number.
constexpr const char* kOverCapacity =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 21\r\n"
    "Retry-After: 1\r\nConnection: close\r\n\r\ntoo many connections\n";

// Descriptors kept back for the databases, the log and the country files.
constexpr std::size_t kReservedDescriptors = 64;

}  // namespace

HttpServer::HttpServer(HttpLimits limits, Handler handler)
    : limits_(limits), handler_(std::move(handler)), acceptor_([this]() -> asio::io_context& {
          // The acceptor needs an io_context when it is constructed, so the loops are made inside
          // its initialiser; loops_ must therefore be declared before acceptor_.
          for (std::size_t i = 0, n = loopCount(); i < n; ++i) {
              loops_.push_back(std::make_unique<Loop>());
          }
          return loops_.front()->context;
      }()) {
    const std::size_t descriptors = raiseDescriptorLimit();
    if (descriptors > kReservedDescriptors) {
        // With 1024 descriptors this leaves 960 connections instead of the default 8192.
        limits_.maxConnections = std::min(limits_.maxConnections, descriptors - kReservedDescriptors);
    }
    for (auto& loop : loops_) {
        guards_.push_back(asio::make_work_guard(loop->context));
    }
    acceptRetry_ = std::make_unique<asio::steady_timer>(loops_.front()->context);
}

HttpServer::~HttpServer() = default;

void HttpServer::deliver(Loop& loop) {
    std::vector<Answer> answers;
    {
        std::lock_guard lock(loop.inboxMutex);
        // Swapping keeps the lock short, and the emptied inbox makes the next sender post a new
        // deliver().
        answers.swap(loop.inbox);
    }
    for (auto& answer : answers) {
        answer.connection->respond(std::move(answer.response));
        // Released only after respond() has started its write, which then keeps the loop running
        // in turn.
        answer.guard.reset();
    }
}

int HttpServer::bind(const std::string& address, int port) {
    boost::system::error_code error;
    const auto ip = asio::ip::make_address(address, error);
    if (error) {
        return -1;
    }
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    acceptor_.open(endpoint.protocol(), error);
    if (error) {
        return -1;
    }
    acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    // Listening on :: takes IPv4 clients too; they arrive as mapped addresses, which
    // Connection::start() unwraps.
    if (ip.is_v6() && ip.to_v6().is_unspecified()) {
        acceptor_.set_option(asio::ip::v6_only(false), error);
    }
    acceptor_.bind(endpoint, error);
    if (!error) {
        acceptor_.listen(listenBacklog(), error);
    }
    if (error) {
        // An acceptor left open would make a second bind() fail at open().
        acceptor_.close(error);
        return -1;
    }
    return acceptor_.local_endpoint().port();
}

void HttpServer::accept() {
    if (!acceptor_.is_open()) {
        return;
    }
    // Round robin: three loops are used 0, 1, 2, 0. The completion runs on the first loop, the
    // acceptor's own, so nextLoop_ needs no lock.
    auto& loop = *loops_[nextLoop_];
    nextLoop_ = (nextLoop_ + 1) % loops_.size();
    acceptor_.async_accept(loop.context, [this, &loop](const boost::system::error_code& error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
            return;
        }
        if (error) {
            // Out of descriptors, most likely: wait a little rather than spin on the same error.
            RateLimitedLog::shared().report("accept", "cannot take a connection: " + error.message());
            acceptRetry_->expires_after(std::chrono::milliseconds(50));
            acceptRetry_->async_wait([this](const boost::system::error_code& waitError) {
                if (!waitError) {
                    accept();
                }
            });
            return;
        }
        // Only this handler raises open_, so no other thread can push it past the limit between
        // test and increment; closing connections lower it from their own loops.
        if (open_.load() >= limits_.maxConnections) {
            refuseOverCapacity(std::move(socket));
        } else {
            ++open_;
            auto connection = std::make_shared<Connection>(*this, loop, std::move(socket));
            asio::post(loop.context, [connection] { connection->start(); });
        }
        accept();
    });
}

void HttpServer::refuseOverCapacity(tcp::socket socket) {
    // A short answer fits any socket buffer; it is written without waiting and the socket closed.
    boost::system::error_code ignored;
    // Without this, a write could block the loop that accepts for all.
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(std::string_view(kOverCapacity)), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    RateLimitedLog::shared().report(
        "capacity", "refused a connection: " + std::to_string(limits_.maxConnections) + " are open already");
}

void HttpServer::serve() {
    asio::post(loops_.front()->context, [this] { accept(); });
    if (stopRequested_) {
        stop();
    }
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < loops_.size(); ++i) {
        threads.emplace_back([this, i] { loops_[i]->context.run(); });
    }
    loops_.front()->context.run();
    for (auto& thread : threads) {
        thread.join();
    }
}

void HttpServer::stop() {
    if (stopRequested_.exchange(true)) {
        return;
    }
    // Posted because the acceptor and its timer are used on the first loop's thread, while stop()
    // may come from another.
    asio::post(loops_.front()->context, [this] {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        acceptRetry_->cancel();
    });
    for (std::size_t i = 0; i < loops_.size(); ++i) {
        asio::post(loops_[i]->context, [this, i] { stopLoop(i); });
    }
}

void HttpServer::stopLoop(std::size_t index) {
    auto& loop = *loops_[index];
    // Connection::start() reads this flag, so a connection accepted earlier but started after this
    // point closes at once.
    loop.stopping = true;
    // The loop ends once its last connection and its last pending answer are gone.
    guards_[index].reset();
    // Closing changes the set; walk a copy.
    const std::vector<Connection*> connections(loop.connections.begin(), loop.connections.end());
    std::vector<std::shared_ptr<Connection>> alive;
    for (auto* connection : connections) {
        alive.push_back(connection->shared_from_this());
    }
    for (auto& connection : alive) {
        connection->stop();
    }
    if (loop.connections.empty()) {
        return;
    }
    loop.graceTimer = std::make_unique<asio::steady_timer>(loop.context, limits_.shutdownGrace);
    // The error is ignored: when close() cancels the timer after the last connection, the set is
    // empty and nothing happens.
    loop.graceTimer->async_wait([&loop](const boost::system::error_code&) {
        const std::vector<Connection*> left(loop.connections.begin(), loop.connections.end());
        std::vector<std::shared_ptr<Connection>> keep;
        for (auto* connection : left) {
            keep.push_back(connection->shared_from_this());
        }
        for (auto& connection : keep) {
            connection->hurry();
        }
    });
}

}  // namespace talvani::server
