#pragma once

#include <string>
#include <sys/stat.h>

namespace karvelo {

// The names of the objects that other processes of the machine can reach:
// the browser filter's shared blocks and the programs' single-instance
// sockets. Each belongs to one user: two users' programs never meet, and
// another user cannot stand in for them. The browser host uses the same
// names.

// The blocks of the browser filter, by the names the filter knows them.
inline constexpr const char* kToKarveloBlock = "To Karvelo stream";
inline constexpr const char* kFromKarveloBlock = "From Karvelo stream";

// The shared memory name of a block for the current user: the block's name
// followed by the user id ("To Karvelo stream.uid1000").
std::string UserBlockName(const std::string& block);

// True when the file belongs to the current user and nobody else may write
// to it.
bool OwnedPrivately(const struct stat& info);

// A folder only the current user can use: $XDG_RUNTIME_DIR when it is the
// user's own and closed to others, else "karvelo-UID" in the temporary
// folder (made with mode 0700), else "karvelo" in the user's cache folder.
// Empty when none of them can be trusted.
std::string UserRuntimeFolder();

// The single-instance socket of a program for the current user, in the
// user's runtime folder; empty without one.
std::string InstanceSocketPath(const std::string& program);

} // namespace karvelo
