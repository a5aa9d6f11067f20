#pragma once

#include "tools/ZipFormat.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace karvelo {

// Told of every candidate member in file order: its name (empty when the
// name was unusable) and whether it was accepted.
using CandidateHandler = std::function<void(const std::string& fileName, bool accepted)>;

// Longest member name the scan believes in.
inline constexpr uint16_t kMaxMemberNameLength = 80;

// Scans a damaged archive for local file headers, without looking at its
// central directory, and returns the members that pass the plausibility
// rules, in file order. A member is also refused when the rebuilt archive,
// laid out from the members accepted before it, could not point past it
// with its 32-bit offsets.
std::vector<TFileInfo> ScanArchive(std::span<const uint8_t> file,
                                   const CandidateHandler& onCandidate);

} // namespace karvelo
