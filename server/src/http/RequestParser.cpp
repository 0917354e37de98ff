/*
 * Each call reads the request afresh from the front of the received bytes and keeps nothing
 * between calls. The request line and header lines are first gathered as views within the limits,
 * then the request line is judged, and the fields are copied out once the empty line has come.
 * While bytes are lacking the default Result, NeedMore, goes back, so the caller has to call again
 * with the same bytes plus the new ones. The body is only waited for and counted in consumed, not
 * copied into the request.
 */
#include "http/RequestParser.h"

#include <charconv>

namespace talvani::server {

namespace {

using Result = RequestParser::Result;
using Outcome = RequestParser::Outcome;

// The request and consumed keep their defaults, so a refusal doesn't tell where a next request
// would begin.
Result refuse(int status, std::string reason) {
    Result result;
    result.outcome = Outcome::Refused;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// The ranges are spelled out so that the locale has no say; space, colon and bytes above ASCII
// fall through to false.
bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    for (char allowed : std::string_view("!#$%&'*+-.^_`|~")) {
        if (c == allowed) {
            return true;
        }
    }
    return false;
}

bool isToken(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!isTokenChar(c)) {
            return false;
        }
    }
    return true;
}

// A target is printable ASCII without spaces; everything else must come percent-encoded.
bool isTarget(std::string_view text) {
    if (text.empty() || text.front() != '/') {
        return false;
    }
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            return false;
        }
    }
    return true;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// One line without its end; a bare LF ends a line too, as most servers accept.
std::string_view withoutLineEnd(std::string_view line) {
    // Only one CR is taken off, so a line ending in two keeps the first and doesn't count as
    // empty.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Compares whole list items without regard to case: "Keep-Alive, close" holds "close", while
// "closed" does not. An empty list holds nothing.
bool hasToken(std::string_view list, std::string_view token) {
    const std::string wanted = lower(token);
    while (!list.empty()) {
        const auto comma = list.find(',');
        if (lower(trim(list.substr(0, comma))) == wanted) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

}  // namespace

Result RequestParser::parse(std::string_view received, const HttpLimits& limits) {
    // Empty lines before a request are allowed and skipped.
    std::size_t start = 0;
    while (start < received.size() && (received[start] == '\r' || received[start] == '\n')) {
        ++start;
    }
    // Offsets from here on leave out the skipped bytes; start is added back in consumed.
    const std::string_view input = received.substr(start);
    const auto lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos) {
        // Refused before the line has ended, as more bytes can only make it longer. A line of
        // exactly the limit still waits.
        if (input.size() > limits.requestLine) {
            return refuse(414, "request line too long");
        }
        return {};
    }
    if (lineEnd > limits.requestLine) {
        return refuse(414, "request line too long");
    }
    const std::string_view line = withoutLineEnd(input.substr(0, lineEnd));

    // The header section runs to the first empty line.
    std::size_t headersEnd = std::string_view::npos;  // Offset just past the empty line.
    std::size_t cursor = lineEnd + 1;
    std::vector<std::string_view> headerLines;
    while (true) {
        const auto next = input.find('\n', cursor);
        if (next == std::string_view::npos) {
            // The unfinished section is measured too, so a header line that never ends is refused
            // once it passes the limit.
            if (input.size() - lineEnd - 1 > limits.headerSection) {
                return refuse(431, "header too large");
            }
            break;
        }
        const std::string_view headerLine = withoutLineEnd(input.substr(cursor, next - cursor));
        cursor = next + 1;
        // Counts line ends as well. For "GET / HTTP/1.1", CRLF, "A: b", CRLF, lineEnd is 15 and
        // cursor is now 22, which makes 6 bytes.
        if (cursor - lineEnd - 1 > limits.headerSection) {
            return refuse(431, "header too large");
        }
        if (headerLine.empty()) {
            headersEnd = cursor;
            break;
        }
        // Checked after the empty line, so a header with exactly headerCount fields can still end.
        if (headerLines.size() == limits.headerCount) {
            return refuse(431, "too many header fields");
        }
        headerLines.push_back(headerLine);
    }

    // The request line can be judged before the header has all come.
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    // Equal positions mean a single space and so a missing part. With more than two spaces the
    // extra ones land in the target, which isTarget refuses.
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) {
        return refuse(400, "malformed request line");
    }
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    if (!isToken(method) || !isTarget(target)) {
        return refuse(400, "malformed request line");
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        return version.starts_with("HTTP/") ? refuse(505, "only HTTP/1.0 and HTTP/1.1")
                                            : refuse(400, "malformed request line");
    }
    if (headersEnd == std::string_view::npos) {
        return {};
    }

    Result result;
    auto& request = result.request;
    request.method = std::string(method);
    request.target = std::string(target);
    for (const auto headerLine : headerLines) {
        const auto colon = headerLine.find(':');
        // A space before the colon fails here as well, since it is no token character, and so does
        // an empty name.
        if (colon == std::string_view::npos || !isToken(headerLine.substr(0, colon))) {
            // Folded lines start with white space and are refused too, as the standard asks.
            return refuse(400, "malformed header field");
        }
        const std::string_view value = trim(headerLine.substr(colon + 1));
        for (char c : value) {
            // The cast lets bytes from 0x80 up pass; where char is signed they would be negative
            // and count as control characters.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) {
                return refuse(400, "malformed header field");
            }
        }
        // Names are stored in lower case, which the comparisons below rely on. A repeated field is
        // kept once for each time it came.
        request.headers.emplace_back(lower(headerLine.substr(0, colon)), std::string(value));
    }

    const auto connection = request.header("connection");
    // HTTP/1.1 keeps the connection unless told to close; HTTP/1.0 closes it unless asked to keep
    // it.
    if (version == "HTTP/1.1") {
        request.keepAlive = hasToken(connection, "close") ? KeepAlive::No : KeepAlive::Yes;
    } else {
        request.keepAlive = hasToken(connection, "keep-alive") ? KeepAlive::Yes : KeepAlive::No;
    }

    std::size_t bodyLength = 0;
    int lengthHeaders = 0;
    for (const auto& [name, value] : request.headers) {
        // The end of the body is found by content length alone, so a body framed in another way
        // can't be told from the next request.
        if (name == "transfer-encoding") {
            return refuse(501, "transfer encodings are not supported");
        }
        if (name == "content-length") {
            ++lengthHeaders;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bodyLength);
            // The number must fill the whole value: "5, 5" stops at the comma, a sign is not read
            // at all, and a number too big for size_t sets error.
            if (value.empty() || error != std::errc{} || end != value.data() + value.size()) {
                return refuse(400, "malformed content length");
            }
        }
    }
    if (lengthHeaders > 1) {
        return refuse(400, "more than one content length");
    }
    // Judged before waiting for the body, so a client that announces too much is refused as soon
    // as its header is complete.
    if (bodyLength > limits.body) {
        return refuse(413, "request body too large");
    }
    // headersEnd lies within input, so the subtraction can't wrap.
    if (input.size() - headersEnd < bodyLength) {
        return {};
    }
    result.outcome = Outcome::Complete;
    // With a CRLF skipped in front (2), a header section ending at 37 and a body of 5, consumed is
    // 44; what follows belongs to the next request.
    result.consumed = start + headersEnd + bodyLength;
    return result;
}

}  // namespace talvani::server
