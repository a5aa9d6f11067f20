/*
 * Steps automatic dialing through the dial-up entries, with the position and round count kept in a
 * caller-owned DialCounters between calls. NextDialEntry counts the attempt as a round, skips
 * disabled entries and counts another round at each wrap to the start. DialingWanted compares
 * those rounds with the clamped setting.
 */
#include "core/DialCycle.h"

#include "core/TaskDispatcher.h"

#include <algorithm>

namespace karvelo {
namespace {

bool Enabled(const std::vector<std::string>& connections, int index) {
    // An index past the end counts as disabled.
    return index < static_cast<int>(connections.size()) && !connections[index].empty() &&
           connections[index][0] == 'Y';
}

void Advance(const std::vector<std::string>& connections, DialCounters& counters) {
    if (++counters.index >= static_cast<int>(connections.size())) {
        counters.index = 0;
        ++counters.rounds;
    }
}

} // namespace

int DialRoundsWanted(const TOptions& settings) {
    // 250 becomes 100, and -3 becomes 0.
    return std::clamp(settings.RepeatDialing(), 0, 100);
}

std::optional<std::string> NextDialEntry(const std::vector<std::string>& connections,
                                         int repeatDialing, DialCounters& counters) {
    // The attempt is counted first, so with repeatDialing 0 the first call gives nothing (rounds
    // becomes 1).
    ++counters.rounds;
    if (counters.index < 0 || counters.index >= static_cast<int>(connections.size()))
        counters.index = 0;
    // Each wrap adds a round, so a list with no enabled entry, or an empty one, ends once the
    // rounds pass repeatDialing.
    while (!Enabled(connections, counters.index) && counters.rounds <= repeatDialing)
        Advance(connections, counters);
    if (counters.rounds > repeatDialing)
        return std::nullopt;
    // Drops the leading "Y".
    const std::string name = connections[counters.index].substr(1);
    // The next call starts after the entry just returned.
    Advance(connections, counters);
    return name;
}

bool DialingWanted(const TaskDispatcher& dispatcher, const TOptions& settings, bool online,
                   int rounds) {
    return dispatcher.TasksActive() && !online && settings.UseConnection() &&
           rounds <= DialRoundsWanted(settings);
}

} // namespace karvelo
