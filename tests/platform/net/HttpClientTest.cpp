/*
 * Tests the HTTP client against real servers on loopback: one that answers with known bodies and
 * statuses, and one that accepts connections but stays silent. Requests record into shared
 * outcomes, and the fixture runs the loop until these are filled, so completions arrive on the
 * test's own thread. Counters on the two servers show whether a request reached the network, which
 * a failed result alone cannot tell.
 */
#include "platform/Runtime.h"
#include "platform/net/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A server on loopback that accepts connections and never reads or answers: a request to it
// hangs until the client gives up. It counts the connections it was offered.
class SilentServer {
public:
    SilentServer()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        // The port stays zero from the initialiser, so the system picks a free one; getsockname
        // below reads it back.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_fd, 16);
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, since the thread uses the listening socket straight away.
        m_thread = std::thread([this] { acceptAll(); });
    }
    ~SilentServer()
    {
        // The thread must have ended before the descriptors are closed, because it fills
        // m_accepted without a lock and still polls m_fd. It sees the flag within about 10 ms, the
        // poll timeout.
        m_stop = true;
        m_thread.join();
        for (int fd : m_accepted)
            close(fd);
        close(m_fd);
    }
    int port() const { return m_port; }
    int accepted() const { return m_count; }

private:
    void acceptAll()
    {
        while (!m_stop) {
            pollfd waiting { m_fd, POLLIN, 0 };
            // A timeout or an error goes back to the loop condition; a plain blocking accept could
            // wait forever and hang the destructor's join.
            if (poll(&waiting, 1, 10) <= 0)
                continue;
            int fd = accept(m_fd, nullptr, nullptr);
            if (fd < 0)
                continue;
            // Kept open until destruction, so the client sees a connection that hangs rather than
            // one that closes.
            m_accepted.push_back(fd);
            ++m_count;
        }
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    // Atomic because the accepting thread raises it while the test thread reads it.
    std::atomic<int> m_count { 0 };
    std::vector<int> m_accepted;
    std::thread m_thread;
};

// A port nobody listens on: bound once to learn a free number, then released.
int closedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket never listened, so once it is closed a connection to this port is refused.
    close(fd);
    return ntohs(address.sin_port);
}

struct Outcome {
    int calls = 0;
    // No value means the request failed; an empty string is a successful answer without content.
    std::optional<std::string> body;
    std::thread::id thread;
};

