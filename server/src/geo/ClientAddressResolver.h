#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geo/AddressRange.h"
#include "geo/IpAddress.h"

namespace talvani::server {

// Finds the address of the device that asked. X-Forwarded-For is anyone's to write, so it is
// only read when the connection itself comes from one of our own proxies, and then from the
// right: each proxy appends the address it saw, and the first one we did not add is the client.
class ClientAddressResolver {
public:
    explicit ClientAddressResolver(std::vector<AddressRange> trustedProxies);

    // `forwardedFor` holds every X-Forwarded-For header in arrival order. No value means the
    // client cannot be placed, for instance when a proxy forwarded an unreadable entry.
    std::optional<IpAddress> resolve(std::string_view peer, const std::vector<std::string>& forwardedFor) const;

private:
    bool isTrusted(const IpAddress& address) const;

    std::vector<AddressRange> trustedProxies_;
};

}  // namespace talvani::server
