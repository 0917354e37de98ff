/*
 * Runs one client connection as a cycle of reading, parsing, handling and writing, and carries
 * answers from other threads back to its loop. process() hands a complete request to the handler
 * with a PendingReply; respond() writes the answer, after which the cycle starts again or the
 * connection drains and closes. Other threads reach the loop only through its mutex-guarded inbox,
 * which HttpServer::deliver() empties. Pending asynchronous operations and replies hold the shared
 * pointers that keep a connection alive.
 */
#include "http/Connection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <iterator>

#include "http/RequestParser.h"

namespace talvani::server {

namespace asio = boost::asio;

namespace {

// After a refusal the rest of what the client sends is read and dropped for a moment, so that
// closing does not reset the connection before the client has read the answer.
constexpr std::size_t kDrainLimit = 1024 * 1024;
constexpr std::chrono::milliseconds kDrainTime{1000};
constexpr std::chrono::milliseconds kHurriedWrite{1000};

// The innermost AnswerBatch alive on this thread, or null; PendingReply::send() hands its answer
// there instead of to the inbox.
thread_local AnswerBatch* currentBatch = nullptr;

}  // namespace

Connection::Connection(HttpServer& server, HttpServer::Loop& loop, asio::ip::tcp::socket socket)
    : server_(server), loop_(loop), socket_(std::move(socket)), timer_(socket_.get_executor()) {}

// Separate from the constructor because shared_from_this() works only once a shared_ptr owns the
// object. Runs on the loop's thread, as loop_.connections is used without a lock.
void Connection::start() {
    boost::system::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    const auto remote = socket_.remote_endpoint(ignored);
    if (!ignored) {
        const auto address = remote.address();
        peer_ = address.is_v6() && address.to_v6().is_v4_mapped()
                    ? asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string()
                    : address.to_string();
    }
    // Inserted before the stopping test, because close() lowers the server's open count only for a
    // connection it finds in this set.
    loop_.connections.insert(this);
    stopping_ = loop_.stopping;
    if (stopping_) {
        close();
        return;
    }
    arm(Deadline::Idle);
    read();
}

void Connection::stop() {
    stopping_ = true;
    if (state_ == State::Reading && received_.empty()) {
        close();
    }
}

void Connection::hurry() {
    hurried_ = true;
    if (state_ == State::Reading || state_ == State::Writing) {
        close();
    }
}

void Connection::read() {
    socket_.async_read_some(asio::buffer(chunk_),
                            [self = shared_from_this()](const boost::system::error_code& error, std::size_t bytes) {
                                self->onRead(error, bytes);
                            });
}

void Connection::onRead(const boost::system::error_code& error, std::size_t bytes) {
    if (state_ == State::Closed) {
        return;
    }
    if (error) {
        close();
        return;
    }
    if (draining_) {
        drained_ += bytes;
        // Full reads of 4096 bytes reach the limit exactly at the 256th; the 257th closes.
        if (drained_ > kDrainLimit) {
            close();
            return;
        }
        read();
        return;
    }
    // Only the first bytes start the request clock; later pieces do not extend it, however slowly
    // they come.
    if (received_.empty() && bytes > 0) {
        arm(Deadline::Request);
    }
    received_.append(chunk_.data(), bytes);
    process();
}

void Connection::process() {
    auto parsed = RequestParser::parse(received_, server_.limits_);
    switch (parsed.outcome) {
        case RequestParser::Outcome::NeedMore:
            if (received_.empty() && stopping_) {
                close();
                return;
            }
            read();
            return;
        case RequestParser::Outcome::Refused:
            refuse(parsed.status, parsed.reason);
            return;
        case RequestParser::Outcome::Complete:
            break;
    }
    received_.erase(0, parsed.consumed);
    // Stop the clock: the handler always answers, and a write has a deadline of its own.
    ++timerGeneration_;
    timer_.cancel();
    state_ = State::Handling;
    parsed.request.peer = peer_;
    requestKeepAlive_ = parsed.request.keepAlive;
    const bool head = parsed.request.method == "HEAD";

    // The reply keeps the loop running until it is used: an answer that is still being stored
    // is never cut off by a stop.
    auto pending = std::make_shared<PendingReply>(shared_from_this(), loop_, head);
    // The callback shares ownership of the reply, so when its last copy goes unused,
    // ~PendingReply() answers 500.
    server_.handler_(parsed.request, [pending](HttpResponse response) { pending->send(std::move(response)); });
}

PendingReply::PendingReply(std::shared_ptr<Connection> connection, HttpServer::Loop& loop, bool head)
    : connection_(std::move(connection)), loop_(loop), guard_(asio::make_work_guard(loop.context)), head_(head) {}

PendingReply::~PendingReply() {
    // A handler that dropped its reply must not leave the client waiting forever.
    send(HttpResponse::plain(500, "no answer\n"));
}

// The exchange lets only the first call through, from whichever thread, and turns the destructor's
// call into a no-op after a normal answer.
void PendingReply::send(HttpResponse response) {
    if (used_.exchange(true)) {
        return;
    }
    if (head_) {
        response.bodyMode = HttpResponse::Body::Omitted;
    }
    // Connection and work guard travel with the response, so neither the connection nor its loop
    // can end before deliver() has used them.
    HttpServer::Answer answer{std::move(connection_), std::move(response), std::move(guard_)};
    if (currentBatch != nullptr) {
        currentBatch->add(loop_, std::move(answer));
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(loop_.inboxMutex);
        // A non-empty inbox means a deliver() is already on its way and has yet to swap it out.
        // Three answers sent before it runs cost one post, made by the first.
        wake = loop_.inbox.empty();
        loop_.inbox.push_back(std::move(answer));
    }
    if (wake) {
        asio::post(loop_.context, [&loop = loop_] { HttpServer::deliver(loop); });
    }
}

// Batches nest: the outer one is remembered here and put back by the destructor, so both must
// happen on one thread, inner batch first.
AnswerBatch::AnswerBatch() : outer_(currentBatch) { currentBatch = this; }

void AnswerBatch::add(HttpServer::Loop& loop, HttpServer::Answer answer) {
    auto found = std::find_if(loops_.begin(), loops_.end(), [&](const auto& entry) { return entry.first == &loop; });
    if (found == loops_.end()) {
        found = loops_.insert(loops_.end(), {&loop, {}});
    }
    found->second.push_back(std::move(answer));
}

AnswerBatch::~AnswerBatch() {
    currentBatch = outer_;
    for (auto& [loop, answers] : loops_) {
        bool wake = false;
        {
            std::lock_guard lock(loop->inboxMutex);
            wake = loop->inbox.empty();
            // Each loop costs one lock and at most one post, however many answers were gathered.
            // Swapping into an empty inbox saves moving them one by one.
            if (wake) {
                loop->inbox.swap(answers);
            } else {
                std::move(answers.begin(), answers.end(), std::back_inserter(loop->inbox));
            }
        }
        if (wake) {
            asio::post(loop->context, [loop] { HttpServer::deliver(*loop); });
        }
    }
}

void Connection::respond(HttpResponse response) {
    if (state_ != State::Handling) {
        return;
    }
    const KeepAlive keepAlive = requestKeepAlive_ == KeepAlive::Yes && !stopping_ ? KeepAlive::Yes : KeepAlive::No;
    write(response.serialise(keepAlive), keepAlive);
}

void Connection::write(std::string bytes, KeepAlive keepAlive) {
    state_ = State::Writing;
    arm(Deadline::Write);
    // async_write does not copy the bytes; the completion handler holds them until the write is
    // done.
    auto buffer = std::make_shared<std::string>(std::move(bytes));
    asio::async_write(
        socket_, asio::buffer(*buffer),
        [self = shared_from_this(), buffer, keepAlive](const boost::system::error_code& error, std::size_t) {
            if (self->state_ == State::Closed) {
                return;
            }
            if (error) {
                self->close();
                return;
            }
            if (keepAlive == KeepAlive::No || self->stopping_) {
                self->drainAndClose();
                return;
            }
            self->state_ = State::Reading;
            // Left-over bytes are the start of a pipelined request, so its clock starts now and it
            // is parsed before anything more is read.
            self->arm(self->received_.empty() ? Deadline::Idle : Deadline::Request);
            self->process();
        });
}

void Connection::refuse(int status, const std::string& reason) {
    // What was received is never looked at again; let it go at once.
    std::string().swap(received_);
    state_ = State::Handling;
    write(HttpResponse::plain(status, reason + "\n").serialise(KeepAlive::No), KeepAlive::No);
}

void Connection::drainAndClose() {
    boost::system::error_code ignored;
    // Ends the sending side only, so the client sees the end of the answer while onRead() goes on
    // dropping input until end of stream, too many bytes or the timer.
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    std::string().swap(received_);
    state_ = State::Reading;
    draining_ = true;
    ++timerGeneration_;
    timer_.expires_after(kDrainTime);
    timer_.async_wait(
        [self = shared_from_this(), generation = timerGeneration_](const boost::system::error_code& error) {
            if (!error && generation == self->timerGeneration_) {
                self->close();
            }
        });
    read();
}

void Connection::arm(Deadline deadline) {
    deadline_ = deadline;
    const auto& limits = server_.limits_;
    auto after = deadline == Deadline::Idle ? limits.idleTimeout : limits.requestTimeout;
    // With the default limit of 10 s, a write started after hurry() gets 1 s.
    if (deadline == Deadline::Write && hurried_) {
        after = std::min(after, kHurriedWrite);
    }
    // Setting a new expiry cannot recall a wait handler that is already queued; its older
    // generation number makes it do nothing.
    ++timerGeneration_;
    timer_.expires_after(after);
    timer_.async_wait(
        [self = shared_from_this(), generation = timerGeneration_](const boost::system::error_code& error) {
            if (!error && generation == self->timerGeneration_) {
                self->onDeadline();
            }
        });
}

void Connection::onDeadline() {
    if (state_ == State::Closed) {
        return;
    }
    if (state_ == State::Reading && !received_.empty()) {
        refuse(408, "request took too long");
        return;
    }
    close();
}

void Connection::close() {
    if (state_ == State::Closed) {
        return;
    }
    state_ = State::Closed;
    ++timerGeneration_;
    timer_.cancel();
    boost::system::error_code ignored;
    socket_.close(ignored);
    std::string().swap(received_);
    if (loop_.connections.erase(this) > 0) {
        --server_.open_;
    }
    // Nothing is left to wait for; the loop may end.
    if (loop_.stopping && loop_.connections.empty() && loop_.graceTimer) {
        // Cancelling completes the wait with an error, and its handler then walks an empty set.
        // The timer is still null while stopLoop() makes its first round of stop() calls, hence
        // the test above.
        loop_.graceTimer->cancel();
    }
}

}  // namespace talvani::server
