#pragma once

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace karvelo::test {

// Local time follows the named zone (as TZ names it) while the object
// lives; the zone before comes back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* before = std::getenv("TZ"))
            before_ = before;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (before_)
            ::setenv("TZ", before_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> before_;
};

// Seconds since 1970-01-01 of a date and time read without any zone.
inline long long PlainSeconds(int year, unsigned month, unsigned day, int hour, int minute,
                              int second = 0) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    return date.time_since_epoch().count() * 86400LL + hour * 3600 + minute * 60 + second;
}

// The TDateTime of a wall-clock date and time, whatever the zone.
inline double WallClock(int year, unsigned month, unsigned day, int hour, int minute,
                        int second = 0) {
    return static_cast<double>(PlainSeconds(year, month, day, hour, minute, second)) / 86400.0 +
           25569.0;
}

} // namespace karvelo::test
