/*
 * Builds a MaxMind DB file in memory: a binary tree over address bits, then the encoded records,
 * then a metadata map. Each added network appends a record to the data section and grows a path of
 * nodes, one per prefix bit, that ends in a reference to the record. References stay symbolic
 * until writing, because their final value depends on the node count.
 */
#include "support/MmdbWriter.h"

#include <arpa/inet.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace talvani::server::test {

namespace {

// The data section's encoding: a control byte of type (top three bits) and size.
std::string control(int type, std::size_t size) {
    // Sizes must stay below 29: the format reads larger five-bit values as a longer length, which
    // is not written here. A two-letter text gives (2 << 5) | 2 = 0x42; an array of one, type 11,
    // gives 0x01 0x04.
    std::string out;
    if (type <= 7) {
        out.push_back(static_cast<char>((type << 5) | static_cast<int>(size)));
    } else {
        out.push_back(static_cast<char>(size));
        out.push_back(static_cast<char>(type - 7));
    }
    return out;
}

std::string text(const std::string& value) { return control(2, value.size()) + value; }

std::string unsignedNumber(int type, std::uint64_t value) {
    // Big-endian without leading zeros: 24 is the single byte 0x18, and 0 has no bytes after its
    // control byte.
    std::string bytes;
    while (value > 0) {
        bytes.insert(bytes.begin(), static_cast<char>(value & 0xff));
        value >>= 8;
    }
    return control(type, bytes.size()) + bytes;
}

// Values must arrive already encoded; only the keys are encoded here.
std::string map(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out = control(7, entries.size());
    for (const auto& [key, value] : entries) {
        out += text(key) + value;
    }
    return out;
}

std::array<std::uint8_t, 16> bitsOf(const std::string& address, int* prefix) {
    std::array<std::uint8_t, 16> bytes{};
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        // IPv4 lives under ::/96 in an IPv6 tree.
        std::memcpy(bytes.data() + 12, &v4, 4);
        *prefix += 96;
        return bytes;
    }
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) {
        throw std::runtime_error("not an address: " + address);
    }
    return bytes;
}

}  // namespace

MmdbWriter::MmdbWriter(std::string databaseType, std::uint64_t buildEpoch)
    : databaseType_(std::move(databaseType)), buildEpoch_(buildEpoch) {}

void MmdbWriter::add(const Network& network) {
    std::vector<std::pair<std::string, std::string>> record;
    if (!network.country.empty()) {
        record.emplace_back("country", map({{"iso_code", text(network.country)}}));
    }
    if (!network.registeredCountry.empty()) {
        record.emplace_back("registered_country", map({{"iso_code", text(network.registeredCountry)}}));
    }
    const std::int64_t offset = static_cast<std::int64_t>(data_.size());
    data_ += map(record);

    int prefix = network.prefix;
    const auto bits = bitsOf(network.address, &prefix);
    std::size_t node = 0;
    for (int i = 0; i < prefix; ++i) {
        const int bit = (bits[static_cast<std::size_t>(i / 8)] >> (7 - i % 8)) & 1;
        if (i == prefix - 1) {
            // The -2 keeps offset 0 apart from -1, the empty child.
            nodes_[node].child[static_cast<std::size_t>(bit)] = -2 - offset;
            return;
        }
        // A data reference is negative too, so a longer prefix added below a stored network
        // replaces that record with a fresh node.
        auto next = nodes_[node].child[static_cast<std::size_t>(bit)];
        if (next < 0) {
            next = static_cast<std::int64_t>(nodes_.size());
            nodes_[node].child[static_cast<std::size_t>(bit)] = next;
            nodes_.emplace_back();
        }
        node = static_cast<std::size_t>(next);
    }
}

void MmdbWriter::write(const std::filesystem::path& file) const {
    const auto count = static_cast<std::int64_t>(nodes_.size());
    std::string out;
    // With 3 nodes, child -7 (offset 5) becomes 3 + 16 + 5 = 24. Each value must fit in 24 bits.
    for (const auto& node : nodes_) {
        for (const auto child : node.child) {
            // A node index, "no data" (the node count), or a data offset past the separator.
            const std::int64_t value = child >= 0 ? child : child == -1 ? count : count + 16 + (-2 - child);
            out.push_back(static_cast<char>((value >> 16) & 0xff));
            out.push_back(static_cast<char>((value >> 8) & 0xff));
            out.push_back(static_cast<char>(value & 0xff));
        }
    }
    out += std::string(16, '\0');
    out += data_;
    out += "\xAB\xCD\xEFMaxMind.com";
    out += map({
        {"binary_format_major_version", unsignedNumber(5, 2)},
        {"binary_format_minor_version", unsignedNumber(5, 0)},
        {"build_epoch", unsignedNumber(9, buildEpoch_)},
        {"database_type", text(databaseType_)},
        {"description", map({{"en", text("Talvani test data")}})},
        {"ip_version", unsignedNumber(5, 6)},
        {"languages", control(11, 1) + text("en")},
        {"node_count", unsignedNumber(6, static_cast<std::uint64_t>(count))},
        {"record_size", unsignedNumber(5, 24)},
    });
    std::ofstream(file, std::ios::binary) << out;
}

}  // namespace talvani::server::test
