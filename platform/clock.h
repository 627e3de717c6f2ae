// SPDX-License-Identifier: Apache-2.0
// Local clock stand-in: converters read the envelope date and time through it
// so that tests can run a conversion at a fixed moment.
#pragma once

namespace platform {

struct LocalTime {
    int year = 1970;   // four digits
    int month = 1;     // 1-12
    int day = 1;       // 1-31
    int hour = 0;      // 0-23
    int minute = 0;    // 0-59
    int second = 0;    // 0-60
    int yday = 0;      // day of the year counted from 0 (1 January is 0)
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    LocalTime now() const override;
};

// Always the same moment; yday is derived from the date.
class FixedClock : public Clock {
public:
    FixedClock(int year, int month, int day, int hour, int minute, int second = 0);
    LocalTime now() const override { return time_; }

private:
    LocalTime time_;
};

}  // namespace platform
