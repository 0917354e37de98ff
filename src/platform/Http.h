#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// HTTP GET of text. Every request ends in exactly one completion on the loop thread: the body
// for a 2xx answer, nullopt for any failure (no connection, time-out, other status).
class HttpClient {
public:
    using Completion = std::function<void(std::optional<std::string> body)>;
    virtual ~HttpClient() = default;
    virtual void get(std::string const& url, Completion done) = 0;
};

// Percent-encodes everything but unreserved characters, for query values.
std::string percentEncode(std::string_view value);

}
