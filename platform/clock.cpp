// SPDX-License-Identifier: Apache-2.0
#include "platform/clock.h"

#include <ctime>

namespace platform {

// localtime_r fills the local tm, whereas localtime would return a shared buffer. Years count from
// 1900 and months from 0, hence the offsets; yday stays zero-based.
LocalTime SystemClock::now() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.yday = tm.tm_yday;
    return lt;
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second) {
    static const int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    time_.year = year;
    time_.month = month;
    time_.day = day;
    time_.hour = hour;
    time_.minute = minute;
    time_.second = second;
    // Zero-based like tm_yday, with the leap day added from March on: 1 March 2024 gives 59 + 0 +
    // 1 = 60.
    time_.yday = kDaysBefore[(month - 1) % 12] + (day - 1) + ((leap && month > 2) ? 1 : 0);
}

}  // namespace platform
