#pragma once

#include "model/Options.h"

#include <optional>
#include <string>

namespace karvelo {

// What the alternate page's commands decide before they act, without the
// window: a refusal is the message box to show.
struct AltRefusal {
    std::string text;
    std::string title;
    bool operator==(const AltRefusal&) const = default;
};

// Pinging the alternates of a Running task: a transfer needs two entries
// (its own address and another), a search one; ICMP must be there; the task
// must be idle (neither running nor queued).
std::optional<AltRefusal> PingRefusal(const TOptions& task, bool icmpAvailable, bool busy);
// Checking them: a transfer started before needs two entries, a search
// one; the task must be idle.
std::optional<AltRefusal> CheckRefusal(const TOptions& task, bool busy);
// Searching for more alternates of a download: it needs search servers and
// room below its required results.
std::optional<AltRefusal> SearchMoreRefusal(const TOptions& task);
// Whether the task's last search lies less than a day back (and not ahead).
bool SearchedRecently(const TOptions& task, TDateTime now);

// The saved result page in which a search engine found the entry: the
// task's search folder, the engine's host and the result level ("007.htm").
// Nothing for an entry no engine found, and for an upload's entries.
std::optional<std::string> SearchPagePath(const TOptions& task, const TServerItem& entry);

// Run from an address: a Running download with at most one row selected
// goes on from the address itself; otherwise a new task is made from it.
enum class AltRunRoad { SameTask, NewTask };
AltRunRoad RunRoadOf(bool runningPage, const TOptions& task, size_t selectedRows);
// The question before a download goes on from an entry of known size.
enum class AltSizeQuestion { None, Empty, OtherSize };
AltSizeQuestion SizeQuestionOf(int64_t entrySize, int64_t taskSize);

} // namespace karvelo
