#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "http/HttpLimits.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

namespace talvani::server {

class Connection;

// An event-loop HTTP/1.1 server: a few threads, each running the connections it was given,
// so a slow, idle or kept-alive client costs a little memory and no thread. Requests on one
// connection are answered in the order they came.
class HttpServer {
public:
    // Answers one request; may be called from any thread, once.
    using Reply = std::function<void(HttpResponse)>;
    // Runs on a loop thread and must not block: slow work answers later through the Reply.
    using Handler = std::function<void(const HttpRequest&, Reply)>;

    HttpServer(HttpLimits limits, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Returns the port bound, or -1 when the address cannot be used.
    int bind(const std::string& address, int port);
    // Runs until stop() has finished every connection.
    void serve();
    // Safe from any thread, also before serve(): stops taking connections, lets the requests
    // in flight finish for a short grace period and closes the rest.
    void stop();

private:
    friend class Connection;
    friend class PendingReply;
    friend class AnswerBatch;
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
    struct Answer {
        std::shared_ptr<Connection> connection;
        HttpResponse response;
        WorkGuard guard;
    };
    struct Loop {
        boost::asio::io_context context{1};
        std::unordered_set<Connection*> connections;
        std::unique_ptr<boost::asio::steady_timer> graceTimer;
        bool stopping = false;
        // Answers given on other threads wait here; the first wakes the loop, and the loop
        // takes all that came meanwhile, so a writer answering a batch wakes it once or twice.
        std::mutex inboxMutex;
        std::vector<Answer> inbox;
    };

    static void deliver(Loop& loop);

    void accept();
    void refuseOverCapacity(boost::asio::ip::tcp::socket socket);
    void stopLoop(std::size_t index);

    HttpLimits limits_;
    Handler handler_;
    std::vector<std::unique_ptr<Loop>> loops_;
    std::vector<WorkGuard> guards_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::unique_ptr<boost::asio::steady_timer> acceptRetry_;
    std::size_t nextLoop_ = 0;
    std::atomic<std::size_t> open_{0};
    std::atomic<bool> stopRequested_{false};
};

// While one lives on a thread, the answers given on that thread wait in it and reach each
// loop at once when it ends, with one lock and one wake-up a loop instead of one an answer:
// for a writer that answers a whole batch at a time.
class AnswerBatch {
public:
    AnswerBatch();
    ~AnswerBatch();
    AnswerBatch(const AnswerBatch&) = delete;
    AnswerBatch& operator=(const AnswerBatch&) = delete;

private:
    friend class PendingReply;
    void add(HttpServer::Loop& loop, HttpServer::Answer answer);

    // A few loops at most: a list is quicker to search than a map.
    std::vector<std::pair<HttpServer::Loop*, std::vector<HttpServer::Answer>>> loops_;
    AnswerBatch* outer_;
};

}  // namespace talvani::server
