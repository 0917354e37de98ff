#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvani::server::test {

// Writes a small MaxMind DB file (IPv6 tree, 24-bit records) of country answers, so the
// tests make their own country data instead of depending on a downloaded one.
class MmdbWriter {
public:
    struct Network {
        std::string address;  // "8.8.8.0" or "2a00:1450::"
        int prefix = 0;       // Of the address as written: 24 for an IPv4 /24.
        std::string country;  // ISO code, upper case; "" for none.
        std::string registeredCountry;
    };

    explicit MmdbWriter(std::string databaseType, std::uint64_t buildEpoch);
    void add(const Network& network);
    void write(const std::filesystem::path& file) const;

private:
    struct Node {
        std::array<std::int64_t, 2> child{-1, -1};  // Node index, or -2 - data offset.
    };
    std::string databaseType_;
    std::uint64_t buildEpoch_;
    std::vector<Node> nodes_{Node{}};
    std::string data_;
};

}  // namespace talvani::server::test
