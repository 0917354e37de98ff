// Clients that send too much, too slowly, too many at once or out of turn: each is refused
// or timed out while everyone else is still served, and the memory goes back near idle.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "support/RawConnection.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace talvani::server::test {

namespace {

constexpr const char* kPageView = "/apps/Books/stats.php?cnt=us&lng=en&bk=Magic_Box&pg=3&ses=42";
#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer shadows every byte the server touches several times over.
constexpr long kShadowFactor = 4;
#else
constexpr long kShadowFactor = 1;
#endif
// Far above what the server keeps per connection, far below what buffering a flood would take.
constexpr long kMemoryMarginKb = 48 * 1024 * kShadowFactor;

std::string get(const std::string& target, const std::string& extra = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

int statusOf(const std::optional<std::string>& response) {
    if (!response || response->size() < 12 || !response->starts_with("HTTP/1.1 ")) {
        return -1;
    }
    return std::stoi(response->substr(9, 3));
}

std::string bodyOf(const std::string& response) { return response.substr(response.find("\r\n\r\n") + 4); }

class HostileClients : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--data-dir", dir_.path().string(), "--request-timeout", "1", "--idle-timeout", "1"});
        // Idle means after the first requests have set everything up.
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(served());
        }
        idleKb_ = residentKb(server_->pid());
    }

    // A well-behaved client on a connection of its own is answered.
    bool served() {
        auto client = server_->client();
        const auto health = client->Get("/health");
        return health && health->status == 200;
    }

    void expectMemoryNearIdle() {
        EXPECT_LT(residentKb(server_->pid()), idleKb_ + kMemoryMarginKb) << "idle was " << idleKb_ << " kB";
    }

    TempDir dir_;
    std::unique_ptr<ServerProcess> server_;
    long idleKb_ = 0;
};

}  // namespace

TEST_F(HostileClients, AnEndlessRequestLineIsRefusedWithoutBeingKept) {
    RawConnection flood(server_->port());
    std::atomic<std::size_t> sent{0};
    constexpr std::size_t kGiveUp = 256u * 1024 * 1024;
    std::thread sender([&] {
        const std::string chunk(64 * 1024, 'a');
        flood.send("GET /");
        while (sent < kGiveUp && flood.send(chunk)) {
            sent += chunk.size();
        }
    });
    const auto response = flood.readResponse();
    EXPECT_EQ(statusOf(response), 414) << response.value_or("(none)").substr(0, 200);
    sender.join();
    // The server closed the connection long before the flood was through.
    EXPECT_LT(sent.load(), kGiveUp);
    EXPECT_TRUE(served());
    expectMemoryNearIdle();
}

TEST_F(HostileClients, OversizedHeadersAndMalformedRequestsAreRefusedAtOnce) {
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const std::vector<Case> cases{
        {"a 1 MB header", get("/health", "X-Padding: " + std::string(1 << 20, 'x') + "\r\n"), 431},
        {"many small header fields", get("/health", [] {
             std::string many;
             for (int i = 0; i < 200; ++i) {
                 many += "X-" + std::to_string(i) + ": 1\r\n";
             }
             return many;
         }()), 431},
        {"no version", "GET /health\r\n\r\n", 400},
        {"a header line without a colon", get("/health", "Broken\r\n"), 400},
        {"a folded header line", get("/health", "X-A: 1\r\n folded\r\n"), 400},
        {"a target that is no path", "GET health HTTP/1.1\r\n\r\n", 400},
        {"a control character in the target", "GET /hea\x01lth HTTP/1.1\r\n\r\n", 400},
        {"HTTP/2 spoken to HTTP/1", "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", 400},
        {"an unknown version", "GET /health HTTP/3.0\r\n\r\n", 505},
        {"a chunked body", get("/health", "Transfer-Encoding: chunked\r\n"), 501},
        {"two lengths", get("/health", "Content-Length: 1\r\nContent-Length: 2\r\n"), 400},
        {"a body larger than any route takes", get("/health", "Content-Length: 100000000\r\n"), 413},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server_->port());
        // The request timeout is 1 s and the client's patience a minute: an answer only after
        // the timeout would be 408, so any other status came at once.
        ASSERT_TRUE(connection.send(c.request));
        const auto response = connection.readResponse();
        EXPECT_EQ(statusOf(response), c.status) << response.value_or("(none)").substr(0, 200);
        EXPECT_NE(response.value_or("").find("Connection: close"), std::string::npos);
        EXPECT_TRUE(connection.readUntilClosed());
    }
    EXPECT_TRUE(served());
    expectMemoryNearIdle();
}

