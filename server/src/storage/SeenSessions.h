#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>

namespace talvani::server {

// What one writer knows to be counted already: keys of the "seen" table that are committed.
// A key found here needs no trip to the database; one not found is asked there, so servers
// sharing a database still count each session once. Only the two newest days are kept.
class SeenSessions {
public:
    bool contains(std::int64_t day, const std::string& key) const;
    void add(std::int64_t day, std::string key);

private:
    static constexpr std::size_t kMaxKeys = 2'000'000;
    std::map<std::int64_t, std::unordered_set<std::string>> days_;
    std::size_t size_ = 0;
};

}  // namespace talvani::server
