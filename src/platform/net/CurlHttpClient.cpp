/*
 * Runs HTTP GETs on a worker thread and posts each answer to the loop: the body for a 2xx status,
 * nullopt for other outcomes. get() checks the URL on the caller's thread and queues a Transfer.
 * run() hands queued ones to start(), which gives each a curl handle and moves it to m_running,
 * then lets curl make progress and passes completed ones to finish(). After the stop, abandonAll()
 * answers whatever is still queued or running.
 */
#include "platform/net/CurlHttpClient.h"

#include "platform/Runtime.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace platform {

// Held by unique_ptr so that its address stays put while it moves from the queue to m_running:
// curl keeps raw pointers to it, for the write callback and for finding it again at the end.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::string scheme;
    std::string body;
    std::size_t maxBody = 0;
    Completion done;

    static size_t append(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // Returning less than given makes curl end the transfer with a write error.
        if (self->body.size() + bytes > self->maxBody)
            return 0;
        self->body.append(data, bytes);
        return bytes;
    }
};

namespace {

void deliver(HttpClient::Completion done, std::optional<std::string> body)
{
    // Without a loop there is nobody left to tell.
    if (!done || !Runtime::exists())
        return;
    try {
        Runtime::get().post([done = std::move(done), body = std::move(body)]() mutable { done(std::move(body)); });
    } catch (...) {
        // Out of memory on the way back; the worker must live on for the other requests.
    }
}

// Only plain http and https; the scheme also bounds where redirects may lead.
std::optional<std::string> schemeOf(std::string const& url)
{
    auto end = url.find("://");
    if (end == std::string::npos)
        return std::nullopt;
    std::string scheme = url.substr(0, end);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    return scheme;
}

// Spaces and control bytes would let a URL built from outside text reshape the request
// (CR LF starts a new header), so such a URL is refused rather than repaired.
bool isSafeUrl(std::string const& url)
{
    return !url.empty() && std::none_of(url.begin(), url.end(), [](char ch) {
        // As a signed char, a UTF-8 byte such as 0xC3 would be negative and count as a control
        // byte.
        auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7F;
    });
}

}

// The wake callback reads m_multi when it is called, not when it is made, so it can be built
// before the multi handle exists.
CurlHttpClient::CurlHttpClient(CurlHttpLimits limits)
    : m_limits(limits)
    , m_worker(threading::WorkerOptions { .wake = [this] { curl_multi_wakeup(m_multi); } })
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    if (!m_multi)
        return;
    // Like a browser: a few connections per server, the rest wait their turn inside curl.
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    try {
        m_worker.start([this](Queue& queued) { run(queued); });
    } catch (...) {
        // Construction still succeeds without a worker: with m_multi null, get() answers each
        // request with nullopt.
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
}

CurlHttpClient::~CurlHttpClient()
{
    if (!m_multi)
        return;
    // The worker uses the multi handle until it ends, abandonAll() included, so it has to stop
    // before the handle is freed.
    m_worker.stop();
    curl_multi_cleanup(m_multi);
}

void CurlHttpClient::get(std::string const& url, Completion done)
{
    auto scheme = schemeOf(url);
    if (!m_multi || !scheme || !isSafeUrl(url)) {
        deliver(std::move(done), std::nullopt);
        return;
    }
    try {
        auto transfer = std::make_unique<Transfer>();
        transfer->url = url;
        transfer->scheme = *scheme;
        transfer->maxBody = m_limits.maxBodyBytes;
        // Copied, not moved, so that the catch below still holds a callback to answer if the push
        // throws.
        transfer->done = done;
        if (auto refused = m_worker.push(std::move(transfer)))
            deliver(std::move((*refused)->done), std::nullopt);
    } catch (...) {
        // Out of memory: nothing was queued, so this is the one answer.
        deliver(std::move(done), std::nullopt);
    }
}

void CurlHttpClient::run(Queue& queued)
{
    while (!queued.stopping()) {
        // A wakeup sent while this thread is outside curl_multi_poll makes the next poll return at
        // once, so a request queued just after takeAll() does not sit out the full second.
        start(queued.takeAll());
        int active = 0;
        curl_multi_perform(m_multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is passed by value because the message stops being valid once finish()
            // removes the handle.
            finish(transfer, message->data.result);
        }
        // Woken early by new requests and by the stop.
        curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
    }
    abandonAll(queued.takeAll());
}

void CurlHttpClient::start(std::vector<std::unique_ptr<Transfer>> queued)
{
    for (auto& transfer : queued) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            deliver(std::move(transfer->done), std::nullopt);
            continue;
        }
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Redirects must keep the scheme the request began with: https never drops to http, and
        // http does not move to https either.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, transfer->scheme.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_limits.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_limits.totalTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Ends the transfer early when the server announces too large a size; Transfer::append()
        // enforces the same limit on bodies of unannounced length and on the bytes left after
        // decompression.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBody));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Talvani");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            deliver(std::move(transfer->done), std::nullopt);
            continue;
        }
        m_running.push_back(std::move(transfer));
    }
}

void CurlHttpClient::finish(Transfer* transfer, int curlResult)
{
    auto it = std::find_if(m_running.begin(), m_running.end(), [&](auto const& t) { return t.get() == transfer; });
    if (it == m_running.end())
        return;
    // The status is read first because the cleanup frees the handle, and the handle has to leave
    // the multi before it is freed.
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(m_multi, transfer->easy);
    curl_easy_cleanup(transfer->easy);
    std::optional<std::string> body;
    if (curlResult == CURLE_OK && status >= 200 && status < 300)
        body = std::move(transfer->body);
    deliver(std::move(transfer->done), std::move(body));
    m_running.erase(it);
}

void CurlHttpClient::abandonAll(std::vector<std::unique_ptr<Transfer>> queued)
{
    for (auto& transfer : m_running) {
        curl_multi_remove_handle(m_multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        deliver(std::move(transfer->done), std::nullopt);
    }
    m_running.clear();
    for (auto& transfer : queued)
        deliver(std::move(transfer->done), std::nullopt);
}

}