// Starts the answering server on its own thread for each test and offers request, settle and fetch
// to run a client against it. Clients are locals of the tests, so they are gone before the servers
// stop and the runtime is destroyed.
class HttpClientTest : public testing::Test {
protected:
    HttpClientTest()
        : m_runtime(services())
    {
        m_server.Get("/hello", [](auto const&, auto& res) { res.set_content("hello there", "text/plain"); });
        m_server.Get("/empty", [](auto const&, auto& res) { res.status = 200; });
        m_server.Get("/created", [](auto const&, auto& res) {
            res.status = 201;
            res.set_content("made", "text/plain");
        });
        m_server.Get("/broken", [](auto const&, auto& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // Returns exactly n bytes, which lets the cap tests aim one byte to either side of the
        // limit.
        m_server.Get("/bytes", [](auto const& req, auto& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
        });
        m_server.Get("/to-hello", [](auto const&, auto& res) { res.set_redirect("/hello"); });
        // Both lead to the silent server, which sees any connection the client makes.
        for (std::string scheme : { "ftp", "https" }) {
            // The scheme is captured by value because the handler runs long after this loop
            // variable is gone.
            m_server.Get("/to-" + scheme, [this, scheme](auto const&, auto& res) {
                res.set_redirect(scheme + "://127.0.0.1:" + std::to_string(m_silent.port()) + "/hello");
            });
        }
        // Idle kept-alive connections would each hold one of the server's few threads.
        m_server.set_keep_alive_max_count(1);
        m_server.set_logger([this](auto const&, auto const&) { ++m_requests; });
        // Binding here, before the thread starts, means m_port is known when the first URL is
        // built.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Holds back the test until the server is running, so requests and the destructor's stop
        // do not race its start.
        while (!m_server.is_running())
            std::this_thread::sleep_for(1ms);
    }

    ~HttpClientTest() override
    {
        // Makes listen_after_bind return; without it the join would never finish.
        m_server.stop();
        m_thread.join();
    }

    static platform::Services services()
    {
        platform::Services s;
        s.clock = std::make_shared<platform::VirtualClock>();
        s.files = std::make_shared<platform::Files>(testing::TempDir(), testing::TempDir());
        return s;
    }

    std::string url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    std::shared_ptr<Outcome> request(platform::HttpClient& client, std::string const& address)
    {
        // The callback holds its own reference, so a late completion still writes to a live
        // object.
        auto outcome = std::make_shared<Outcome>();
        client.get(address, [outcome](std::optional<std::string> body) {
            ++outcome->calls;
            outcome->body = std::move(body);
            outcome->thread = std::this_thread::get_id();
        });
        return outcome;
    }

    // Waits for the first completion, then a little longer so that a second one would show.
    void settle(std::vector<std::shared_ptr<Outcome>> const& outcomes, double realMs = 20000)
    {
        bool all = m_runtime.waitFor(
            [&] {
                for (auto const& o : outcomes) {
                    if (o->calls == 0)
                        return false;
                }
                return true;
            },
            realMs);
        EXPECT_TRUE(all) << "a request never completed";
        m_runtime.waitFor([] { return false; }, 50);
        for (auto const& o : outcomes)
            EXPECT_EQ(o->calls, 1);
    }

    std::shared_ptr<Outcome> fetch(platform::HttpClient& client, std::string const& address)
    {
        auto outcome = request(client, address);
        settle({ outcome });
        return outcome;
    }

    platform::Runtime m_runtime;
    // Declared before m_server, so it is destroyed after the server whose redirect handlers ask
    // for its port.
    SilentServer m_silent;
    httplib::Server m_server;
    std::atomic<int> m_requests { 0 };
    int m_port = 0;
    std::thread m_thread;
};

TEST_F(HttpClientTest, AnswersBySuccessOrFailureExactlyOnce)
{
    struct Case {
        std::string path;
        std::optional<std::string> body;
    };
    std::vector<Case> const cases = {
        { "/hello", "hello there" },
        { "/empty", "" },
        { "/created", "made" },
        { "/missing", std::nullopt },
        { "/broken", std::nullopt },
        { "/to-hello", "hello there" },
    };
    platform::CurlHttpClient client;
    for (auto const& c : cases) {
        auto outcome = fetch(client, url(c.path));
        EXPECT_EQ(outcome->body, c.body) << c.path;
        EXPECT_EQ(outcome->thread, std::this_thread::get_id()) << c.path;
    }
}

TEST_F(HttpClientTest, RedirectsToAnotherSchemeAreNotFollowed)
{
    platform::CurlHttpLimits limits;
    limits.totalTimeout = 500ms;
    platform::CurlHttpClient client(limits);
    for (std::string path : { "/to-ftp", "/to-https" })
        EXPECT_EQ(fetch(client, url(path))->body, std::nullopt) << path;
    // This is the telling check: following the https redirect would also end without a body, by
    // timing out against the silent server, but would leave a connection counted.
    EXPECT_EQ(m_silent.accepted(), 0);
}

TEST_F(HttpClientTest, BodiesOverTheCapFail)
{
    platform::CurlHttpLimits limits;
    limits.maxBodyBytes = 1000;
    platform::CurlHttpClient client(limits);
    // A body exactly as long as the cap still passes; one byte more fails the request instead of
    // returning a shortened body.
    EXPECT_EQ(fetch(client, url("/bytes?n=1000"))->body, std::string(1000, 'x'));
    EXPECT_EQ(fetch(client, url("/bytes?n=1001"))->body, std::nullopt);
}

TEST_F(HttpClientTest, DefaultCapAllowsAMebibyteOnly)
{
    platform::CurlHttpClient client;
    EXPECT_EQ(fetch(client, url("/bytes?n=1048576"))->body->size(), 1048576u);
    EXPECT_EQ(fetch(client, url("/bytes?n=1048577"))->body, std::nullopt);
}

TEST_F(HttpClientTest, UnusableAddressesFailWithoutReachingAnyServer)
{
    std::string const port = std::to_string(m_port);
    // Most of these carry the live server's port, so a client that tidied up the address, by
    // adding a scheme or cutting at the space or line break, would reach it and raise m_requests.
    std::vector<std::string> const cases = {
        "",
        "127.0.0.1:" + port + "/hello",
        "file:///etc/hostname",
        "ftp://127.0.0.1:" + port + "/hello",
        "http://127.0.0.1:" + port + "/hello\r\nX-Extra: 1",
        "http://127.0.0.1:" + port + "/hello world",
        "http://127.0.0.1:" + port + "/hello\t",
    };
    platform::CurlHttpClient client;
    for (auto const& address : cases)
        EXPECT_EQ(fetch(client, address)->body, std::nullopt) << address;
    EXPECT_EQ(m_requests.load(), 0);
}

TEST_F(HttpClientTest, RefusedConnectionFails)
{
    platform::CurlHttpClient client;
    EXPECT_EQ(fetch(client, "http://127.0.0.1:" + std::to_string(closedPort()) + "/hello")->body, std::nullopt);
}

TEST_F(HttpClientTest, ServerThatNeverAnswersFailsAfterTheTimeOut)
{
    platform::CurlHttpLimits limits;
    limits.totalTimeout = 300ms;
    platform::CurlHttpClient client(limits);
    auto outcome = request(client, "http://127.0.0.1:" + std::to_string(m_silent.port()) + "/");
    // The default 30 s would not finish inside this wait.
    settle({ outcome }, 20000);
    EXPECT_EQ(outcome->body, std::nullopt);
    // One connection shows that the request did reach the server and was not retried after timing
    // out.
    EXPECT_EQ(m_silent.accepted(), 1);
}

TEST_F(HttpClientTest, ManyRequestsAtOnceEachCompleteOnce)
{
    platform::CurlHttpClient client;
    std::vector<std::shared_ptr<Outcome>> outcomes;
    // Every third request, from index 0, asks for a missing page, so 8 of the 24 fail; mixing them
    // shows an answer delivered to the wrong request.
    for (int i = 0; i < 24; ++i)
        outcomes.push_back(request(client, url(i % 3 == 0 ? "/missing" : "/hello")));
    settle(outcomes);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        auto expected = i % 3 == 0 ? std::nullopt : std::optional<std::string>("hello there");
        EXPECT_EQ(outcomes[i]->body, expected) << i;
    }
}

TEST_F(HttpClientTest, DestroyingTheClientAnswersRequestsInFlight)
{
    auto client = std::make_unique<platform::CurlHttpClient>();
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 3; ++i)
        outcomes.push_back(request(*client, "http://127.0.0.1:" + std::to_string(m_silent.port()) + "/"));
    // Let the worker start them, so both running and queued requests are likely covered.
    m_runtime.waitFor([] { return false; }, 20);
    // This one may finish or be abandoned, so only its single completion is checked, not its body.
    // The three before it go to the silent server and can only fail.
    outcomes.push_back(request(*client, url("/hello")));
    client.reset();
    settle(outcomes, 20000);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(outcomes[i]->body, std::nullopt) << i;
}

}
