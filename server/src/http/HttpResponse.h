#pragma once

#include <string>
#include <utility>
#include <vector>

#include "http/HttpRequest.h"

namespace talvani::server {

struct HttpResponse {
    int status = 200;
    const char* contentType = "text/plain; charset=utf-8";  // Always a literal.
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // A response to a HEAD carries the length of the body but not the body.
    enum class Body { Sent, Omitted } bodyMode = Body::Sent;

    static HttpResponse plain(int status, std::string body);

    // The bytes on the wire, with the length and the connection's fate.
    std::string serialise(KeepAlive keepAlive) const;
};

}  // namespace talvani::server
