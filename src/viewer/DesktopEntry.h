#pragma once

#include <QString>

namespace karvelo {

// Registers "Open with Lumetrix" for every file: writes the desktop entry
// "lumetrix.desktop" into the user's applications folder when it is not
// there yet. It names only the catch-all types (all/all, all/allfiles), so
// Lumetrix is offered for any file yet never becomes the default program of
// a real type such as text/plain. Returns true when the entry exists
// afterwards.
bool InstallDesktopEntry(const QString& programPath);

// The path of the desktop entry.
QString DesktopEntryPath();

} // namespace karvelo
