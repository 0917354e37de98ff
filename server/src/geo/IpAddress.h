#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvani::server {

// An IPv4 or IPv6 address. IPv4 is kept in its IPv4-mapped IPv6 form, so that a dual-stack
// socket's "::ffff:1.2.3.4" and a plain "1.2.3.4" are the same address everywhere.
class IpAddress {
public:
    static std::optional<IpAddress> parse(std::string_view text);

    bool isV4() const;
    // The address as a host-order number; meaningful only for IPv4.
    std::uint32_t v4Number() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    std::string toString() const;

    bool operator==(const IpAddress&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace talvani::server
