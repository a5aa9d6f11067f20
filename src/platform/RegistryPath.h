#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace karvelo {

inline constexpr std::array<const char*, 5> kRegistryRoots = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_CURRENT_CONFIG"};

// A registry name with its ASCII letters in lower case: names that differ
// only in case name the same key or value.
std::string FoldName(const std::string& name);

// The names of a key path, its root first under its own spelling; empty
// names are skipped. Empty when the path names no root or a name holds a
// control character.
std::optional<std::vector<std::string>> SplitRegistryPath(const std::string& path);

} // namespace karvelo
