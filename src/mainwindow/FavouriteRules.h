#pragma once

#include "store/TaskStore.h"

namespace karvelo {

// Whether two favourites do the same work: the same address and type (MP3
// searches aside), or MP3 searches for the same author, song and album.
// The new-favourite command compares exactly, adding to favourites
// without regard to case.
bool SameFavouriteWork(const TOptions& a, const TOptions& b, bool ignoreCase);

// The first of the group's first `count` tasks that does the same work as
// task; -1 when none does.
int FindSameFavouriteWork(const TaskList& group, size_t count, const TOptions& task,
                          bool ignoreCase);

} // namespace karvelo
