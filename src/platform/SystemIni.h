#pragma once

#include "platform/Prompter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelo {

// The INI file beside the registry, "system.ini" in the program folder
// (backup "system.bak"), as the old pages read and wrote the system's: lines
// "[section]" and "key=value", section and key names compared without regard
// to the case of ASCII letters, spaces around names and values ignored,
// lines starting with ';' skipped. Sections and keys keep their order.
// Changes stay in memory until Save, which writes crash-safely.
class SystemIni {
public:
    static constexpr const char* kBase = "system";

    SystemIni(std::string programFolder, Prompter& prompter);

    // Reads the file (or its backup) in place of what is in memory; false,
    // empty, when there is neither or both are damaged.
    bool Load();
    bool Save();
    std::string FileName(const std::string& extension) const;

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // The key's value, else fallback.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    // Refused for a section name holding ']' and for names and values
    // holding a line break or another control character, or a key name
    // holding '=' or starting with ';' or '['.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    // True when the key was there.
    bool DeleteKey(const std::string& section, const std::string& key);

    // The text of the file; Parse reads one, false with error naming the
    // line when it is none.
    std::string Format() const;
    bool Parse(std::string_view text, std::string& error);

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* FindSection(const std::string& name) const;
    const Entry* FindEntry(const std::string& section, const std::string& key) const;

    std::string folder_;
    Prompter& prompter_;
    std::vector<Section> sections_;
};

} // namespace karvelo
