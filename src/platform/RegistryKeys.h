#pragma once

#include "platform/RegistryValue.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace karvelo {

// The keys of the registry in memory. A key is named by its path from a
// root, its names separated by backslashes, such as
//   HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\VxD\MSTCP
// Empty names between backslashes are skipped, so a leading backslash after
// the root changes nothing. The roots are HKEY_CLASSES_ROOT,
// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS and HKEY_CURRENT_CONFIG;
// they always exist. Key and value names are compared without regard to the
// case of ASCII letters and keep the case they were created with. A value
// named "" is the key's default value. A key name holds no control
// character; a path that names no root or holds one is refused (reads find
// nothing, writes return false).
class RegistryKeys {
public:
    RegistryKeys();
    ~RegistryKeys();
    RegistryKeys(RegistryKeys&&) noexcept;
    RegistryKeys& operator=(RegistryKeys&&) noexcept;

    bool KeyExists(const std::string& path) const;
    // Creates the key and the keys above it that are missing.
    bool CreateKey(const std::string& path);
    // Removes the key with its subkeys and values; a root is only emptied.
    bool DeleteKey(const std::string& path);
    // Renames a key with its subkeys and values to another path (which may
    // lie below another parent). Refused when the key is missing, the new
    // path exists or lies inside the key, or either is a root.
    bool MoveKey(const std::string& from, const std::string& to);
    // The names of the subkeys and of the values of a key, in name order.
    std::vector<std::string> SubkeyNames(const std::string& path) const;
    std::vector<std::string> ValueNames(const std::string& path) const;

    std::optional<RegValue> Value(const std::string& path, const std::string& name) const;
    bool ValueExists(const std::string& path, const std::string& name) const;
    // Writes a value, creating the key when it is missing.
    bool SetValue(const std::string& path, const std::string& name, RegValue value);
    // Removes a value; a missing key is not created. True when it was there.
    bool DeleteValue(const std::string& path, const std::string& name);

    // The number of a DWORD value (or of a string holding a decimal number),
    // else absent.
    uint32_t ReadDword(const std::string& path, const std::string& name, uint32_t absent) const;
    bool WriteDword(const std::string& path, const std::string& name, uint32_t value);
    bool WriteString(const std::string& path, const std::string& name, std::string text);
    bool WriteBinary(const std::string& path, const std::string& name, std::string bytes);

    // Every key that exists below the roots, parents before children, each
    // with its values: what a file of the registry holds.
    struct KeyEntry {
        std::string path;
        std::vector<std::pair<std::string, RegValue>> values;
    };
    std::vector<KeyEntry> Entries() const;

    struct Node;

private:
    Node* Find(const std::string& path) const;

    std::unique_ptr<Node> top_;
};

} // namespace karvelo
