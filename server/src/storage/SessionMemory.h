#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace talvani::server {

// Every session key the tallies have counted on the days it holds, for a writer that is the
// only one on its database: then the memory is the whole truth, and counting a session asks
// the database nothing and writes it no "seen" row. A day it does not hold is read once from
// the stored rows. When a value does not fit or the keys grow past a bound it gives up for
// good, and the writer goes back to the database's "seen" table.
class SessionMemory {
public:
    using Key = std::uint64_t;

    // The key of one tally's session: `kind` below 8, `page` below 4096. Empty when it cannot
    // be packed; the memory has then given up.
    std::optional<Key> keyOf(unsigned kind, std::int64_t session, const std::string& name, std::int64_t page);

    bool holdsDay(std::int64_t day) const { return days_.contains(day); }
    // The day's keys are all being added now, read from its stored rows.
    void startDay(std::int64_t day) { days_[day]; }
    bool contains(std::int64_t day, Key key) const;
    // Full, and the memory gives up, when it would grow past its bound.
    enum class Added { New, Known, Full };
    Added add(std::int64_t day, Key key);
    void forgetDay(std::int64_t day);
    // Forgets the days before `oldestKept`, apart from those named.
    void forgetBefore(std::int64_t oldestKept, const std::vector<std::int64_t>& alsoKept);

    void giveUp();
    bool gaveUp() const { return gaveUp_; }

    // 16 to 32 bytes a key: 64 MB at most. Giving up stops the writer for seconds while the
    // database learns every session of the day, so the bound holds a day of brand-new
    // sessions at full speed for longer than a load test lasts.
    static constexpr std::size_t kDefaultMaxKeys = 2'000'000;

    explicit SessionMemory(std::size_t maxKeys = kDefaultMaxKeys) : maxKeys_(maxKeys) {}

private:
    // Open addressing: one cache miss a lookup, where a node set has two.
    class KeySet {
    public:
        bool contains(Key key) const;
        bool insert(Key key);
        std::size_t size() const { return size_; }

    private:
        std::size_t slotOf(Key stored) const;
        void grow();

        std::vector<Key> slots_;  // Key + 1; 0 marks a free slot.
        int shift_ = 64;
        std::size_t size_ = 0;
    };

    std::size_t maxKeys_;
    std::map<std::int64_t, KeySet> days_;
    std::unordered_map<std::string, std::uint32_t> names_;
    std::size_t size_ = 0;
    bool gaveUp_ = false;
};

}  // namespace talvani::server
