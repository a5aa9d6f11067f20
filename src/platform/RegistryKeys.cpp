/*
 * Keeps registry keys as a tree of `Node` objects under an unnamed top node, whose children are
 * the fixed roots. Every public call first splits its path with `SplitRegistryPath`, then descends
 * with `Walk`, creating missing keys only for writes. Subkeys and values sit in maps keyed by the
 * folded name, so lookups ignore ASCII case. The spelling each key or value was created with is
 * kept alongside it for listings and for `Entries()`.
 */
#include "platform/RegistryKeys.h"

#include "platform/RegistryPath.h"

#include <algorithm>

namespace karvelo {

// Subkeys are owned through `unique_ptr`, so erasing a map entry frees the whole subtree below it.
// `name` holds the spelling used in paths written by `Collect`.
struct RegistryKeys::Node {
    std::string name;
    // By folded name: the name as created and the value.
    std::map<std::string, std::pair<std::string, RegValue>> values;
    std::map<std::string, std::unique_ptr<Node>> subkeys;
};

namespace {

using Node = RegistryKeys::Node;

Node* Child(const Node& node, const std::string& name) {
    const auto it = node.subkeys.find(FoldName(name));
    return it == node.subkeys.end() ? nullptr : it->second.get();
}

// Visits depth-first, so parents come before children. Siblings come in folded-name order.
// `listed` lets `Entries` leave out roots that have no values, while every key below a root is
// listed even when it is empty.
void Collect(const Node& node, const std::string& path, bool listed,
             std::vector<RegistryKeys::KeyEntry>& out) {
    if (listed) {
        RegistryKeys::KeyEntry entry{path, {}};
        for (const auto& [folded, value] : node.values)
            entry.values.push_back(value);
        out.push_back(std::move(entry));
    }
    for (const auto& [folded, child] : node.subkeys)
        Collect(*child, path + "\\" + child->name, true, out);
}

// The key named by the first count names, created with the keys above it
// when asked.
Node* Walk(Node* top, const std::vector<std::string>& names, size_t count, bool create) {
    Node* node = top;
    for (size_t i = 0; i < count && node; ++i) {
        Node* child = Child(*node, names[i]);
        if (!child && create)
            child = node->subkeys
                        .emplace(FoldName(names[i]), std::make_unique<Node>(Node{names[i], {}, {}}))
                        .first->second.get();
        node = child;
    }
    return node;
}

} // namespace

// The roots are added here and `DeleteKey` only empties them, so `Walk` always finds the first
// name of a split path.
RegistryKeys::RegistryKeys() : top_(std::make_unique<Node>()) {
    for (const char* root : kRegistryRoots)
        top_->subkeys.emplace(FoldName(root), std::make_unique<Node>(Node{root, {}, {}}));
}

// These are defined here because `Node` is incomplete in the header, and the `unique_ptr`
// destructor needs the complete type.
RegistryKeys::~RegistryKeys() = default;
RegistryKeys::RegistryKeys(RegistryKeys&&) noexcept = default;
RegistryKeys& RegistryKeys::operator=(RegistryKeys&&) noexcept = default;

Node* RegistryKeys::Find(const std::string& path) const {
    const auto names = SplitRegistryPath(path);
    return names ? Walk(top_.get(), *names, names->size(), false) : nullptr;
}

bool RegistryKeys::KeyExists(const std::string& path) const {
    return Find(path) != nullptr;
}

// Returns true for a key that already exists.
bool RegistryKeys::CreateKey(const std::string& path) {
    const auto names = SplitRegistryPath(path);
    return names && Walk(top_.get(), *names, names->size(), true);
}

bool RegistryKeys::DeleteKey(const std::string& path) {
    const auto names = SplitRegistryPath(path);
    if (!names)
        return false;
    if (names->size() == 1) {
        // A one-name path that passed `SplitRegistryPath` is a root, so `Find` always returns a
        // node here.
        Node* root = Find(path);
        root->values.clear();
        root->subkeys.clear();
        return true;
    }
    Node* parent = Walk(top_.get(), *names, names->size() - 1, false);
    return parent && parent->subkeys.erase(FoldName(names->back())) > 0;
}

bool RegistryKeys::MoveKey(const std::string& from, const std::string& to) {
    const auto source = SplitRegistryPath(from);
    const auto target = SplitRegistryPath(to);
    // Paths with fewer than two names are roots. Because lookups ignore case, a rename that only
    // changes case (HKEY_CURRENT_USER\a to HKEY_CURRENT_USER\A) is refused as an existing path.
    if (!source || !target || source->size() < 2 || target->size() < 2 || KeyExists(to))
        return false;
    // Compares the first source->size() names of the target, ignoring case, so moving
    // HKEY_CURRENT_USER\A to HKEY_CURRENT_USER\a\B counts as inside.
    const bool inside = target->size() > source->size() &&
                        std::equal(source->begin(), source->end(), target->begin(),
                                   [](const std::string& a, const std::string& b) {
                                       return FoldName(a) == FoldName(b);
                                   });
    Node* oldParent = Walk(top_.get(), *source, source->size() - 1, false);
    if (inside || !oldParent)
        return false;
    auto found = oldParent->subkeys.find(FoldName(source->back()));
    if (found == oldParent->subkeys.end())
        return false;
    std::unique_ptr<Node> key = std::move(found->second);
    oldParent->subkeys.erase(found);
    // The moved key takes the spelling of the target's last name; its subkeys keep their own
    // names.
    key->name = target->back();
    // Missing parents of the target are created. The inside check above guarantees that none of
    // them lies in the detached subtree.
    Node* newParent = Walk(top_.get(), *target, target->size() - 1, true);
    newParent->subkeys.emplace(FoldName(key->name), std::move(key));
    return true;
}

// The names come in folded order but in their created spelling.
std::vector<std::string> RegistryKeys::SubkeyNames(const std::string& path) const {
    std::vector<std::string> names;
    if (const Node* node = Find(path))
        for (const auto& [folded, child] : node->subkeys)
            names.push_back(child->name);
    return names;
}

std::vector<std::string> RegistryKeys::ValueNames(const std::string& path) const {
    std::vector<std::string> names;
    if (const Node* node = Find(path))
        for (const auto& [folded, value] : node->values)
            names.push_back(value.first);
    return names;
}

std::optional<RegValue> RegistryKeys::Value(const std::string& path,
                                            const std::string& name) const {
    const Node* node = Find(path);
    if (!node)
        return std::nullopt;
    const auto it = node->values.find(FoldName(name));
    if (it == node->values.end())
        return std::nullopt;
    return it->second.second;
}

bool RegistryKeys::ValueExists(const std::string& path, const std::string& name) const {
    return Value(path, name).has_value();
}

bool RegistryKeys::SetValue(const std::string& path, const std::string& name, RegValue value) {
    if (!CreateKey(path))
        return false;
    Node* node = Find(path);
    auto& slot = node->values[FoldName(name)];
    // The first spelling stays: writing "Foo" and then "FOO" keeps the name "Foo" and replaces
    // only its value.
    if (slot.first.empty())
        slot.first = name;
    slot.second = std::move(value);
    return true;
}

bool RegistryKeys::DeleteValue(const std::string& path, const std::string& name) {
    Node* node = Find(path);
    return node && node->values.erase(FoldName(name)) > 0;
}

// For example, a string "1500" reads as 1500, while a binary value or the text "abc" gives absent.
uint32_t RegistryKeys::ReadDword(const std::string& path, const std::string& name,
                                 uint32_t absent) const {
    const auto value = Value(path, name);
    const auto number = value ? value->AsNumber() : std::nullopt;
    return number.value_or(absent);
}

bool RegistryKeys::WriteDword(const std::string& path, const std::string& name, uint32_t value) {
    return SetValue(path, name, RegValue::Dword(value));
}

bool RegistryKeys::WriteString(const std::string& path, const std::string& name, std::string text) {
    return SetValue(path, name, RegValue::String(std::move(text)));
}

bool RegistryKeys::WriteBinary(const std::string& path, const std::string& name,
                               std::string bytes) {
    return SetValue(path, name, RegValue::Binary(std::move(bytes)));
}

// The top node is never listed itself, because each path starts at a root name.
std::vector<RegistryKeys::KeyEntry> RegistryKeys::Entries() const {
    std::vector<KeyEntry> out;
    for (const auto& [folded, root] : top_->subkeys)
        Collect(*root, root->name, !root->values.empty(), out);
    return out;
}

} // namespace karvelo
