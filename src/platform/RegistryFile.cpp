/*
 * Converts `RegistryKeys` to and from a line-based text, and back again. Writing walks `Entries()`
 * and quotes names and texts. Reading splits the text into lines, checks the header, then feeds
 * each line to `ParseLine`. `ParseLine` remembers the current "[key]" and stores the values that
 * follow it through `SetValue`. Each escape that `Quoted` writes is one that `ParseQuoted` reads
 * back, so a formatted text parses to the same keys.
 */
#include "platform/RegistryFile.h"

#include <charconv>
#include <cstdio>

namespace karvelo {

namespace {

// The first line must equal this exactly; a trailing carriage return is removed before the
// comparison.
constexpr std::string_view kHeader = "Karvelo registry 1";

// Gives zero-padded lower-case hex: Hex(42, 8) yields "0000002a". The 9-byte buffer holds at most
// eight digits and the zero byte.
std::string Hex(unsigned value, int digits) {
    char text[9];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// For example, a"b becomes "a\"b" and a tab becomes \x09. Bytes of 0x80 and above are copied
// unchanged.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"')
            out += {'\\', c};
        else if (byte < 0x20 || byte == 0x7f)
            out += "\\x" + Hex(byte, 2);
        else
            out += c;
    }
    return out + "\"";
}

// Binary bytes 0x01 0x00 become "hex:01,00", and an empty binary value becomes "hex:". Strings
// fall through to `Quoted` below the switch.
std::string FormatValue(const RegValue& value) {
    switch (value.type) {
    case RegType::Dword:
        return "dword:" + Hex(value.number, 8);
    case RegType::Binary: {
        std::string out = "hex:";
        for (size_t i = 0; i < value.data.size(); ++i)
            out += (i ? "," : "") + Hex(static_cast<unsigned char>(value.data[i]), 2);
        return out;
    }
    case RegType::String:
        break;
    }
    return Quoted(value.data);
}

// Rejects empty input and any trailing non-hex character; `from_chars` accepts upper- and
// lower-case digits, so "2A" and "2a" both give 42.
std::optional<unsigned> ParseHex(std::string_view digits) {
    unsigned value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, ec] = std::from_chars(digits.data(), end, value, 16);
    if (digits.empty() || ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// A quoted text at the start of line; the rest of the line after it goes
// to rest.
std::optional<std::string> ParseQuoted(std::string_view line, std::string_view& rest) {
    if (line.empty() || line[0] != '"')
        return std::nullopt;
    std::string text;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '"') {
            rest = line.substr(i + 1);
            return text;
        }
        if (line[i] != '\\') {
            text += line[i];
            continue;
        }
        if (i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"')) {
            text += line[++i];
        } else if (i + 3 < line.size() && line[i + 1] == 'x') {
            const auto byte = ParseHex(line.substr(i + 2, 2));
            if (!byte)
                return std::nullopt;
            text += static_cast<char>(*byte);
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    // The line ended before a closing quote.
    return std::nullopt;
}

std::optional<RegValue> ParseValue(std::string_view text) {
    if (text.starts_with("dword:")) {
        const auto number = ParseHex(text.substr(6));
        // The total of 14 is the six characters of "dword:" plus exactly eight digits; "dword:2a"
        // is therefore refused.
        if (text.size() != 14 || !number)
            return std::nullopt;
        return RegValue::Dword(*number);
    }
    if (text.starts_with("hex:")) {
        // Two digits a byte, separated by commas.
        std::string bytes;
        // Each byte must be followed by either the end of the text or a comma with at least two
        // more characters after it. "hex:01,02" passes, "hex:01," fails, and a bare "hex:" gives
        // an empty binary value.
        for (text.remove_prefix(4); !text.empty();) {
            const auto byte = text.size() >= 2 ? ParseHex(text.substr(0, 2)) : std::nullopt;
            if (!byte)
                return std::nullopt;
            bytes += static_cast<char>(*byte);
            text.remove_prefix(2);
            if (!text.empty() && (text.size() < 3 || text[0] != ','))
                return std::nullopt;
            if (!text.empty())
                text.remove_prefix(1);
        }
        return RegValue::Binary(std::move(bytes));
    }
    // Anything else must be a single quoted text with nothing after the closing quote.
    std::string_view rest;
    auto quoted = ParseQuoted(text, rest);
    if (!quoted || !rest.empty())
        return std::nullopt;
    return RegValue::String(std::move(*quoted));
}

// One line after the header: a key, a value of the current key, or nothing.
bool ParseLine(std::string_view line, std::string& key, RegistryKeys& keys) {
    if (line.empty())
        return true;
    // A "[path]" line becomes the current key for the value lines that follow it. "[]" fails
    // because the empty path names no root.
    if (line.front() == '[') {
        if (line.back() != ']')
            return false;
        key = std::string(line.substr(1, line.size() - 2));
        return keys.CreateKey(key);
    }
    std::string name;
    std::string_view rest;
    // "@" leaves the name empty, which is the key's default value.
    if (line.starts_with("@")) {
        rest = line.substr(1);
    } else if (auto quoted = ParseQuoted(line, rest)) {
        name = std::move(*quoted);
    } else {
        return false;
    }
    // A value line that comes before any key line is refused.
    if (key.empty() || !rest.starts_with("="))
        return false;
    auto value = ParseValue(rest.substr(1));
    return value && keys.SetValue(key, name, std::move(*value));
}

} // namespace

// Keys are separated by blank lines, which `ParseLine` skips on reading.
std::string FormatRegistry(const RegistryKeys& keys) {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& entry : keys.Entries()) {
        out += "\n[" + entry.path + "]\n";
        for (const auto& [name, value] : entry.values)
            out += (name.empty() ? "@" : Quoted(name)) + "=" + FormatValue(value) + "\n";
    }
    return out;
}

bool ParseRegistry(std::string_view text, RegistryKeys& keys, std::string& error) {
    std::string key;
    size_t number = 0;
    while (!text.empty()) {
        // `find` returns npos on a last line without a newline, so taking the minimum with the
        // size keeps the whole remaining text as that line.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        ++number;
        // Line numbers count from 1 and include the header, so the error for the second key line
        // of a file names the line as it appears in a text editor.
        const bool ok = number == 1 ? line == kHeader : ParseLine(line, key, keys);
        if (!ok) {
            error =
                number == 1 ? "no registry file" : "line " + std::to_string(number) + " unreadable";
            return false;
        }
    }
    // A text ending in "\n" adds no empty final line; only a text with no characters at all
    // reaches this branch.
    if (number == 0) {
        error = "empty file";
        return false;
    }
    return true;
}

} // namespace karvelo
