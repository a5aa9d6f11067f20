#pragma once

#include <string>

namespace karvelo {

class Prompter;
struct WindowContext;

// The file in Lumetrix, which lies beside this program and only shows it
// (the path is one argument of its own: no shell reads it); a missing file
// or a viewer that cannot start is reported.
void ViewFile(const WindowContext& context, Prompter& prompter, const std::string& path);

} // namespace karvelo
