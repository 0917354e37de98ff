/*
 * Builds a whole HTTP/1.1 answer as one string, from status line to body, ready for Connection to
 * write in one go. The length, caching and connection headers are set here for every answer; a
 * response's own headers follow them unchanged.
 */
#include "http/HttpResponse.h"

namespace talvani::server {

namespace {

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        // An unlisted status still goes out with its own number; only the phrase is general.
        default:
            return "Unknown";
    }
}

}  // namespace

HttpResponse HttpResponse::plain(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

std::string HttpResponse::serialise(KeepAlive keepAlive) const {
    std::string out;
    // A guess at the size of the head; a longer one only costs a reallocation.
    out.reserve(160 + body.size());
    out += "HTTP/1.1 ";
    out += std::to_string(status);
    out += ' ';
    out += reason(status);
    out += "\r\nContent-Type: ";
    out += contentType;
    out += "\r\nContent-Length: ";
    // Counts bytes whatever bodyMode says: "no answer\n" gives 10, for a HEAD as well.
    out += std::to_string(body.size());
    out += "\r\nCache-Control: no-store\r\n";
    out += keepAlive == KeepAlive::Yes ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto& [name, value] : headers) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    }
    out += "\r\n";
    if (bodyMode == Body::Sent) {
        out += body;
    }
    return out;
}

}  // namespace talvani::server
