#pragma once

#include "model/Options.h"

#include <optional>
#include <string>
#include <vector>

namespace karvelo {

class TaskDispatcher;

// Where automatic dialing stands: the rounds made through the list of
// dial-up entries and the index of the entry to try next.
struct DialCounters {
    int rounds = 0;
    int index = 0;
};

// The rounds through the dial-up entries the settings ask for, kept in the
// options dialog's limit (at most 100, never negative) whatever the
// settings file held.
int DialRoundsWanted(const TOptions& settings);

// The entry that the next automatic dial tries: the next enabled entry of
// connections (an entry is enabled when it begins with "Y"; the name is the
// rest), counting one round for the attempt and one each time the end of
// the list is passed. Nothing when the rounds exceed repeatDialing.
std::optional<std::string> NextDialEntry(const std::vector<std::string>& connections,
                                         int repeatDialing, DialCounters& counters);

// Whether the dial timer should run: there is work, the machine is offline,
// dialing is wanted and the rounds are not used up.
bool DialingWanted(const TaskDispatcher& dispatcher, const TOptions& settings, bool online,
                   int rounds);

} // namespace karvelo
