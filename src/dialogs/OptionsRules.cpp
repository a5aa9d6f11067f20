/*
 * Widget-free checks and transforms for the options dialog: Y/N coding of checked lists, file
 * pattern tests, proxy text splitting, normalising the working folder and probing its drive, the
 * connection limit of a line speed, and reordering a selected block of rows. Each function takes
 * plain values and returns a decision or a text. Every row move goes through PlaceBlock, which
 * splits the row indexes into those before a pivot, the selected block and the rest, and then
 * through Changed, which turns an unchanged order into nothing.
 */
#include "dialogs/OptionsRules.h"

#include "engine/MatchMask.h"
#include "engine/UrlHelpers.h"
#include "model/Text.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace karvelo {

std::vector<CheckedRow> DecodeCheckedList(const TStringList& strings) {
    std::vector<CheckedRow> rows;
    rows.reserve(strings.size());
    for (const std::string& s : strings)
        rows.push_back({s.starts_with('Y'), s.empty() ? std::string() : s.substr(1)});
    return rows;
}

TStringList EncodeCheckedList(const std::vector<CheckedRow>& rows) {
    TStringList strings;
    strings.reserve(rows.size());
    for (const CheckedRow& row : rows)
        strings.push_back((row.checked ? "Y" : "N") + row.text);
    return strings;
}

Refusal ForbiddenNameRefusal() {
    return {"Filename cannot contain: / \\ : \" < > |", "Invalid filename"};
}

bool HasForbiddenNameChar(const std::string& pattern) {
    // The same characters that ForbiddenNameRefusal lists.
    return pattern.find_first_of("/\\:<>|\"") != std::string::npos;
}

bool MatchesEveryFile(const std::string& pattern) {
    // "*.*" or "?" match every file name; an empty pattern does not.
    return !pattern.empty() && pattern.find_first_not_of("*?.") == std::string::npos;
}

bool HasSetChar(const std::string& pattern) {
    return pattern.find_first_of("[]!^") != std::string::npos;
}

bool IsMalformedPattern(const std::string& pattern) {
    // "a" is only a sample name, chosen because a malformed set is reported whatever the name.
    return MatchMask(pattern, "a", true) == MaskResult::Malformed;
}

std::string AllFilesQuestion(const std::string& pattern) {
    return "File mask " + pattern + " may cause to treat ALL files as matching." +
           "\r\nWould you like to continue?";
}

std::optional<int> FindPatternRow(const std::vector<CheckedRow>& rows, const std::string& pattern) {
    // Both sides are lowered before comparing. The first match wins, so with duplicate rows the
    // lowest index is returned.
    const std::string wanted = LowerCase(pattern);
    for (size_t i = 0; i < rows.size(); ++i)
        if (LowerCase(rows[i].text) == wanted)
            return static_cast<int>(i);
    return std::nullopt;
}

ProxyText SplitProxyText(const std::string& text) {
    std::string typed = Trimmed(text);
    // Backslashes are turned into slashes before ParseUrl sees the text.
    std::replace(typed.begin(), typed.end(), '\\', '/');
    ProxyText result;
    if (typed.empty())
        return result;
    const UrlParts parts = ParseUrl(typed);
    const std::string scheme = LowerCase(parts.scheme);
    // The scheme is kept as typed, not lowered. The port, user and password are left out of the
    // server text.
    result.server = parts.scheme.empty() ? parts.host : parts.scheme + "://" + parts.host;
    if (!parts.user.empty())
        result.user = parts.user;
    if (!parts.password.empty())
        result.password = parts.password;
    // A negative PortNumber leaves the port absent.
    if (const int port = PortNumber(parts.port); port >= 0)
        result.port = port;
    // A host typed without a scheme is tested as the HTTP address it
    // stands for; a bare host name would never pass the address test.
    const std::string address =
        (scheme.empty() ? std::string("http") : scheme) + "://" + LowerCase(parts.host);
    // The scheme was lowered, so "HTTP" counts. Any other scheme, such as socks, is never usable.
    const bool knownScheme = scheme.empty() || scheme == "http" || scheme == "ftp";
    // localhost passes even when LooksLikeUrl rejects it.
    result.usable = knownScheme && (LooksLikeUrl(address) || LowerCase(parts.host) == "localhost");
    return result;
}

std::string NormalisedWorkDir(const std::string& text, const std::string& programFolder) {
    std::string folder = Trimmed(text);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty())
        folder = programFolder;
    // When both the text and the program folder are empty, the result is "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::string single;
    // Collapses runs of '/': " C:\dl\\x " becomes "C:/dl//x", then "C:/dl//x/", then "C:/dl/x/".
    for (char c : folder)
        if (c != '/' || single.empty() || single.back() != '/')
            single += c;
    return single;
}

