#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace karvelo {

// Files put on the clipboard by Cut or Copy, as the desktop's file managers
// exchange them: a URI list, plus the marks of a cut that GNOME's and
// KDE's file managers read.
struct ClipboardFiles {
    std::vector<std::string> paths;
    bool cut = false;
};
QMimeData* FileClipboardData(const ClipboardFiles& files);
ClipboardFiles FilesOnClipboard(const QMimeData* data);

// Copies (or, for a cut, moves) the entries into the folder; a name already
// taken there gets " (2)", " (3)", ... as new downloads do. The first entry
// that fails stops the work: its path is returned, empty when all went in.
// A folder is never put into itself.
struct PasteResult {
    std::vector<std::string> placed; // the new paths
    std::string failed;
};
PasteResult PasteEntries(const ClipboardFiles& files, const std::string& folder);

// Removes a file or a whole folder: to the desktop's trash, or for good.
// True when it is gone from its place.
bool DeleteEntry(const std::string& path, bool toTrash);

} // namespace karvelo
