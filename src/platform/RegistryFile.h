#pragma once

#include "platform/RegistryKeys.h"

#include <string>
#include <string_view>

namespace karvelo {

// The text of a registry file: a first line "Karvelo registry 1", then each
// key as "[path]" followed by its values, one a line: "@=" for the default
// value, "\"name\"=" for a named one, then "\"text\"" (REG_SZ),
// "dword:0000002a" (REG_DWORD, eight hexadecimal digits) or "hex:01,00"
// (REG_BINARY). In names and texts a backslash, a double quote and any
// control byte are written as "\\", "\"" and "\xHH".
std::string FormatRegistry(const RegistryKeys& keys);

// Reads such a text into keys; false with error naming the line when it is
// no registry file (keys then hold what came before that line).
bool ParseRegistry(std::string_view text, RegistryKeys& keys, std::string& error);

} // namespace karvelo
