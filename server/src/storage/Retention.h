#pragma once

#include <cstdint>
#include <string>

namespace talvani::server {

// How long a row is kept: a number of days, or by default 13 calendar months.
class Retention {
public:
    static Retention months(int count);
    static Retention days(int count);

    // Rows that arrived before this instant are due for deletion.
    std::int64_t cutoffMs(std::int64_t nowMs) const;
    // "13 months" or "30 days", for the privacy page.
    std::string describe() const;

private:
    enum class Unit { Days, Months };
    Retention(Unit unit, int count) : unit_(unit), count_(count) {}

    Unit unit_;
    int count_;
};

}  // namespace talvani::server
