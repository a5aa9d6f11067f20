#pragma once

#include <string>
#include <vector>

namespace karvelo {

// Joins the parameters as the viewer reads its command line: each followed
// by one blank, the whole trimmed, then one leading and one trailing double
// quote removed.
std::string JoinParameters(const std::vector<std::string>& parameters);

// The parameters as one message for the running viewer, and back.
std::string EncodeParameters(const std::vector<std::string>& parameters);
std::vector<std::string> DecodeParameters(const std::string& message);

} // namespace karvelo
