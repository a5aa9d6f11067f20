/*
 * Decides whether two favourites do the same work, and finds such a duplicate among the first
 * tasks of a group. Case can be ignored or not.
 */
#include "mainwindow/FavouriteRules.h"

#include "model/Text.h"

#include <algorithm>

namespace karvelo {

bool SameFavouriteWork(const TOptions& a, const TOptions& b, bool ignoreCase) {
    const auto same = [ignoreCase](const std::string& x, const std::string& y) {
        return ignoreCase ? LowerCase(x) == LowerCase(y) : x == y;
    };
    if (a.TaskType() != b.TaskType())
        return false;
    // MP3 searches compare their three search fields and ignore the address; every other type
    // compares only the address.
    if (a.TaskType() == TTaskType::tskMP3Search)
        return same(a.Author(), b.Author()) && same(a.Song(), b.Song()) &&
               same(a.Album(), b.Album());
    return same(a.WebAddress(), b.WebAddress());
}

int FindSameFavouriteWork(const TaskList& group, size_t count, const TOptions& task,
                          bool ignoreCase) {
    // count is capped at the group's size: count 5 on a group of 3 checks all 3.
    const auto end = group.begin() + static_cast<std::ptrdiff_t>(std::min(count, group.size()));
    const auto found = std::find_if(group.begin(), end, [&](const auto& candidate) {
        return SameFavouriteWork(*candidate, task, ignoreCase);
    });
    return found == end ? -1 : static_cast<int>(found - group.begin());
}

} // namespace karvelo
