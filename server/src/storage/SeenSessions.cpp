#include "storage/SeenSessions.h"

namespace talvani::server {

bool SeenSessions::contains(std::int64_t day, const std::string& key) const {
    const auto found = days_.find(day);
    return found != days_.end() && found->second.contains(key);
}

void SeenSessions::add(std::int64_t day, std::string key) {
    // Forgetting is always safe: a forgotten key is only asked of the database again.
    if (size_ >= kMaxKeys) {
        days_.clear();
        size_ = 0;
    }
    if (days_.empty() || day >= days_.begin()->first) {
        if (days_[day].insert(std::move(key)).second) {
            ++size_;
        }
    }
    while (days_.size() > 2) {
        size_ -= days_.begin()->second.size();
        days_.erase(days_.begin());
    }
}

}  // namespace talvani::server
