#include "model/DateTime.h"

#include <chrono>
#include <cmath>

namespace karvelo {

namespace {
// Seconds east of UTC at the given moment.
long LocalOffset(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}
} // namespace

TDateTime Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const double seconds = duration<double>(now.time_since_epoch()).count();
    const std::time_t t = system_clock::to_time_t(now);
    return (seconds + static_cast<double>(LocalOffset(t))) / 86400.0 + kUnixEpochDays;
}

TDateTime FromTimeT(std::time_t t) {
    return static_cast<double>(t + LocalOffset(t)) / 86400.0 + kUnixEpochDays;
}

std::time_t ToTimeT(TDateTime d) {
    const auto local = static_cast<std::time_t>(std::llround((d - kUnixEpochDays) * 86400.0));
    return local - LocalOffset(local);
}

} // namespace karvelo