std::string NearestExistingFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Walks up the parent folders. The error_code makes a status that cannot be read count as
    // missing, so the walk goes on upwards.
    for (fs::path p = fs::path(path); !p.empty(); p = p.parent_path()) {
        const fs::file_status status = fs::status(p, ec);
        // The nearest existing path decides; if it is a file rather than a folder, the result is
        // empty.
        if (fs::exists(status))
            return fs::is_directory(status) ? p.string() : std::string();
        // The parent of a root is the root itself, so without this stop the loop would never end.
        // A relative path ends when its parent becomes empty.
        if (p == p.root_path())
            break;
    }
    return {};
}

bool IsDriveReady(const std::string& path) {
    const std::string folder = NearestExistingFolder(path);
    // X_OK on a folder tests that it can be entered.
    return !folder.empty() && ::access(folder.c_str(), X_OK) == 0;
}

Refusal InvalidDirectoryRefusal(const std::string& folder) {
    return {"Directory name " + folder + " is not correct!", "Invalid directory name"};
}

std::string DriveNotReadyQuestion(const std::string& folder) {
    return "Drive " + folder + " is not ready. Do you wish to continue?";
}

int ConnectionLimit(int speedIndex) {
    static constexpr int kLimits[] = {14, 56, 128};
    // An index outside 0 to 2 gives 0.
    return speedIndex >= 0 && speedIndex < 3 ? kLimits[speedIndex] : 0;
}

bool TooManyConnections(int speedIndex, int maxConnections) {
    // Integer division: at index 0 (14), 15 connections give 14/15 = 0, so too many, while 14 give
    // 1. A count of 0 or less is never too many, and it is never divided by.
    return maxConnections > 0 && ConnectionLimit(speedIndex) / maxConnections < 1;
}

namespace {

// The block of selected rows placed before the unselected row `pivot`
// (upwards) or right after it (downwards); the other unselected rows keep
// their order around it.
RowOrder PlaceBlock(const std::vector<bool>& selected, int pivot, bool after) {
    // With after true, the pivot row itself goes before the block.
    RowOrder before, block, rest;
    for (int i = 0; i < static_cast<int>(selected.size()); ++i) {
        if (selected[static_cast<size_t>(i)])
            block.push_back(i);
        else if (i < pivot || (after && i == pivot))
            before.push_back(i);
        else
            rest.push_back(i);
    }
    before.insert(before.end(), block.begin(), block.end());
    before.insert(before.end(), rest.begin(), rest.end());
    return before;
}

// Gives nothing for the identity order, so callers see "no move" instead of an order that changes
// nothing.
std::optional<RowOrder> Changed(RowOrder order) {
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != static_cast<int>(i))
            return order;
    return std::nullopt;
}

int FirstSelected(const std::vector<bool>& selected) {
    const auto it = std::find(selected.begin(), selected.end(), true);
    // -1 when no row is selected.
    return it == selected.end() ? -1 : static_cast<int>(it - selected.begin());
}

} // namespace

std::optional<RowOrder> MoveBlockUp(const std::vector<bool>& selected) {
    const int first = FirstSelected(selected);
    // A block already at the top, or no selection, cannot move up. For selection {F,F,T,T,F} the
    // pivot is 1, giving [0,2,3,1,4].
    if (first <= 0)
        return std::nullopt;
    return Changed(PlaceBlock(selected, first - 1, false));
}

std::optional<RowOrder> MoveBlockDown(const std::vector<bool>& selected) {
    const int first = FirstSelected(selected);
    if (first < 0)
        return std::nullopt;
    int next = first;
    // Finds the first unselected row after the first selected run; the block lands right behind
    // it.
    while (next < static_cast<int>(selected.size()) && selected[static_cast<size_t>(next)])
        ++next;
    // A block that runs to the last row cannot move down. For {F,T,T,F,F}, next is 3, giving
    // [0,3,1,2,4].
    if (next >= static_cast<int>(selected.size()))
        return std::nullopt;
    return Changed(PlaceBlock(selected, next, true));
}

std::optional<RowOrder> MoveBlockTo(const std::vector<bool>& selected, int target) {
    const int first = FirstSelected(selected);
    if (first < 0 || target < 0 || target >= static_cast<int>(selected.size()) ||
        selected[static_cast<size_t>(target)])
        return std::nullopt;
    // For {T,F,F,F} and target 2 the block moves down behind the target, giving [1,2,0,3]. For
    // {F,F,T} and target 0 it moves up in front of it, giving [2,0,1].
    return Changed(PlaceBlock(selected, target, target > first));
}

} // namespace karvelo
