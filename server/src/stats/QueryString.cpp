/*
 * Cuts the query out of a request target and turns it into decoded key and value pairs. The text
 * is split at '&' and '=' before anything is decoded, so an escaped %26 or %3D stays inside its
 * key or value. One malformed escape refuses the whole query.
 */
#include "stats/QueryString.h"

namespace talvani::server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string_view QueryString::ofTarget(std::string_view target) {
    const auto mark = target.find('?');
    if (mark == std::string_view::npos) {
        return {};
    }
    auto query = target.substr(mark + 1);
    // Without a '#', find gives npos and substr keeps the rest; "/p?a=1#top" gives "a=1".
    return query.substr(0, query.find('#'));
}

std::optional<std::string> QueryString::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
            continue;
        }
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" stops here because 0 + 2 >= 2, while "%41"
        // passes.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<QueryString::Pairs> QueryString::parse(std::string_view query) {
    Pairs pairs;
    if (query.empty()) {
        return pairs;
    }
    while (true) {
        const auto amp = query.find('&');
        const auto pair = query.substr(0, amp);
        // Only the first '=' splits, so "a=b=c" is key "a" with value "b=c".
        const auto equals = pair.find('=');
        auto key = decode(pair.substr(0, equals));
        auto value =
            equals == std::string_view::npos ? std::optional<std::string>("") : decode(pair.substr(equals + 1));
        if (!key || !value) {
            return std::nullopt;
        }
        pairs.emplace(std::move(*key), std::move(*value));
        if (amp == std::string_view::npos) {
            return pairs;
        }
        query.remove_prefix(amp + 1);
    }
}

}  // namespace talvani::server
