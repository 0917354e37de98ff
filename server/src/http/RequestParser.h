#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "http/HttpLimits.h"
#include "http/HttpRequest.h"

namespace talvani::server {

// Reads one request from the front of what a connection has received. It never needs more
// than the limits allow, so a connection's buffer stays small whatever the client sends.
class RequestParser {
public:
    enum class Outcome { NeedMore, Complete, Refused };
    struct Result {
        Outcome outcome = Outcome::NeedMore;
        HttpRequest request;       // When Complete.
        std::size_t consumed = 0;  // Bytes of the request, body included, when Complete.
        int status = 0;            // When Refused: 400, 413, 414, 431, 501 or 505.
        std::string reason;        // When Refused, for the answer's body.
    };

    static Result parse(std::string_view received, const HttpLimits& limits);
};

}  // namespace talvani::server
