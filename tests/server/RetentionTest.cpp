/*
 * Checks which moment a retention period reaches back to, by calendar months or whole days, and
 * how the period is worded. The helper turns UTC dates into milliseconds for input and expected
 * cutoff alike.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "storage/Retention.h"

namespace talvani::server::test {

namespace {

std::int64_t at(int y, unsigned m, unsigned d, int hour = 0) {
    using namespace std::chrono;
    // The qualified name is needed because the variable declared here is itself called day and
    // hides the one from the using directive.
    const sys_days day{year{y} / month{m} / std::chrono::day{d}};
    return duration_cast<milliseconds>((day + hours{hour}).time_since_epoch()).count();
}

}  // namespace

TEST(Retention, CutoffGoesBackCalendarMonthsOrDays) {
    struct Case {
        const char* name;
        Retention retention;
        std::int64_t now;
        std::int64_t cutoff;
    };
    const std::vector<Case> cases{
        {"13 months keeps the day and time", Retention::months(13), at(2026, 12, 22, 15), at(2025, 11, 22, 15)},
        {"a day the month lacks falls on its last day", Retention::months(13), at(2027, 3, 31, 8),
         at(2026, 2, 28, 8)},
        {"into a leap February", Retention::months(1), at(2028, 3, 30), at(2028, 2, 29)},
        {"days are whole days", Retention::days(30), at(2026, 3, 1, 12), at(2026, 1, 30, 12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.retention.cutoffMs(c.now), c.cutoff) << c.name;
    }
    EXPECT_EQ(Retention::months(13).describe(), "13 months");
    EXPECT_EQ(Retention::days(1).describe(), "1 day");
}

}  // namespace talvani::server::test
