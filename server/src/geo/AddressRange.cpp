/*
 * Parses an address or CIDR block and tells whether an address lies in it. Both are compared in
 * the 128-bit form, so one loop serves IPv4 and IPv6.
 */
#include "geo/AddressRange.h"

#include <charconv>

namespace talvani::server {

std::optional<AddressRange> AddressRange::parse(std::string_view text) {
    const auto slash = text.find('/');
    const auto base = IpAddress::parse(text.substr(0, slash));
    if (!base) {
        return std::nullopt;
    }
    AddressRange range;
    range.base_ = *base;
    if (slash == std::string_view::npos) {
        return range;
    }
    const auto digits = text.substr(slash + 1);
    int bits = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
    const int limit = base->isV4() ? 32 : 128;
    // The number must use up the whole text, so "8x" and a bare slash are refused.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || bits < 0 || bits > limit) {
        return std::nullopt;
    }
    range.prefixBits_ = base->isV4() ? bits + 96 : bits;
    return range;
}

bool AddressRange::contains(const IpAddress& address) const {
    const auto& a = address.bytes();
    const auto& b = base_.bytes();
    int remaining = prefixBits_;
    for (std::size_t i = 0; i < a.size() && remaining > 0; ++i, remaining -= 8) {
        const int bits = remaining >= 8 ? 8 : remaining;
        // An IPv4 /20 is stored as 116: fourteen whole bytes, then four bits with the mask 0xf0.
        const auto mask = static_cast<std::uint8_t>(0xff << (8 - bits));
        if ((a[i] & mask) != (b[i] & mask)) {
            return false;
        }
    }
    return true;
}

}  // namespace talvani::server
