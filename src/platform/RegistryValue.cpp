/*
 * Reads a registry value as a number or as text, whichever of the three types it holds.
 */
#include "platform/RegistryValue.h"

#include <charconv>

namespace karvelo {

std::optional<uint32_t> RegValue::AsNumber() const {
    if (type == RegType::Dword)
        return number;
    // A leading digit is required, so "+5", " 5" and "-1" are refused. `from_chars` also rejects
    // values above 4294967295 and trailing characters such as "12ab".
    if (type != RegType::String || data.empty() || data[0] < '0' || data[0] > '9')
        return std::nullopt;
    uint32_t value = 0;
    const char* end = data.data() + data.size();
    const auto [stop, ec] = std::from_chars(data.data(), end, value);
    if (ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<std::string> RegValue::AsText() const {
    if (type == RegType::Dword)
        return std::to_string(number);
    if (type == RegType::String)
        return data;
    return std::nullopt;
}

} // namespace karvelo
