#pragma once

#include "engine/FileHelpers.h"
#include "model/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace karvelo {

// The decisions of the options dialog that need no widget: list encodings,
// the checks of file patterns, proxy texts, the working folder, the
// connection count and the moves of row blocks. The dialog's widgets call
// these and show what they decide.

// One row of a checked list: the check mark means "enabled".
struct CheckedRow {
    bool checked = false;
    std::string text;
    bool operator==(const CheckedRow&) const = default;
};

// A "Y"/"N" list of the record: one row per string, checked when it begins
// with "Y", the text from the second character on.
std::vector<CheckedRow> DecodeCheckedList(const TStringList& strings);
TStringList EncodeCheckedList(const std::vector<CheckedRow>& rows);

// A message box the dialog shows when it refuses an entry.
struct Refusal {
    std::string text;
    std::string title;
    bool operator==(const Refusal&) const = default;
};

Refusal ForbiddenNameRefusal();
bool HasForbiddenNameChar(const std::string& pattern);
// Only "*", "?" and "." : the pattern matches every file name.
bool MatchesEveryFile(const std::string& pattern);
bool HasSetChar(const std::string& pattern);
// Matching the pattern against "a" with sets on reports a malformed set.
bool IsMalformedPattern(const std::string& pattern);
std::string AllFilesQuestion(const std::string& pattern);
// Index of the row whose text equals pattern without regard to case.
std::optional<int> FindPatternRow(const std::vector<CheckedRow>& rows, const std::string& pattern);

// A proxy server text split into the proxy fields.
struct ProxyText {
    std::string server;                  // host, with "scheme://" when typed with one
    std::optional<std::string> user;     // present when the text held one
    std::optional<std::string> password; // present when the text held one
    std::optional<int> port;             // present when the text held a numeric port
    bool usable = false;                 // false: the "Use" box is unchecked
};
ProxyText SplitProxyText(const std::string& text);

// The working folder typed by the user, as it is stored: backslashes taken
// as "/", empty meaning the program folder, one trailing "/", doubled "/"
// reduced to one.
std::string NormalisedWorkDir(const std::string& text, const std::string& programFolder);
// The folder that stands for the path's drive: the nearest folder of the
// path that exists. Empty when the path leads nowhere (a file in the way).
std::string NearestExistingFolder(const std::string& path);
// The drive is ready when its nearest existing folder can be entered.
bool IsDriveReady(const std::string& path);
Refusal InvalidDirectoryRefusal(const std::string& folder);
std::string DriveNotReadyQuestion(const std::string& folder);

// The number of connections the line speed carries well: 14, 56 or 128 by
// the speed's index, 0 without one.
int ConnectionLimit(int speedIndex);
bool TooManyConnections(int speedIndex, int maxConnections);

// Moves of the selected rows of a list, as one block that keeps its order.
// Each returns the new order as old row indexes, or nothing when the rows
// stay where they are.
using RowOrder = std::vector<int>;
std::optional<RowOrder> MoveBlockUp(const std::vector<bool>& selected);
std::optional<RowOrder> MoveBlockDown(const std::vector<bool>& selected);
// A drop on the unselected row target: upwards when it lies above the first
// selected row (the block starts where it stood), else downwards (the block
// ends behind it).
std::optional<RowOrder> MoveBlockTo(const std::vector<bool>& selected, int target);

} // namespace karvelo
