#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace karvelo {

// The kinds of value a registry key holds.
enum class RegType { String, Dword, Binary }; // REG_SZ, REG_DWORD, REG_BINARY

// One value of a key: a DWORD's number, or a string's text or a binary
// value's bytes in data.
struct RegValue {
    RegType type = RegType::String;
    uint32_t number = 0;
    std::string data;

    static RegValue Dword(uint32_t value) { return {RegType::Dword, value, {}}; }
    static RegValue String(std::string text) { return {RegType::String, 0, std::move(text)}; }
    static RegValue Binary(std::string bytes) { return {RegType::Binary, 0, std::move(bytes)}; }

    // A DWORD's number, or the number a string holds in plain decimal
    // digits (values the old pages wrote as text, such as a receive window);
    // empty for binary values and other texts.
    std::optional<uint32_t> AsNumber() const;
    // A string's text, or a DWORD's number in decimal; empty for binary
    // values.
    std::optional<std::string> AsText() const;

    bool operator==(const RegValue&) const = default;
};

} // namespace karvelo
