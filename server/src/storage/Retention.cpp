#include "storage/Retention.h"

#include <chrono>

namespace talvani::server {

Retention Retention::months(int count) { return Retention(Unit::Months, count); }

Retention Retention::days(int count) { return Retention(Unit::Days, count); }

std::int64_t Retention::cutoffMs(std::int64_t nowMs) const {
    using namespace std::chrono;
    const sys_time<milliseconds> now{milliseconds{nowMs}};
    if (unit_ == Unit::Days) {
        return (now - std::chrono::days{count_}).time_since_epoch().count();
    }
    // Calendar months: the same day and time of day, `count_` months back; a day that
    // month lacks (31 March back to February) falls on its last day.
    const auto day = floor<std::chrono::days>(now);
    const auto timeOfDay = now - day;
    year_month_day date{day};
    date = date - std::chrono::months{count_};
    if (!date.ok()) {
        date = date.year() / date.month() / last;
    }
    return (sys_days{date} + timeOfDay).time_since_epoch().count();
}

std::string Retention::describe() const {
    const std::string unit = unit_ == Unit::Days ? "day" : "month";
    return std::to_string(count_) + " " + unit + (count_ == 1 ? "" : "s");
}

}  // namespace talvani::server