TEST_F(HostileClients, SlowClientsTimeOutWhileReadersAreServed) {
    constexpr int kSlow = 200;
    constexpr int kReaders = 200;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server_->port()));
        ASSERT_TRUE(slow.back()->send("GET /health HTTP/1.1\r\nHost: 1"));
    }
    // Readers come and go on connections of their own while every slow client is still open.
    std::atomic<int> stored{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (int i = 0; i < kReaders / 4; ++i) {
                auto client = server_->client();
                const auto target = std::string("/apps/Books/stats.php?cnt=de&lng=de&bk=Who_Is_Better&pg=") +
                                    std::to_string(i % 20 + 1) + "&ses=" + std::to_string(t);
                const auto result = client->Get(target.c_str());
                if (result && result->status == 200) {
                    ++stored;
                }
            }
        });
    }
    // One more byte now and then keeps no slow client alive past its request timeout.
    for (auto& connection : slow) {
        connection->send("2");
    }
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(stored.load(), kReaders);
    for (auto& connection : slow) {
        const auto response = connection->readResponse();
        EXPECT_EQ(statusOf(response), 408);
        EXPECT_TRUE(connection->readUntilClosed());
    }
    expectMemoryNearIdle();
}

TEST_F(HostileClients, IdleConnectionsCostNoWorkerAndAreClosed) {
    constexpr int kIdle = 2000;
    ASSERT_TRUE(allowDescriptors(kIdle + 200)) << "the system allows too few open files";
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server_->port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    // A kept-alive connection that went quiet after its answer is idle too.
    RawConnection keptAlive(server_->port());
    ASSERT_TRUE(keptAlive.send(get("/health")));
    EXPECT_EQ(statusOf(keptAlive.readResponse()), 200);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(served());
    }
    for (auto& connection : idle) {
        EXPECT_TRUE(connection->readUntilClosed());
    }
    std::string rest;
    EXPECT_TRUE(keptAlive.readUntilClosed(&rest));
    EXPECT_EQ(rest, "");
    expectMemoryNearIdle();
}

TEST_F(HostileClients, PipelinedRequestsAreAnsweredInOrder) {
    RawConnection connection(server_->port());
    // The page view waits for its commit; the answers after it must still come after it.
    ASSERT_TRUE(connection.send(get(kPageView) + get("/privacy") + get("/nowhere") + get("/health")));
    const auto first = connection.readResponse();
    const auto second = connection.readResponse();
    const auto third = connection.readResponse();
    const auto fourth = connection.readResponse();
    ASSERT_EQ(statusOf(first), 200);
    EXPECT_EQ(bodyOf(*first), "ok\n");
    ASSERT_EQ(statusOf(second), 200);
    EXPECT_NE(bodyOf(*second).find("No IP address"), std::string::npos);
    EXPECT_EQ(statusOf(third), 404);
    ASSERT_EQ(statusOf(fourth), 200);
    EXPECT_EQ(bodyOf(*fourth), "ok\n");

    // A request split across writes at awkward places reads the same.
    const std::string split = get("/health");
    for (std::size_t cut : {std::size_t{1}, std::size_t{4}, split.size() - 2}) {
        ASSERT_TRUE(connection.send(split.substr(0, cut)));
        ASSERT_TRUE(connection.send(split.substr(cut)));
        EXPECT_EQ(statusOf(connection.readResponse()), 200) << cut;
    }
}

TEST(ConnectionCap, ConnectionsPastTheCapAreRefusedAndLaterOnesServed) {
    TempDir dir;
    ServerProcess server({"--data-dir", dir.path().string(), "--max-connections", "20", "--idle-timeout", "30"});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 20; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(held.back()->send(get("/health")));
        ASSERT_EQ(statusOf(held.back()->readResponse()), 200);
    }
    RawConnection refused(server.port());
    refused.send(get("/health"));
    const auto answer = refused.readResponse();
    EXPECT_EQ(statusOf(answer), 503);
    EXPECT_NE(answer.value_or("").find("too many connections"), std::string::npos);
    held.pop_back();
    // The freed place is taken by the next connection, once the server has seen the close.
    int status = -1;
    while (status != 200) {
        RawConnection next(server.port());
        next.send(get("/health"));
        status = statusOf(next.readResponse());
        ASSERT_TRUE(status == 200 || status == 503) << status;
    }
}

TEST(Shutdown, SigtermAnswersRequestsInFlightAndClosesSlowClients) {
    TempDir dir;
    // Slow clients would hold a request for an hour; the stop must not wait for them.
    ServerProcess server({"--data-dir", dir.path().string(), "--request-timeout", "3600", "--idle-timeout", "3600"});
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 20; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(slow.back()->send("GET /health HTTP/1.1\r\n"));
    }
    RawConnection idle(server.port());
    ASSERT_TRUE(idle.send(get("/health")));
    ASSERT_EQ(statusOf(idle.readResponse()), 200);
    EXPECT_EQ(server.terminate(), 0);
    for (auto& connection : slow) {
        EXPECT_TRUE(connection->readUntilClosed());
    }
    EXPECT_TRUE(idle.readUntilClosed());
}

}  // namespace talvani::server::test
