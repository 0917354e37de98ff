/*
 * Works out the client's address from the connection's peer and the X-Forwarded-For headers.
 * splitEntries() makes one list of the headers, parseEntry() strips brackets and ports, and
 * resolve() walks the list from its end until it meets an address that is not a trusted proxy.
 */
#include "geo/ClientAddressResolver.h"

namespace talvani::server {

namespace {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Proxies write "1.2.3.4", "1.2.3.4:5678", "2001:db8::1" or "[2001:db8::1]:5678".
std::optional<IpAddress> parseEntry(std::string_view entry) {
    if (entry.starts_with('[')) {
        const auto close = entry.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // What follows the bracket, such as a port, is not looked at.
        return IpAddress::parse(entry.substr(1, close - 1));
    }
    // Exactly one colon means IPv4 with a port; a bare IPv6 address has at least two.
    const auto colon = entry.find(':');
    if (colon != std::string_view::npos && entry.find(':', colon + 1) == std::string_view::npos) {
        return IpAddress::parse(entry.substr(0, colon));
    }
    return IpAddress::parse(entry);
}

// Empty entries are kept, so "a,,b" gives three and the gap reaches parseEntry(). The views point
// into the headers, which must outlive them.
std::vector<std::string_view> splitEntries(const std::vector<std::string>& headers) {
    std::vector<std::string_view> entries;
    for (const auto& header : headers) {
        std::string_view rest = header;
        while (true) {
            const auto comma = rest.find(',');
            entries.push_back(trim(rest.substr(0, comma)));
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    return entries;
}

}  // namespace

ClientAddressResolver::ClientAddressResolver(std::vector<AddressRange> trustedProxies)
    : trustedProxies_(std::move(trustedProxies)) {}

std::optional<IpAddress> ClientAddressResolver::resolve(std::string_view peer,
                                                        const std::vector<std::string>& forwardedFor) const {
    const auto peerAddress = IpAddress::parse(peer);
    if (!peerAddress || forwardedFor.empty() || !isTrusted(*peerAddress)) {
        return peerAddress;
    }
    const auto entries = splitEntries(forwardedFor);
    std::optional<IpAddress> nearest = peerAddress;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const auto entry = parseEntry(*it);
        if (!entry) {
            // Skipping the entry would move on to older ones that no trusted proxy vouches for.
            return std::nullopt;
        }
        if (!isTrusted(*entry)) {
            return entry;
        }
        nearest = entry;
    }
    // Every hop was one of ours: the request started inside our own network.
    return nearest;
}

// With no ranges nothing is trusted, and resolve() answers with the peer.
bool ClientAddressResolver::isTrusted(const IpAddress& address) const {
    for (const auto& range : trustedProxies_) {
        if (range.contains(address)) {
            return true;
        }
    }
    return false;
}

}  // namespace talvani::server
