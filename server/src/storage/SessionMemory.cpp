/*
 * Packs each session's tally key into 64 bits and remembers, day by day, which keys were counted.
 * A caller builds a key with keyOf() and passes it to add(), which reports whether it is new. Keys
 * sit in one open-addressed table per day, while the name numbers and the total key count are
 * shared by all days. Once a limit is passed everything is dropped, and keyOf() and add() refuse
 * from then on.
 */
#include "storage/SessionMemory.h"

#include <algorithm>
#include <bit>

namespace talvani::server {

namespace {
// Name numbers run from 0 to 65535 and so fill exactly the 16 bits a key has for them.
constexpr std::uint32_t kMaxNames = 1u << 16;
}

std::optional<SessionMemory::Key> SessionMemory::keyOf(unsigned kind, std::int64_t session, const std::string& name,
                                                       std::int64_t page) {
    if (gaveUp_) {
        return std::nullopt;
    }
    auto found = names_.find(name);
    if (found == names_.end()) {
        if (names_.size() >= kMaxNames) {
            giveUp();
            return std::nullopt;
        }
        // Numbers are handed out in order of first use and outlive forgotten days, since keys of
        // other days still contain them.
        found = names_.emplace(name, static_cast<std::uint32_t>(names_.size())).first;
    }
    if (kind >= 8 || page < 0 || page >= 4096 || session < 0 || session > UINT32_MAX) {
        giveUp();
        return std::nullopt;
    }
    // Session in bits 32 to 63, name in 16 to 31, page in 4 to 15, kind below. Session 1, name 2,
    // page 3, kind 1 gives 0x0000000100020031. The range checks above keep the fields from
    // overlapping.
    return static_cast<Key>(session) << 32 | static_cast<Key>(found->second) << 16 | static_cast<Key>(page) << 4 | kind;
}

std::size_t SessionMemory::KeySet::slotOf(Key stored) const {
    // Fibonacci hashing: the top bits of the product depend on every bit of the key.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = static_cast<std::size_t>((stored * 0x9E3779B97F4A7C15ull) >> shift_);
    // Ends at the key or at the first free slot; insert() keeps at least half the slots free, so
    // there is one.
    while (slots_[slot] != 0 && slots_[slot] != stored) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

// Stored keys are one higher so that 0 can mean free. The sum cannot wrap to 0, because a kind
// below 8 leaves bit 3 clear.
bool SessionMemory::KeySet::contains(Key key) const { return !slots_.empty() && slots_[slotOf(key + 1)] != 0; }

bool SessionMemory::KeySet::insert(Key key) {
    // With 64 slots the 32nd key still fits and the 33rd doubles the table.
    if ((size_ + 1) * 2 > slots_.size()) {
        grow();
    }
    const std::size_t slot = slotOf(key + 1);
    if (slots_[slot] != 0) {
        return false;
    }
    slots_[slot] = key + 1;
    ++size_;
    return true;
}

void SessionMemory::KeySet::grow() {
    std::vector<Key> old(slots_.empty() ? 64 : slots_.size() * 2, 0);
    old.swap(slots_);
    // The size is a power of two: 64 slots give a shift of 58, leaving the top 6 bits as a slot
    // from 0 to 63.
    shift_ = 64 - std::countr_zero(slots_.size());
    for (const Key stored : old) {
        if (stored != 0) {
            slots_[slotOf(stored)] = stored;
        }
    }
}

bool SessionMemory::contains(std::int64_t day, Key key) const {
    const auto found = days_.find(day);
    return found != days_.end() && found->second.contains(key);
}

SessionMemory::Added SessionMemory::add(std::int64_t day, Key key) {
    if (gaveUp_) {
        return Added::Full;
    }
    auto& keys = days_[day];
    // Checked before the bound, so a key already held never makes a full memory give up.
    if (keys.contains(key)) {
        return Added::Known;
    }
    if (size_ >= maxKeys_) {
        giveUp();
        return Added::Full;
    }
    keys.insert(key);
    ++size_;
    return Added::New;
}

void SessionMemory::forgetDay(std::int64_t day) {
    if (const auto found = days_.find(day); found != days_.end()) {
        size_ -= found->second.size();
        days_.erase(found);
    }
}

void SessionMemory::forgetBefore(std::int64_t oldestKept, const std::vector<std::int64_t>& alsoKept) {
    // Days are sorted, so the walk can stop at the first one not older than `oldestKept`.
    for (auto it = days_.begin(); it != days_.end() && it->first < oldestKept;) {
        if (std::find(alsoKept.begin(), alsoKept.end(), it->first) != alsoKept.end()) {
            ++it;
            continue;
        }
        size_ -= it->second.size();
        it = days_.erase(it);
    }
}

void SessionMemory::giveUp() {
    gaveUp_ = true;
    days_.clear();
    names_.clear();
    size_ = 0;
}

}  // namespace talvani::server
