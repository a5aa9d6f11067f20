/*
 * Holds an INI file in memory as ordered sections of ordered key/value entries. Load parses the
 * file, or else its backup, into a separate object and adopts its sections only at the end. Save
 * formats the text and hands it to SaveStoreFile. Lookups match names through FoldName after
 * trimming. Parse stores each entry through WriteString, so text read from disk passes the same
 * checks as values set by callers.
 */
#include "platform/SystemIni.h"

#include "platform/RegistryPath.h"
#include "platform/StoreFileBackup.h"

#include <algorithm>

namespace karvelo {

namespace {

bool HasControl(std::string_view text) {
    // A tab counts as a control character here, so a tab inside a name or value, or anywhere in a
    // comment line, is refused.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The item of items whose name is name, trimmed, regardless of case.
template <class Items, class Item>
auto FindNamed(Items& items, std::string_view name, std::string Item::*field) {
    const std::string folded = FoldName(std::string(Trimmed(name)));
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const Item& item) { return FoldName(item.*field) == folded; });
    // The pointer is const or not as items is, which lets the const lookups and the writers share
    // this.
    return it == items.end() ? nullptr : &*it;
}

} // namespace

SystemIni::SystemIni(std::string programFolder, Prompter& prompter)
    : folder_(std::move(programFolder)), prompter_(prompter) {
    // The slash is added only to a non-empty folder, so an empty one gives the relative names
    // "system.ini" and "system.bak".
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

std::string SystemIni::FileName(const std::string& extension) const {
    return folder_ + kBase + "." + extension;
}

bool SystemIni::Load() {
    // Parsing into a separate object lets this one keep its sections until the read is over; a
    // failed read then leaves it empty.
    SystemIni read(folder_, prompter_);
    const bool ok = ReadStoreFileOrBackup(
        FileName("ini"), FileName("bak"),
        [&](std::string_view bytes, std::string& error) { return read.Parse(bytes, error); },
        prompter_);
    sections_ = ok ? std::move(read.sections_) : std::vector<Section>{};
    return ok;
}

bool SystemIni::Save() {
    return SaveStoreFile(FileName("ini"), FileName("bak"), Format(), prompter_);
}

const SystemIni::Section* SystemIni::FindSection(const std::string& name) const {
    return FindNamed(sections_, name, &Section::name);
}

const SystemIni::Entry* SystemIni::FindEntry(const std::string& section,
                                             const std::string& key) const {
    const Section* found = FindSection(section);
    return found ? FindNamed(found->entries, key, &Entry::key) : nullptr;
}

bool SystemIni::SectionExists(const std::string& section) const {
    return FindSection(section) != nullptr;
}

bool SystemIni::ValueExists(const std::string& section, const std::string& key) const {
    return FindEntry(section, key) != nullptr;
}

std::string SystemIni::ReadString(const std::string& section, const std::string& key,
                                  const std::string& fallback) const {
    const Entry* entry = FindEntry(section, key);
    return entry ? entry->value : fallback;
}

bool SystemIni::WriteString(const std::string& section, const std::string& key,
                            const std::string& value) {
    const std::string name(Trimmed(section));
    const std::string keyName(Trimmed(key));
    // The checks run on the untrimmed text, so a leading or trailing tab is refused even though
    // trimming would drop it; an empty section name is allowed.
    if (HasControl(section) || HasControl(key) || HasControl(value) ||
        section.find(']') != std::string::npos || keyName.empty() ||
        key.find('=') != std::string::npos || keyName[0] == ';' || keyName[0] == '[')
        return false;
    Section* found = FindNamed(sections_, name, &Section::name);
    if (!found)
        found = &sections_.emplace_back(Section{name, {}});
    // An existing key keeps its place and only its value changes, so a duplicate key in parsed
    // text keeps the last value.
    if (Entry* entry = FindNamed(found->entries, keyName, &Entry::key))
        entry->value = Trimmed(value);
    else
        found->entries.push_back({keyName, std::string(Trimmed(value))});
    return true;
}

bool SystemIni::DeleteKey(const std::string& section, const std::string& key) {
    Section* found = FindNamed(sections_, section, &Section::name);
    Entry* entry = found ? FindNamed(found->entries, key, &Entry::key) : nullptr;
    if (entry)
        found->entries.erase(found->entries.begin() + (entry - found->entries.data()));
    return entry != nullptr;
}

std::string SystemIni::Format() const {
    std::string out;
    for (const Section& section : sections_) {
        // Sections after the first are set off by a blank line: A{x=1} and B{} give
        // "[A]\nx=1\n\n[B]\n".
        out += (out.empty() ? "[" : "\n[") + section.name + "]\n";
        for (const Entry& entry : section.entries)
            out += entry.key + "=" + entry.value + "\n";
    }
    return out;
}

bool SystemIni::Parse(std::string_view text, std::string& error) {
    sections_.clear();
    std::optional<std::string> section; // none before the first "[section]"
    size_t number = 0;
    while (!text.empty()) {
        // With no '\n' left, find gives npos and the minimum makes the rest of the text the last
        // line.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // A CRLF line is trimmed again after its '\r' goes, since spaces may stand before the
        // '\r'.
        if (line.ends_with('\r'))
            line = Trimmed(line.substr(0, line.size() - 1));
        // Blank and comment lines are counted too, so the number in an error is the line's
        // position in the file.
        ++number;
        const size_t equals = line.find('=');
        bool ok = true;
        if (line.empty() || line.front() == ';') {
            ok = !HasControl(line);
        } else if (line.front() == '[' && line.back() == ']') {
            section = std::string(Trimmed(line.substr(1, line.size() - 2)));
            ok = !HasControl(*section) && section->find(']') == std::string::npos;
            // A repeated "[section]" adds no second section; later entries join the first one of
            // that name.
            if (ok && !FindSection(*section))
                sections_.push_back({*section, {}});
        } else {
            // An entry before any "[section]", or a line with no '=', makes the whole file
            // unreadable.
            ok = section && equals != std::string_view::npos &&
                 WriteString(*section, std::string(line.substr(0, equals)),
                             std::string(line.substr(equals + 1)));
        }
        if (!ok) {
            error = "line " + std::to_string(number) + " unreadable";
            return false;
        }
    }
    return true;
}

} // namespace karvelo
