#pragma once

#include <optional>
#include <string_view>

#include "geo/IpAddress.h"

namespace talvani::server {

// A single address or a CIDR block ("10.0.0.0/8", "fd00::/8"), as given for a trusted proxy.
class AddressRange {
public:
    static std::optional<AddressRange> parse(std::string_view text);

    bool contains(const IpAddress& address) const;

private:
    IpAddress base_;
    // Counted over the 128-bit form, so an IPv4 "/8" is stored as 104.
    int prefixBits_ = 128;
};

}  // namespace talvani::server
