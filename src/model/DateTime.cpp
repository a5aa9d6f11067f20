#include "model/DateTime.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace karvelo {

namespace {

constexpr long long kSecondsPerDay = 86400;

// Seconds east of UTC at the given moment.
long OffsetAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

bool ShowsAs(std::time_t t, long long local) {
    return static_cast<long long>(t) + OffsetAt(t) == local;
}

// The offsets a day before and a day after a local time: a zone changes
// its offset at most once within a day on either side of any moment, so
// these are the only offsets that local time can be read with.
struct Offsets {
    long before;
    long after;
};

Offsets OffsetsAround(long long local) {
    return {OffsetAt(static_cast<std::time_t>(local - kSecondsPerDay)),
            OffsetAt(static_cast<std::time_t>(local + kSecondsPerDay))};
}

// The moments that show a local time (in seconds): none inside a gap, two
// inside a repeated stretch, earlier first.
struct Occurrences {
    std::time_t first = 0;
    std::time_t second = 0;
    int count = 0;
};

Occurrences OccurrencesOf(long long local, Offsets offsets) {
    Occurrences found;
    for (const long offset : {offsets.before, offsets.after}) {
        const auto t = static_cast<std::time_t>(local - offset);
        if (!ShowsAs(t, local) || (found.count == 1 && found.first == t))
            continue;
        (found.count == 0 ? found.first : found.second) = t;
        ++found.count;
    }
    if (found.count == 2 && found.second < found.first)
        std::swap(found.first, found.second);
    return found;
}

// The first moment after the gap that holds a local time the clocks skip:
// the moment the offset changes, which lies between the readings of that
// local time with the offsets on either side of the gap.
std::time_t EndOfGap(long long local, Offsets offsets) {
    auto lo = static_cast<std::time_t>(local - offsets.after);
    auto hi = static_cast<std::time_t>(local - offsets.before);
    if (hi < lo)
        std::swap(lo, hi);
    const long startOffset = OffsetAt(lo);
    while (lo + 1 < hi) {
        const std::time_t mid = lo + (hi - lo) / 2;
        (OffsetAt(mid) == startOffset ? lo : hi) = mid;
    }
    return hi;
}

} // namespace

TDateTime Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const double seconds = duration<double>(now.time_since_epoch()).count();
    const std::time_t t = system_clock::to_time_t(now);
    return (seconds + static_cast<double>(OffsetAt(t))) / kSecondsPerDay + kUnixEpochDays;
}

TDateTime FromTimeT(std::time_t t) {
    return static_cast<double>(t + OffsetAt(t)) / kSecondsPerDay + kUnixEpochDays;
}

std::time_t ToTimeT(TDateTime d) {
    return static_cast<std::time_t>(std::llround(InstantOf(d)));
}

double InstantOf(TDateTime local, double earlier) {
    if (!IsUsableDate(local))
        return (local - kUnixEpochDays) * kSecondsPerDay;
    // To the millisecond, so that a whole second written as a day fraction
    // stays that second.
    const double seconds = std::round((local - kUnixEpochDays) * kSecondsPerDay * 1000) / 1000;
    const double whole = std::floor(seconds);
    const auto localSeconds = static_cast<long long>(whole);
    const Offsets offsets = OffsetsAround(localSeconds);
    const Occurrences found = OccurrencesOf(localSeconds, offsets);
    if (found.count == 0)
        return static_cast<double>(EndOfGap(localSeconds, offsets));
    const bool second = found.count == 2 && earlier > static_cast<double>(found.first) &&
                        earlier <= static_cast<double>(found.second);
    return static_cast<double>(second ? found.second : found.first) + (seconds - whole);
}

bool IsUsableDate(TDateTime d) {
    return d >= kFirstDate && d < kEndOfDates;
}

} // namespace karvelo
