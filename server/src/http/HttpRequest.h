#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvani::server {

enum class KeepAlive { No, Yes };

// One request as it came off the wire; the body, if any, has been read and dropped.
struct HttpRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // Names lower-cased, in order.
    KeepAlive keepAlive = KeepAlive::Yes;
    std::string peer;  // The connection's remote address, without port.

    // The first header of that (lower-case) name, "" when there is none.
    std::string_view header(std::string_view name) const;
    // The path part of the target, without the query.
    std::string_view path() const;
};

}  // namespace talvani::server
